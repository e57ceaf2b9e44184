// The rule by which a Russian noun agrees with the number before it: "1 строку", "2 строки",
// "5 строк", "11 строк", "21 строку", "112 строк".
#pragma once

#include <cstdint>

// The forms a noun takes after a number, named by the numbers that take them.
enum class PluralForm {
  ONE,   // 1, 21, 31, 101: the number ends in 1 but not in 11
  FEW,   // 2 to 4, 22 to 24: the number ends in 2, 3 or 4 but not in 12, 13 or 14
  MANY,  // every other: 0, 5 to 20, 25 to 30, 111 to 114
};

// Returns the form of a noun after `number`.
constexpr PluralForm plural_form(std::uint64_t number) {
  const std::uint64_t last_two = number % 100;
  const std::uint64_t last = number % 10;
  if (last_two >= 11 && last_two <= 14) return PluralForm::MANY;
  if (last == 1) return PluralForm::ONE;
  if (last >= 2 && last <= 4) return PluralForm::FEW;
  return PluralForm::MANY;
}
