// Console output on Windows: the console API itself.
//
// On a console, words are written in UTF-16 with WriteConsoleW, so they read right whatever its
// code page, and colours are console text attributes set with SetConsoleTextAttribute. Output
// that goes to a file, a pipe or the NUL device is written in the OEM code page with
// CharToOemBuffW, one byte per UTF-16 unit, for the programs and people that read such files.
//
// Known limits of that one-byte-per-unit conversion: an OEM code page of two-byte characters
// (932, 936, 949, 950) cannot hold a whole text, so the text is left out; and a character
// outside the basic plane, a surrogate pair, becomes two "?" rather than one.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/clock.h"
#include "console/console.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

namespace {

// Returns the Windows handle that `stream` writes to or reads from.
HANDLE handle_of(std::FILE* stream) {
  return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}

// Returns true when `stream` is a console. The NUL device is a character device too, but no
// console: it takes no console mode.
bool is_console(std::FILE* stream) {
  DWORD mode = 0;
  return GetConsoleMode(handle_of(stream), &mode) != 0;
}

// The console's text attribute for each colour: the FOREGROUND_* bits on a black background.
WORD attribute_of(Colour colour, WORD own) {
  switch (colour) {
    case Colour::QUESTION:
      return 0x0F;  // bright white
    case Colour::RIGHT:
      return 0x0A;  // bright green
    case Colour::WRONG:
      return 0x0C;  // bright red
    case Colour::DIM:
      return 0x08;  // dark grey
    case Colour::OWN:
      return own;
  }
  return own;
}

}  // namespace

void set_up_standard_streams() {
  // Our narrow texts are in the OEM code page; a runtime that converts narrow output for the
  // console on its way there (Wine's msvcrt does, from the C locale's Latin-1) must know it.
  std::setlocale(LC_CTYPE, ".OCP");
  // Text mode: a line feed goes out as CR LF. (Input is read beneath the C library, in
  // console/input_win32.cpp.)
  _setmode(_fileno(stdout), _O_TEXT);
  // Where the output is not a console, it goes in blocks of 512 bytes.
  constexpr std::size_t BLOCK = 512;
  if (is_console(stdout)) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
  } else {
    std::setvbuf(stdout, nullptr, _IOFBF, BLOCK);
  }
}

ConsoleTarget console_target(std::FILE* stream) {
  if (!is_console(stream)) return {stream, false, ColourMode::NONE, "OEM"};
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(handle_of(stream), &info);
  return {stream, true, ColourMode::ATTRIBUTE, "UTF-8", true, info.wAttributes};
}

void set_console_attribute(const ConsoleTarget& target, Colour colour) {
  SetConsoleTextAttribute(handle_of(target.stream), attribute_of(colour, target.own_attribute));
}

bool write_wide_console(const ConsoleTarget& target, std::string_view utf8) {
  const int size = static_cast<int>(utf8.size());
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), size);
  DWORD written = 0;
  return WriteConsoleW(handle_of(target.stream), wide.data(), static_cast<DWORD>(units), &written,
                       nullptr) != 0;
}

std::string encode_text(const std::string& charset, std::u16string_view text) {
  const std::wstring wide(text.begin(), text.end());
  if (charset == "UTF-8") {
    const int size = static_cast<int>(wide.size());
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string converted(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, converted.data(), bytes, nullptr, nullptr);
    return converted;
  }
  // One byte per UTF-16 unit and one for the NUL.
  std::string converted(wide.size() + 1, '\0');
  if (!CharToOemBuffW(wide.c_str(), converted.data(), static_cast<DWORD>(wide.size() + 1))) {
    return "";
  }
  converted.resize(std::strlen(converted.c_str()));
  return converted;
}

bool has_own_window() {
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1;
}

std::int64_t monotonic_seconds() { return static_cast<std::int64_t>(GetTickCount64() / 1000); }
