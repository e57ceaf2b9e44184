// Console output on Windows: the console API itself.
//
// On a console, words are written in UTF-16 with WriteConsoleW, so they read right whatever its
// code page, and colours are console text attributes set with SetConsoleTextAttribute, chosen to
// keep the console's own background and to read on it. Output
// that goes to a file, a pipe or the NUL device is written in the OEM code page with
// CharToOemBuffW, one byte per UTF-16 unit, for the programs and people that read such files.
//
// Known limits of that one-byte-per-unit conversion: an OEM code page of two-byte characters
// (932, 936, 949, 950) cannot hold a whole text, so the text is left out; and a character
// outside the basic plane, a surrogate pair, becomes two "?" rather than one. A line on standard
// error is converted apart, by WideCharToMultiByte, which takes a code page of two-byte characters
// too.
#include "platform/console_win32.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/console.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wide characters are UTF-16 units");

// A console: its handle, and the attribute of each Colour on its background.
struct ConsoleDevice {
  HANDLE handle;
  std::array<WORD, 5> attributes;
};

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

// Returns the relative luminance of `colour`, from 0 (black) to 1 (white), as WCAG 2 has it.
double luminance(COLORREF colour) {
  const auto linear = [](BYTE value) {
    const double share = value / 255.0;
    return share <= 0.04045 ? share / 12.92 : std::pow((share + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(GetRValue(colour)) + 0.7152 * linear(GetGValue(colour)) +
         0.0722 * linear(GetBValue(colour));
}

}  // namespace

int errno_of(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      return EACCES;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    default:
      return EIO;
  }
}

std::wstring wide(std::string_view utf8) {
  const int size = static_cast<int>(utf8.size());
  std::wstring text(utf8.size(), L'\0');
  text.resize(static_cast<std::size_t>(
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.data(), size)));
  return text;
}

std::string narrow(std::wstring_view utf16) {
  const int size = static_cast<int>(utf16.size());
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, text.data(), bytes, nullptr, nullptr);
  return text;
}

double contrast(COLORREF a, COLORREF b) {
  const double lighter = std::max(luminance(a), luminance(b));
  const double darker = std::min(luminance(a), luminance(b));
  return (lighter + 0.05) / (darker + 0.05);
}

std::array<WORD, 5> colour_attributes(WORD own, std::span<const COLORREF, 16> table) {
  const WORD background = own & 0xF0;
  if (background == 0) return {0x0F, 0x0A, 0x0C, 0x08, own};
  // Of two foregrounds, the one that reads better on the background.
  const auto better = [&](WORD one, WORD other) {
    const COLORREF back = table[background >> 4];
    return static_cast<WORD>(
        background | (contrast(table[one], back) >= contrast(table[other], back) ? one : other));
  };
  return {static_cast<WORD>(own & 0xFF), better(0x2, 0xA), better(0x4, 0xC), better(0x8, 0x7), own};
}

void set_up_standard_streams() {
  // Our narrow texts are in the OEM code page; a runtime that converts narrow output for the
  // console on its way there (Wine's msvcrt does, from the C locale's Latin-1) must know it.
  std::setlocale(LC_CTYPE, ".OCP");
  // Text mode: a line feed goes out as CR LF. (Input is read beneath the C library, in
  // platform/input_win32.cpp.)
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
  CONSOLE_SCREEN_BUFFER_INFOEX info{};
  info.cbSize = sizeof info;
  GetConsoleScreenBufferInfoEx(handle_of(stream), &info);
  const bool told = std::any_of(std::begin(info.ColorTable), std::end(info.ColorTable),
                                [](COLORREF colour) { return colour != 0; });
  const std::span<const COLORREF, 16> table =
      told ? std::span<const COLORREF, 16>(info.ColorTable) : WINDOWS_10_COLOURS;
  auto device = std::make_shared<const ConsoleDevice>(
      ConsoleDevice{handle_of(stream), colour_attributes(info.wAttributes, table)});
  return {stream, true, ColourMode::ATTRIBUTE, "UTF-8", std::move(device)};
}

void Console::show_colour(Colour colour) {
  if (target_.colours != ColourMode::ATTRIBUTE) return;
  // The attribute acts on the console at once, beside the stream: everything written before the
  // change must be on the console first, or it would show in the new colour.
  flush();
  SetConsoleTextAttribute(target_.device->handle,
                          target_.device->attributes[static_cast<std::size_t>(colour)]);
}

void Console::write_out(std::string_view bytes) {
  if (target_.device == nullptr) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), target_.stream) != bytes.size()) note_failure();
    return;
  }
  // A console is written in UTF-16, so that the words read right whatever its code page.
  const std::wstring units = wide(bytes);
  DWORD written = 0;
  if (!WriteConsoleW(target_.device->handle, units.data(), static_cast<DWORD>(units.size()),
                     &written, nullptr)) {
    note_failure();
  }
}

std::string encode_text(const std::string& charset, std::u16string_view text) {
  const std::wstring units(text.begin(), text.end());
  if (charset == "UTF-8") return narrow(units);
  // One byte per UTF-16 unit and one for the NUL.
  std::string converted(units.size() + 1, '\0');
  if (!CharToOemBuffW(units.c_str(), converted.data(), static_cast<DWORD>(units.size() + 1))) {
    return "";
  }
  converted.resize(std::strlen(converted.c_str()));
  return converted;
}

std::string oem_text(std::wstring_view given) {
  // A character that the code page lacks and that has a stand-in (a quotation mark, a dash) is
  // written as its stand-in.
  std::wstring utf16(given);
  for (wchar_t& unit : utf16) {
    if (stand_in(static_cast<char16_t>(unit)) == '?') continue;
    BOOL lacked = FALSE;
    char byte[2];
    WideCharToMultiByte(CP_OEMCP, WC_NO_BEST_FIT_CHARS, &unit, 1, byte, sizeof byte, nullptr,
                        &lacked);
    if (lacked) unit = static_cast<wchar_t>(stand_in(static_cast<char16_t>(unit)));
  }
  // No best fit: any other character that the code page lacks is "?", never a look-alike that
  // would name another file.
  const int size = static_cast<int>(utf16.size());
  const int bytes = WideCharToMultiByte(CP_OEMCP, WC_NO_BEST_FIT_CHARS, utf16.data(), size, nullptr,
                                        0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_OEMCP, WC_NO_BEST_FIT_CHARS, utf16.data(), size, text.data(), bytes,
                      nullptr, nullptr);
  return text;
}

std::string error_text_charset() { return "UTF-8"; }

void write_error_text(std::FILE* stream, std::string_view text) {
  // What the stream gathered goes first, so that the lines keep their order.
  std::fflush(stream);
  const std::wstring units = wide(text);
  if (is_console(stream)) {
    // As the drill's words: in UTF-16, which a console shows whatever its code page.
    DWORD written = 0;
    WriteConsoleW(handle_of(stream), units.data(), static_cast<DWORD>(units.size()), &written,
                  nullptr);
    return;
  }
  // As the drill's output to a file or a pipe: in the OEM code page, through the stream's own
  // mode, which makes CR LF of each line feed in text mode.
  const std::string bytes = oem_text(units);
  std::fwrite(bytes.data(), 1, bytes.size(), stream);
  std::fflush(stream);
}

bool write_exactly(std::FILE* stream, std::string_view bytes) {
  if (std::fflush(stream) != 0) return false;
  const int mode = _setmode(_fileno(stream), _O_BINARY);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() &&
                       std::fflush(stream) == 0;
  _setmode(_fileno(stream), mode);
  return written;
}

bool has_own_window() {
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1;
}
