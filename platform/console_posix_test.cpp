#include "platform/console_posix.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/console.h"
#include "platform/testing.h"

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

TEST(EncodeText, WritesAStandInOrAQuestionMarkForEachCharacterTheSetLacks) {
  EXPECT_EQ(encode_text("KOI8-R", u"a€b"), "a?b");
  // Quotation marks and dashes have stand-ins of ASCII; a set that has them keeps them.
  EXPECT_EQ(encode_text("KOI8-R", u"«a» — “b” – „c“"), "\"a\" - \"b\" - \"c\"");
  EXPECT_EQ(encode_text("CP1251", u"«a» — b"),
            "\xAB"
            "a\xBB \x97 b");
  EXPECT_EQ(encode_text("ISO-8859-1", u"Да!"),
            "??"
            "!");
  // A character outside the basic plane is one character, so one mark.
  EXPECT_EQ(encode_text("KOI8-R", u"x\U0001F600y"), "x?y");
  EXPECT_EQ(encode_text("UTF-8", u"x\U0001F600y"), "x\xF0\x9F\x98\x80y");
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

TEST(Console, ShowsAWordWhoseEveryCharacterTheSetHas) {
  struct Case {
    const char* charset;
    bool block;  // "█"
    bool question_mark;
  };
  const Case cases[] = {{"UTF-8", true, true}, {"KOI8-R", true, true}, {"CP1251", false, true}};
  const std::u16string_view words[] = {u"█", u"Всё?"};
  for (const Case& c : cases) {
    std::FILE* stream = std::tmpfile();
    const Console console({stream, false, ColourMode::NONE, c.charset}, words);
    EXPECT_EQ(console.shows(0), c.block) << c.charset;
    EXPECT_EQ(console.shows(1), c.question_mark) << c.charset;
    std::fclose(stream);
  }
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

// Runs `check` with the environment variable `name` set to `value` (unset for null), then puts
// the old value back.
template <typename Check>
void with_variable(const char* name, const char* value, Check check) {
  const char* old = std::getenv(name);
  const std::pair<bool, std::string> saved(old != nullptr, old ? old : "");
  if (value) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
  check();
  if (saved.first) {
    setenv(name, saved.second.c_str(), 1);
  } else {
    unsetenv(name);
  }
}

// Runs locale_codeset with LC_ALL set to `locale`.
std::string codeset_in(const char* locale) {
  std::string codeset;
  with_variable("LC_ALL", locale, [&codeset] { codeset = locale_codeset(); });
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

TEST(ColourMode, NeedsATerminalWithANamedTypeNoOptOutAndColoursInItsEntry) {
  struct Case {
    bool is_terminal;
    const char* term;
    const char* no_color;
    int colours;  // as the terminfo entry gives them
    ColourMode expected;
  };
  const Case cases[] = {
      {true, "xterm-256color", nullptr, 256, ColourMode::PALETTE},
      {true, "xterm-direct", nullptr, 16777216, ColourMode::PALETTE},
      {true, "xterm", nullptr, 8, ColourMode::BASIC},
      {true, "linux", nullptr, 8, ColourMode::BASIC},
      {true, "xterm-16color", nullptr, 16, ColourMode::BASIC},
      {true, "vt100", nullptr, -1, ColourMode::NONE},  // no colours in its entry
      {true, "vt52", nullptr, 2, ColourMode::NONE},
      {true, "no-such-terminal", nullptr, -1, ColourMode::NONE},
      {false, "xterm-256color", nullptr, -1, ColourMode::NONE},  // a pipe or a file
      {true, nullptr, nullptr, -1, ColourMode::NONE},            // TERM unset
      {true, "", nullptr, -1, ColourMode::NONE},                 // TERM set but empty
      {true, "dumb", nullptr, 8, ColourMode::NONE},
      {true, "xterm-256color", "1", 256, ColourMode::NONE},
      {true, "xterm-256color", "", 256, ColourMode::PALETTE},  // NO_COLOR empty asks nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(colour_mode(c.is_terminal, c.term, c.no_color, c.colours), c.expected)
        << c.is_terminal << " TERM=" << (c.term ? c.term : "(unset)")
        << " NO_COLOR=" << (c.no_color ? c.no_color : "(unset)") << " colours " << c.colours;
  }
}

TEST(AnsiSequence, SetsTheForegroundOnlyFromTheTerminalsOwnColours) {
  struct Case {
    Colour colour;
    const char* basic;
    const char* palette;
  };
  const Case cases[] = {
      {Colour::QUESTION, "\x1b[0;1m", "\x1b[0;1m"},
      {Colour::RIGHT, "\x1b[0;32m", "\x1b[0;38;5;28m"},
      {Colour::WRONG, "\x1b[0;31m", "\x1b[0;38;5;196m"},
      {Colour::DIM, "\x1b[0;90m", "\x1b[0;38;5;243m"},
      {Colour::OWN, "\x1b[0m", "\x1b[0m"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ansi_sequence(c.colour, ColourMode::BASIC), c.basic);
    EXPECT_EQ(ansi_sequence(c.colour, ColourMode::PALETTE), c.palette);
  }
}

TEST(TerminfoColours, TellsWhatTheEntryOfEachTerminalGives) {
  int controller = -1;
  int terminal = -1;
  ASSERT_EQ(openpty(&controller, &terminal, nullptr, nullptr, nullptr), 0);
  struct Case {
    const char* term;
    int colours;
  };
  const Case cases[] = {{"xterm-256color", 256}, {"xterm", 8}, {"linux", 8},
                        {"vt100", -1},           {"dumb", -1}, {"no-such-terminal", -1}};
  for (const Case& c : cases) {
    with_variable("TERM", c.term,
                  [&] { EXPECT_EQ(terminfo_colours(terminal), c.colours) << c.term; });
  }
  close(terminal);
  close(controller);
}

TEST(ConsoleTarget, ATerminalTakesEachQuestionAtOnceAndTheColoursItHas) {
  int controller = -1;
  int terminal = -1;
  ASSERT_EQ(openpty(&controller, &terminal, nullptr, nullptr, nullptr), 0);
  std::FILE* stream = fdopen(terminal, "w");
  ASSERT_NE(stream, nullptr);
  with_variable("TERM", "xterm", [&] {
    with_variable("NO_COLOR", nullptr, [&] {
      const ConsoleTarget target = console_target(stream);
      EXPECT_TRUE(target.interactive);
      EXPECT_EQ(target.colours, ColourMode::BASIC);
      // What is gathered reaches the terminal before the drill waits for the answer.
      Console console(target, {});
      static constexpr NumberFormat QUESTION = "%d * %d = ";
      console.print_number(QUESTION, 3, 7);
      console.flush_before_input();
      pollfd ready{controller, POLLIN, 0};
      ASSERT_EQ(poll(&ready, 1, 5000), 1) << "nothing reached the terminal";
      char seen[64] = {};
      EXPECT_EQ(read(controller, seen, sizeof seen), 8);
      EXPECT_STREQ(seen, "3 * 7 = ");
    });
  });
  std::fclose(stream);
  close(controller);
}

TEST(ConsoleTarget, AFileIsNoTerminalAndTakesNoColours) {
  with_variable("TERM", "xterm", [] {
    std::FILE* stream = std::tmpfile();
    const ConsoleTarget target = console_target(stream);
    EXPECT_FALSE(target.interactive);
    EXPECT_EQ(target.colours, ColourMode::NONE);
    std::fclose(stream);
  });
}

}  // namespace
