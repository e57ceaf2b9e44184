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
#include "tests/test_streams.h"

namespace {

std::string printed(const char16_t* text) {
  std::FILE* stream = std::tmpfile();
  print_console_text(stream, text);
  std::string written = stream_contents(stream);
  close_stream(stream);
  return written;
}

TEST(PrintConsoleText, WritesTheOemCodePage) {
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
    EXPECT_EQ(printed(c.text), c.expected);
  }
}

// Runs `check` with the standard output handle set to `handle`, then puts the old one back.
template <typename Check>
void with_standard_output(HANDLE handle, Check check) {
  const HANDLE saved = GetStdHandle(STD_OUTPUT_HANDLE);
  SetStdHandle(STD_OUTPUT_HANDLE, handle);
  check();
  SetStdHandle(STD_OUTPUT_HANDLE, saved);
}

TEST(GetConsoleHandle, IsStandardOutputOnlyWhereItIsACharacterDevice) {
  // A pipe and a file take no colours: no handle.
  HANDLE pipe_read = nullptr;
  HANDLE pipe_write = nullptr;
  ASSERT_TRUE(CreatePipe(&pipe_read, &pipe_write, nullptr, 0));
  with_standard_output(pipe_write, [] { EXPECT_EQ(get_console_handle(), nullptr); });
  CloseHandle(pipe_read);
  CloseHandle(pipe_write);

  char path[MAX_PATH];
  char directory[MAX_PATH];
  ASSERT_NE(GetTempPathA(MAX_PATH, directory), 0u);
  ASSERT_NE(GetTempFileNameA(directory, "sch", 0, path), 0u);
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  with_standard_output(file, [] { EXPECT_EQ(get_console_handle(), nullptr); });
  CloseHandle(file);

  // A character device is what a console is; NUL is one too, and it is at hand without a window.
  HANDLE device =
      CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(device, INVALID_HANDLE_VALUE);
  with_standard_output(device, [device] {
    EXPECT_EQ(get_console_handle(), device);
    // The attribute cannot be set on it; that changes nothing and is no error.
    set_console_colour(get_console_handle(), COLOUR_RIGHT);
  });
  CloseHandle(device);
}

TEST(SetConsoleColour, WritesOutEverythingBufferedBeforeTheChange) {
  // Standard output fully buffered into a pipe: text written before a colour change must be
  // through the console's own buffer and the stream before the change, or it would show in the
  // new colour.
  HANDLE pipe_read = nullptr;
  HANDLE pipe_write = nullptr;
  ASSERT_TRUE(CreatePipe(&pipe_read, &pipe_write, nullptr, 1 << 16));
  std::fflush(stdout);
  const int saved = _dup(_fileno(stdout));
  const int pipe_fd = _open_osfhandle(reinterpret_cast<intptr_t>(pipe_write), _O_TEXT);
  ASSERT_GE(pipe_fd, 0);
  _dup2(pipe_fd, _fileno(stdout));
  static char buffer[512];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);

  print_console_number(stdout, "%d * %d = ", 3, 7);
  DWORD before = 0;
  PeekNamedPipe(pipe_read, nullptr, 0, nullptr, &before, nullptr);
  set_console_colour(pipe_read, COLOUR_RIGHT);  // any handle that is not null
  DWORD after = 0;
  PeekNamedPipe(pipe_read, nullptr, 0, nullptr, &after, nullptr);

  _dup2(saved, _fileno(stdout));
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  _close(saved);
  _close(pipe_fd);
  CloseHandle(pipe_read);

  EXPECT_EQ(before, 0u);
  EXPECT_EQ(after, 8u);
}

}  // namespace
