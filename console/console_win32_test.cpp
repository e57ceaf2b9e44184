// The Windows back end, run under Wine in a Russian locale (OEM code page 866) by the tests of the
// Windows build. Colours on a real console are seen by tests/windows_console_test.py, which runs
// the drill in Wine's console on a pseudo-terminal: a console needs a window or a terminal, and a
// unit test has neither.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>
#include <windows.h>

#include <string>

#include "console/console.h"
#include "tests/test_support.h"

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
    EXPECT_FALSE(target.wide_console);
    EXPECT_EQ(target.charset, "OEM");
    std::fclose(stream);
  }
  CloseHandle(pipe_read);
}

TEST(SetColour, PassesOnEverythingWrittenBeforeTheAttributeChanges) {
  // A fully buffered pipe: text written before a colour change must be through the console's
  // own buffer and the stream's before the change, or it would show in the new colour.
  HANDLE pipe_read = nullptr;
  HANDLE pipe_write = nullptr;
  ASSERT_TRUE(CreatePipe(&pipe_read, &pipe_write, nullptr, 1 << 16));
  std::FILE* stream = stream_on(pipe_write);
  ASSERT_NE(stream, nullptr);
  static char buffer[512];
  std::setvbuf(stream, buffer, _IOFBF, sizeof buffer);
  Console console({stream, false, ColourMode::ATTRIBUTE, "OEM"}, {});

  static constexpr NumberFormat QUESTION = "%d * %d = ";
  console.print_number(QUESTION, 3, 7);
  DWORD before = 0;
  PeekNamedPipe(pipe_read, nullptr, 0, nullptr, &before, nullptr);
  console.set_colour(Colour::RIGHT);
  DWORD after = 0;
  PeekNamedPipe(pipe_read, nullptr, 0, nullptr, &after, nullptr);
  std::fclose(stream);
  CloseHandle(pipe_read);

  EXPECT_EQ(before, 0u);
  EXPECT_EQ(after, 8u);
}

}  // namespace
