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

#include <atomic>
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
  // Text mode: a line feed goes out as CR LF, the CR of a line read is dropped, and Ctrl+Z
  // (0x1A) in a file ends the input.
  _setmode(_fileno(stdin), _O_TEXT);
  _setmode(_fileno(stdout), _O_TEXT);
  // Where a stream is not a console, it goes in blocks of 512 bytes.
  constexpr std::size_t BLOCK = 512;
  std::setvbuf(stdin, nullptr, is_console(stdin) ? _IOLBF : _IOFBF, BLOCK);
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

namespace {

// Ctrl+C and Ctrl+Break come in a thread of their own, which notes them here for the drill's
// thread. As the handler can reach nothing else, this is the back end's only state outside a
// Console.
std::atomic<bool> interrupted{false};
HANDLE arrived = nullptr;  // set with `interrupted`
HANDLE noticed = nullptr;  // set when the drill's thread has taken the interruption
HANDLE drill_thread = nullptr;
bool input_is_console = false;
// The console's attribute when the drill began, given back when its window is closed: the drill
// has no time left then to do it itself.
HANDLE console_output = nullptr;
WORD own_attribute = 0;

// Ends the read that the drill's thread may be waiting in. A console's line ends with an Enter
// put into its input, as a read that the key did not cut short goes on (as Wine's does);
// another read is cancelled.
void wake_drill_thread() {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (!input_is_console) {
    CancelSynchronousIo(drill_thread);
    return;
  }
  INPUT_RECORD enter[2] = {};
  for (int i = 0; i < 2; ++i) {
    enter[i].EventType = KEY_EVENT;
    enter[i].Event.KeyEvent.bKeyDown = i == 0;
    enter[i].Event.KeyEvent.wRepeatCount = 1;
    enter[i].Event.KeyEvent.wVirtualKeyCode = VK_RETURN;
    enter[i].Event.KeyEvent.uChar.UnicodeChar = L'\r';
  }
  DWORD written = 0;
  WriteConsoleInputW(input, enter, 2, &written);
}

BOOL WINAPI note_control_event(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      interrupted = true;
      SetEvent(arrived);
      // Most reads of a console end at the key by themselves; the drill then answers at once.
      if (WaitForSingleObject(noticed, 200) == WAIT_TIMEOUT) wake_drill_thread();
      return TRUE;
    default:
      if (console_output != nullptr) SetConsoleTextAttribute(console_output, own_attribute);
      return FALSE;
  }
}

}  // namespace

void catch_interrupts(const ConsoleTarget& output) {
  DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &drill_thread, 0,
                  FALSE, DUPLICATE_SAME_ACCESS);
  arrived = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  noticed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  input_is_console = is_console(stdin);
  if (output.colours == ColourMode::ATTRIBUTE) {
    console_output = handle_of(output.stream);
    own_attribute = output.own_attribute;
  }
  SetConsoleCtrlHandler(note_control_event, TRUE);
}

Interrupt take_interrupt() {
  // A read of a console that the key cuts short ends as at the end of input, and may end before
  // the handler's thread has run: give it a moment.
  if (!interrupted && input_is_console && std::feof(stdin)) WaitForSingleObject(arrived, 100);
  if (!interrupted) return Interrupt::NONE;
  SetEvent(noticed);
  return Interrupt::END;
}

bool is_terminal_input(std::FILE*) { return false; }

bool wait_for_input(std::FILE*) { return true; }

void suspend_program() {}

void end_by_interrupt() { ExitProcess(STATUS_CONTROL_C_EXIT); }

std::int64_t monotonic_seconds() { return static_cast<std::int64_t>(GetTickCount64() / 1000); }
