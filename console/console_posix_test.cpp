#include "console/console_posix.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "tests/test_streams.h"

namespace {

TEST(EncodeText, WritesCyrillicInEachCharset) {
  struct Case {
    const char* codeset;
    std::u16string text;
    std::string expected;
  };
  const Case cases[] = {
      {"UTF-8", u"Всё", "\xD0\x92\xD1\x81\xD1\x91"},
      {"KOI8-R", u"Всё", "\xF7\xD3\xA3"},
      {"CP1251", u"Всё", "\xC2\xF1\xB8"},
      {"CP866", u"Всё", "\x82\xE1\xF1"},
      // The Latin C of the menu's first word stays Latin in every set.
      {"KOI8-R", u"Cложность", "C\xCC\xCF\xD6\xCE\xCF\xD3\xD4\xD8"},
      {"CP1251", u" (ответ ", " (\xEE\xF2\xE2\xE5\xF2 "},
      {"UTF-8", u"", ""},
      {"KOI8-R", u"  \n\n", "  \n\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(encode_text(c.codeset, c.text), c.expected) << c.codeset;
  }
}

TEST(EncodeText, WritesAQuestionMarkForEachCharacterTheSetLacks) {
  EXPECT_EQ(encode_text("KOI8-R", u"a€b"), "a?b");
  EXPECT_EQ(encode_text("ISO-8859-1", u"Да!"),
            "??"
            "!");
  // A character outside the basic plane is one character, so one mark.
  EXPECT_EQ(encode_text("KOI8-R", u"x\U0001F600y"), "x?y");
  // A lone surrogate is no character at all; it too becomes a mark.
  const char16_t lone[] = {u'x', 0xD800, u'y', 0};
  EXPECT_EQ(encode_text("UTF-8", lone), "x?y");
  const char16_t lone_at_end[] = {u'x', 0xD800, 0};
  EXPECT_EQ(encode_text("UTF-8", lone_at_end), "x?");
}

TEST(EncodeText, ConvertsLongTextsWhole) {
  const std::u16string long_text(5000, u'ж');
  const std::string converted = encode_text("UTF-8", long_text);
  ASSERT_EQ(converted.size(), 10000u);
  EXPECT_EQ(converted.substr(9998), "\xD0\xB6");
}

TEST(PrintConsoleText, WritesTextsOfEveryLengthWholeAndInOrder) {
  // Texts up to 32 bytes are copied out of a padded block, longer ones as they are: 31, 32 and
  // 33 bytes in UTF-8, an empty one and a long one, each written several times over.
  static constexpr const char16_t* TEXTS[] = {
      u"ответ 12345678901234567890", u"ответ 123456789012345678901",
      u"ответ 1234567890123456789012", u"",
      u"Можно группировать, например 4+8 = сложение и вычитание от 10 до 100\n"};
  std::FILE* stream = std::tmpfile();
  std::string expected;
  for (int round = 0; round < 3; ++round) {
    for (const char16_t* text : TEXTS) {
      print_console_text(stream, text);
      expected += encode_text("UTF-8", text);
    }
  }
  EXPECT_EQ(encode_text("UTF-8", TEXTS[1]).size(), 32u);
  EXPECT_EQ(stream_contents(stream), expected);
  close_stream(stream);
}

TEST(CodesetOfLocaleName, SettlesUtf8AndTheCLocaleWithoutLoadingAnything) {
  struct Case {
    const char* name;
    const char* codeset;
  };
  const Case cases[] = {
      {"", "UTF-8"},
      {"C", "UTF-8"},
      {"POSIX", "UTF-8"},
      {"C.UTF-8", "UTF-8"},
      {"ru_RU.UTF-8", "UTF-8"},
      {"ru_RU.utf8", "UTF-8"},
      {"en_GB.UTF-8@euro", "UTF-8"},
      // These need the locale itself to tell.
      {"ru_RU.KOI8-R", ""},
      {"ru_RU.CP1251", ""},
      {"ru_RU", ""},
      {"ru_RU@cyrillic", ""},
      {"ru_RU.UTF-16", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(codeset_of_locale_name(c.name), c.codeset) << c.name;
}

// Runs locale_codeset with LC_ALL set to `locale`, restoring the environment afterwards.
std::string codeset_in(const char* locale) {
  const char* old = std::getenv("LC_ALL");
  const std::string saved = old ? old : "";
  setenv("LC_ALL", locale, 1);
  std::string codeset = locale_codeset();
  if (old) {
    setenv("LC_ALL", saved.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
  std::setlocale(LC_CTYPE, "C");
  return codeset;
}

TEST(LocaleCodeset, TakesThePlainCLocaleAsUtf8) {
  EXPECT_EQ(codeset_in("C"), "UTF-8");
  EXPECT_EQ(codeset_in("POSIX"), "UTF-8");
}

TEST(LocaleCodeset, FollowsARussianLocale) {
  struct Case {
    const char* locale;
    const char* codeset;
  };
  for (const Case& c : {Case{"ru_RU.UTF-8", "UTF-8"}, Case{"ru_RU.KOI8-R", "KOI8-R"},
                        Case{"ru_RU.CP1251", "CP1251"}}) {
    if (std::setlocale(LC_CTYPE, c.locale) == nullptr) {
      GTEST_SKIP() << c.locale << " is not installed (locale-gen makes it)";
    }
    EXPECT_EQ(codeset_in(c.locale), c.codeset);
  }
}

}  // namespace
