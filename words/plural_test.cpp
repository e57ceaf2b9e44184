#include "words/plural.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Returns "строку", "строки" or "строк", as "не удалось прочитать N ..." takes them.
std::string lines_after(std::uint64_t number) {
  switch (plural_form(number)) {
    case PluralForm::ONE:
      return "строку";
    case PluralForm::FEW:
      return "строки";
    case PluralForm::MANY:
      return "строк";
  }
  return "";
}

TEST(PluralForm, AgreesANounWithItsNumberByTheRussianRule) {
  struct Case {
    std::uint64_t number;
    std::string noun;
  };
  const Case cases[] = {
      {0, "строк"},    {1, "строку"},    {2, "строки"},
      {4, "строки"},   {5, "строк"},     {11, "строк"},
      {12, "строк"},   {14, "строк"},    {21, "строку"},
      {22, "строки"},  {25, "строк"},    {101, "строку"},
      {111, "строк"},  {112, "строк"},   {1001, "строку"},
      {1012, "строк"}, {1022, "строки"}, {18446744073709551615u, "строк"},
  };
  for (const Case& c : cases) EXPECT_EQ(lines_after(c.number), c.noun) << c.number;
}

}  // namespace
