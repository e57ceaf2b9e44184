// Console output on Windows: the console API itself.
//
// Texts go to the OEM code page with CharToOemBuffW, one byte per UTF-16 unit, and colours are
// console text attributes set with SetConsoleTextAttribute on the standard-output handle. The
// attribute acts on the console at once, beside the stream, so standard output is unbuffered on
// a console, and the stream is flushed before each change all the same: nothing written before a
// change can ever show in the new colour.
//
// Known limits, inherent in the one-byte-per-unit conversion: an OEM code page of two-byte
// characters (932, 936, 949, 950) cannot hold a whole text, so the text is left out; and a
// character outside the basic plane, a surrogate pair, becomes two "?" rather than one.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "console/clock.h"
#include "console/console.h"
#include "console/pending_output.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

namespace {

// The standard streams' buffers, used where a stream is not a console.
char input_buffer[512];
char output_buffer[512];

// Returns true when the standard handle `which` is a character device, which is what a console
// is (and the NUL device too, where nothing is lost by treating it as one).
bool is_character_device(DWORD which) { return GetFileType(GetStdHandle(which)) == FILE_TYPE_CHAR; }

}  // namespace

void set_up_standard_streams() {
  // Our narrow texts are in the OEM code page; a runtime that converts narrow output for the
  // console on its way there (Wine's msvcrt does, from the C locale's Latin-1) must know it.
  std::setlocale(LC_CTYPE, ".OCP");
  // Text mode: a line feed goes out as CR LF, and the CR of a line read is dropped.
  _setmode(_fileno(stdin), _O_TEXT);
  _setmode(_fileno(stdout), _O_TEXT);
  std::setvbuf(stdin, input_buffer, is_character_device(STD_INPUT_HANDLE) ? _IOLBF : _IOFBF,
               sizeof input_buffer);
  if (is_character_device(STD_OUTPUT_HANDLE)) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    console_stream = stdout;
  } else {
    std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);
  }
}

ConsoleHandle get_console_handle() {
  // Anywhere but on a console SetConsoleTextAttribute fails and changes nothing; returning no
  // handle there spares a buffered file or pipe the flush before each colour change.
  if (!is_character_device(STD_OUTPUT_HANDLE)) return nullptr;
  return GetStdHandle(STD_OUTPUT_HANDLE);
}

void set_console_colour(ConsoleHandle console, Colour colour) {
  if (console == nullptr) return;
  flush_console_output();
  std::fflush(stdout);
  SetConsoleTextAttribute(static_cast<HANDLE>(console), colour);
}

void print_console_text(std::FILE* stream, const char16_t* text) {
  const wchar_t* wide = reinterpret_cast<const wchar_t*>(text);
  const std::size_t length = std::wcslen(wide);
  // One byte per UTF-16 unit and one for the NUL, zero-filled.
  char* converted = static_cast<char*>(std::calloc(length + 1, 1));
  if (converted == nullptr) return;
  if (CharToOemBuffW(wide, converted, static_cast<DWORD>(length + 1))) {
    write_console_bytes(stream, converted, std::strlen(converted));
  }
  std::free(converted);
}

std::int64_t monotonic_seconds() { return static_cast<std::int64_t>(GetTickCount64() / 1000); }
