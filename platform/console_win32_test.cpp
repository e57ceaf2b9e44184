// The Windows back end, run under Wine in a Russian locale (OEM code page 866) by the tests of the
// Windows build. Colours on a real console are seen by tests/windows_console_test.py, which runs
// the drill in Wine's console on a pseudo-terminal: a console needs a window or a terminal, and a
// unit test has neither.
#include "platform/console_win32.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <array>
#include <string>
#include <utility>

#include "platform/console.h"
#include "platform/testing.h"

namespace {

TEST(EncodeText, WritesTheOemCodePage) {
  if (GetOEMCP() != 866) GTEST_SKIP() << "OEM code page " << GetOEMCP() << ", not 866";
  struct Case {
    const char16_t* text;
    std::string expected;
  };
  const Case cases[] = {
      {u"Всё", "\x82\xE1\xF1"},
      // The Latin C of the menu's first word stays Latin.
      {u"Cложность", "C\xAB\xAE\xA6\xAD\xAE\xE1\xE2\xEC"},
      {u" (ответ ", " (\xAE\xE2\xA2\xA5\xE2 "},
      {u"Правельных : ", "\x8F\xE0\xA0\xA2\xA5\xAB\xEC\xAD\xEB\xE5 : "},
      // Line feeds stay single: the stream's text mode makes CR LF of them, not the conversion.
      {u" секунды.\n\n", " \xE1\xA5\xAA\xE3\xAD\xA4\xEB.\n\n"},
      {u"", ""},
      // A character the code page lacks becomes "?".
      {u"a€b", "a?b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(encode_text("OEM", c.text), c.expected);
  }
}

TEST(Console, ShowsAWordWhoseEveryCharacterTheOemCodePageHas) {
  if (GetOEMCP() != 866) GTEST_SKIP() << "OEM code page " << GetOEMCP() << ", not 866";
  const std::u16string_view words[] = {u"█", u"€", u"Всё?"};
  std::FILE* stream = std::tmpfile();
  const Console console({stream, false, ColourMode::NONE, "OEM"}, words);
  EXPECT_TRUE(console.shows(0));
  EXPECT_FALSE(console.shows(1));
  EXPECT_TRUE(console.shows(2));
  std::fclose(stream);
}

// Returns a stream that writes to `handle`, in text mode.
std::FILE* stream_on(HANDLE handle) {
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_TEXT);
  return fd < 0 ? nullptr : _fdopen(fd, "w");
}

TEST(ConsoleTarget, APipeAFileAndTheNulDeviceAreNoConsoles) {
  // Each is written as a file is: in the OEM code page, gathered in blocks, without colours.
  // NUL is a character device, as a console is, but it takes no console mode.
  HANDLE pipe_read = nullptr;
  HANDLE pipe_write = nullptr;
  ASSERT_TRUE(CreatePipe(&pipe_read, &pipe_write, nullptr, 0));
  std::FILE* streams[] = {stream_on(pipe_write), std::tmpfile(), std::fopen("NUL", "w")};
  for (std::FILE* stream : streams) {
    ASSERT_NE(stream, nullptr);
    const ConsoleTarget target = console_target(stream);
    EXPECT_FALSE(target.interactive);
    EXPECT_EQ(target.colours, ColourMode::NONE);
    EXPECT_EQ(target.device, nullptr);
    EXPECT_EQ(target.charset, "OEM");
    std::fclose(stream);
  }
  CloseHandle(pipe_read);
}

TEST(WriteErrorText, WritesAFileOrAPipeInTheOemCodePageAndItsLineEnds) {
  // A console takes the line in UTF-16, as tests/windows_console_test.py sees; a file or a pipe in
  // code page 866, one byte a letter, with CR LF in text mode, as standard error is opened.
  if (GetOEMCP() != 866) GTEST_SKIP() << "OEM code page " << GetOEMCP() << ", not 866";
  struct Case {
    const char* text;
    int mode;
    std::string expected;
  };
  const char* journal_line = "schet: journal Z:\\Журнал\\ёж.tsv: Permission denied\n";
  const Case cases[] = {
      {journal_line, _O_TEXT,
       "schet: journal Z:\\\x86\xE3\xE0\xAD\xA0\xAB\\\xF1\xA6.tsv: Permission denied\r\n"},
      {journal_line, _O_BINARY,
       "schet: journal Z:\\\x86\xE3\xE0\xAD\xA0\xAB\\\xF1\xA6.tsv: Permission denied\n"},
      // A character that the code page lacks is "?", even where it has a look-alike; a quotation
      // mark or a dash that it lacks is its stand-in.
      {"a\u20ACb\u0100c\n", _O_BINARY, "a?b?c\n"},
      {"\u00ABa\u00BB \u2014 b\n", _O_BINARY, "\"a\" - b\n"},
  };
  for (const Case& c : cases) {
    std::FILE* stream = std::tmpfile();
    _setmode(_fileno(stream), c.mode);
    write_error_text(stream, c.text);
    _setmode(_fileno(stream), _O_BINARY);
    EXPECT_EQ(stream_contents(stream), c.expected) << c.text;
    std::fclose(stream);
  }
}

TEST(ColourAttributes, KeepTheConsolesBackgroundAndReadOnIt) {
  // The attributes of question, right, wrong, dim and own, on consoles of these attributes, with
  // the colours of Windows 10 as it comes. The contrast of each against its background is in the
  // comments; green and red on blue cannot do better, and the verdict's word says it as well.
  struct Case {
    WORD own;
    std::array<WORD, 5> attributes;
  };
  const Case cases[] = {
      // On black, as ever, whatever the foreground.
      {0x07, {0x0F, 0x0A, 0x0C, 0x08, 0x07}},
      {0x0A, {0x0F, 0x0A, 0x0C, 0x08, 0x0A}},
      // Black on white: dark green 3.1, dark red 5.4, dark grey 4.1.
      {0xF0, {0xF0, 0xF2, 0xF4, 0xF8, 0xF0}},
      // White on blue: bright green 3.6, bright red 2.1, grey 5.1.
      {0x1F, {0x1F, 0x1A, 0x1C, 0x17, 0x1F}},
      // Black on grey: dark green 2.1, dark red 3.8, dark grey 2.8.
      {0x70, {0x70, 0x72, 0x74, 0x78, 0x70}},
      // The bits above the colours stay with the console's own attribute only.
      {0x80F0, {0xF0, 0xF2, 0xF4, 0xF8, 0x80F0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(colour_attributes(c.own, WINDOWS_10_COLOURS), c.attributes) << std::hex << c.own;
  }
  // A console's own table decides: with bright green darker than green, it is the better one on
  // white.
  std::array<COLORREF, 16> table = WINDOWS_10_COLOURS;
  std::swap(table[0x2], table[0xA]);
  table[0xA] = RGB(0, 100, 0);
  EXPECT_EQ(colour_attributes(0xF0, table)[1], 0xFA);
}

TEST(Contrast, RunsFromOneForTheSameColourToTwentyOneForBlackAndWhite) {
  EXPECT_DOUBLE_EQ(contrast(RGB(0, 0, 0), RGB(255, 255, 255)), 21.0);
  EXPECT_DOUBLE_EQ(contrast(RGB(255, 255, 255), RGB(0, 0, 0)), 21.0);
  EXPECT_DOUBLE_EQ(contrast(RGB(118, 118, 118), RGB(118, 118, 118)), 1.0);
  EXPECT_NEAR(contrast(RGB(118, 118, 118), RGB(255, 255, 255)), 4.54, 0.01);
}

TEST(ReadConsoleAgain, OnlyAfterCtrlCCutTheReadShort) {
  // Ctrl+C ends a console's read with nothing read, and the drill hears the key itself; every
  // other failure is a failure to read.
  EXPECT_TRUE(read_console_again(ERROR_OPERATION_ABORTED));
  for (const DWORD error : {ERROR_INVALID_HANDLE, ERROR_ACCESS_DENIED, ERROR_BROKEN_PIPE,
                            ERROR_NOT_ENOUGH_MEMORY, ERROR_INVALID_PARAMETER}) {
    EXPECT_FALSE(read_console_again(error)) << error;
  }
}

}  // namespace
