// Console output on Windows: the console API itself.
//
// Words go to the OEM code page with CharToOemBuffW, one byte per UTF-16 unit, and colours are
// console text attributes set with SetConsoleTextAttribute on the handle of the stream.
//
// Known limits, inherent in the one-byte-per-unit conversion: an OEM code page of two-byte
// characters (932, 936, 949, 950) cannot hold a whole text, so the text is left out; and a
// character outside the basic plane, a surrogate pair, becomes two "?" rather than one.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <clocale>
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

// Returns true when `stream` is a character device, which is what a console is (and the NUL
// device too, where nothing is lost by treating it as one).
bool is_character_device(std::FILE* stream) {
  return GetFileType(handle_of(stream)) == FILE_TYPE_CHAR;
}

// The console's text attribute for each colour: the FOREGROUND_* bits on a black background.
WORD attribute_of(Colour colour) {
  switch (colour) {
    case Colour::QUESTION:
      return 0x0F;  // bright white
    case Colour::RIGHT:
      return 0x0A;  // bright green
    case Colour::WRONG:
      return 0x0C;  // bright red
    case Colour::DIM:
      return 0x08;  // dark grey
  }
  return 0x07;
}

}  // namespace

void set_up_standard_streams() {
  // Our narrow texts are in the OEM code page; a runtime that converts narrow output for the
  // console on its way there (Wine's msvcrt does, from the C locale's Latin-1) must know it.
  std::setlocale(LC_CTYPE, ".OCP");
  // Text mode: a line feed goes out as CR LF, and the CR of a line read is dropped.
  _setmode(_fileno(stdin), _O_TEXT);
  _setmode(_fileno(stdout), _O_TEXT);
  // Where a stream is not a console, it goes in blocks of 512 bytes.
  constexpr std::size_t BLOCK = 512;
  std::setvbuf(stdin, nullptr, is_character_device(stdin) ? _IOLBF : _IOFBF, BLOCK);
  if (is_character_device(stdout)) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
  } else {
    std::setvbuf(stdout, nullptr, _IOFBF, BLOCK);
  }
}

ConsoleTarget console_target(std::FILE* stream) {
  // Anywhere but on a console the attribute cannot be set; taking no colours there spares a
  // buffered file or pipe the flush before each colour change.
  const bool console = is_character_device(stream);
  return {stream, console, console ? ColourMode::ATTRIBUTE : ColourMode::NONE, "OEM"};
}

void set_console_attribute(std::FILE* stream, Colour colour) {
  SetConsoleTextAttribute(handle_of(stream), attribute_of(colour));
}

std::string encode_text(const std::string&, std::u16string_view text) {
  const std::wstring wide(text.begin(), text.end());
  // One byte per UTF-16 unit and one for the NUL.
  std::string converted(wide.size() + 1, '\0');
  if (!CharToOemBuffW(wide.c_str(), converted.data(), static_cast<DWORD>(wide.size() + 1))) {
    return "";
  }
  converted.resize(std::strlen(converted.c_str()));
  return converted;
}

std::int64_t monotonic_seconds() { return static_cast<std::int64_t>(GetTickCount64() / 1000); }
