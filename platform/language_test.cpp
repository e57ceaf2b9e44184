#include "platform/language.h"

#include <gtest/gtest.h>

namespace {

TEST(LanguageOfLocale, TakesTheFirstVariableSetThenLanguageAsGnuProgramsDo) {
  constexpr Language UNKNOWN = Language::UNKNOWN;
  constexpr Language ENGLISH = Language::ENGLISH;
  constexpr Language RUSSIAN = Language::RUSSIAN;
  struct Case {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    const char* language;
    Language chosen;
  };
  const Case cases[] = {
      // Nothing set, or a locale that names no language.
      {nullptr, nullptr, nullptr, nullptr, UNKNOWN},
      {"", "", "", "", UNKNOWN},
      {nullptr, nullptr, "C", nullptr, UNKNOWN},
      {nullptr, nullptr, "POSIX", nullptr, UNKNOWN},
      {nullptr, nullptr, "C.UTF-8", nullptr, UNKNOWN},
      // LANGUAGE is not read in the plain locale.
      {nullptr, nullptr, "C", "ru", UNKNOWN},
      // Each variable alone.
      {"ru_RU.UTF-8", nullptr, nullptr, nullptr, RUSSIAN},
      {nullptr, "ru_RU.KOI8-R", nullptr, nullptr, RUSSIAN},
      {nullptr, nullptr, "ru_RU.CP1251", nullptr, RUSSIAN},
      {nullptr, nullptr, "ru", nullptr, RUSSIAN},
      {nullptr, nullptr, "ru_UA.UTF-8", nullptr, RUSSIAN},
      {nullptr, nullptr, "ru@petr1708", nullptr, RUSSIAN},
      {nullptr, nullptr, "en_US.UTF-8", nullptr, ENGLISH},
      {nullptr, nullptr, "de_DE.UTF-8", nullptr, ENGLISH},
      // A name that only begins with the letters is another language.
      {nullptr, nullptr, "rue_UA.UTF-8", nullptr, ENGLISH},
      // LC_ALL over LC_MESSAGES over LANG; an empty one is as unset.
      {"en_US.UTF-8", "ru_RU.UTF-8", "ru_RU.UTF-8", nullptr, ENGLISH},
      {"ru_RU.UTF-8", "en_US.UTF-8", "en_US.UTF-8", nullptr, RUSSIAN},
      {nullptr, "ru_RU.UTF-8", "en_US.UTF-8", nullptr, RUSSIAN},
      {"", "en_US.UTF-8", "ru_RU.UTF-8", nullptr, ENGLISH},
      {"C", "ru_RU.UTF-8", "ru_RU.UTF-8", nullptr, UNKNOWN},
      // LANGUAGE over the locale, in its order, passing over languages without messages.
      {nullptr, nullptr, "en_US.UTF-8", "ru", RUSSIAN},
      {nullptr, nullptr, "ru_RU.UTF-8", "en", ENGLISH},
      {nullptr, nullptr, "en_US.UTF-8", "uk:ru:en", RUSSIAN},
      {nullptr, nullptr, "ru_RU.UTF-8", "de:en_GB:ru", ENGLISH},
      {nullptr, nullptr, "ru_RU.UTF-8", "::ru_RU", RUSSIAN},
      {nullptr, nullptr, "ru_RU.UTF-8", "C:ru", ENGLISH},
      {nullptr, nullptr, "ru_RU.UTF-8", "", RUSSIAN},
      // A list of languages none of which has messages: they stay English.
      {nullptr, nullptr, "ru_RU.UTF-8", "uk:de", ENGLISH},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(language_of_locale(c.lc_all, c.lc_messages, c.lang, c.language), c.chosen)
        << "LC_ALL=" << (c.lc_all ? c.lc_all : "(unset)")
        << " LC_MESSAGES=" << (c.lc_messages ? c.lc_messages : "(unset)")
        << " LANG=" << (c.lang ? c.lang : "(unset)")
        << " LANGUAGE=" << (c.language ? c.language : "(unset)");
  }
}

TEST(LanguageOfInterface, IsRussianForEveryRussianSublanguageOnly) {
  struct Case {
    std::uint16_t langid;
    Language chosen;
  };
  const Case cases[] = {
      {0x0419, Language::RUSSIAN},  // Russian (Russia)
      {0x0819, Language::RUSSIAN},  // Russian (Moldova)
      {0x0019, Language::RUSSIAN},  // Russian, no country
      {0x0409, Language::ENGLISH},  // English (United States)
      {0x0422, Language::ENGLISH},  // Ukrainian
      {0x0423, Language::ENGLISH},  // Belarusian
      {0x0407, Language::ENGLISH},  // German
      {0x0000, Language::ENGLISH},  // neutral
  };
  for (const Case& c : cases) {
    EXPECT_EQ(language_of_interface(c.langid), c.chosen) << std::hex << c.langid;
  }
}

}  // namespace
