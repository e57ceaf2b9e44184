// Input on Windows: a console, a file or a pipe, and Ctrl+C.
//
// A thread of the Input's own reads, a block at a time, while the drill's thread waits for the
// block or for Ctrl+C, whichever comes first. No read on Windows can surely be cut short (a pipe's
// waits for its writer whatever happens, and Wine's console read goes on after Ctrl+C), and Ctrl+C
// must end the drill at once; a read still waiting then ends with the program.
//
// A console is read in UTF-16 (ReadConsoleW), passed on in UTF-8, so that Ctrl+Z comes as the
// character it is; a file or a pipe as bytes. Either way, as in any Windows text file, Ctrl+Z
// (0x1A) ends the input, and what comes before it on its line is still a last line. The carriage
// return of a line's CR LF is white space, which no reading of a line minds.
//
// In a window of the program's own, the wait for Enter at the closing line reads the console
// itself, CONIN$, when the input is a file or a pipe: that is where the learner reads and types.
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <utility>

#include "platform/console_win32.h"
#include "platform/input.h"

namespace {

// Set by the console's handler of Ctrl+C and Ctrl+Break, which runs in a thread of its own and
// can reach nothing else: the only state of input outside an Input and its Interrupts, which
// makes it and owns it. An auto-reset event, so that each key is told once.
HANDLE control_c = nullptr;

BOOL WINAPI note_control_event(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  SetEvent(control_c);
  return TRUE;
}

constexpr char CTRL_Z = 0x1A;

// Returns true when `record` is Enter pressed.
bool is_enter(const INPUT_RECORD& record) {
  return record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown &&
         (record.Event.KeyEvent.wVirtualKeyCode == VK_RETURN ||
          record.Event.KeyEvent.uChar.UnicodeChar == L'\r');
}

// Waits for Enter pressed at the console, read itself, or for `interrupted` to be set, when it
// is not null. Returns LINE at Enter, INTERRUPTED at the event, and END_OF_INPUT when there is no
// console or it cannot be read. The console's other events (other keys, the mouse, a resized
// window) are passed over.
WaitEnd wait_for_enter_key(HANDLE interrupted) {
  HANDLE keys = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (keys == INVALID_HANDLE_VALUE) return WaitEnd::END_OF_INPUT;
  const HANDLE events[] = {interrupted, keys};
  const bool caught = interrupted != nullptr;
  WaitEnd end = WaitEnd::END_OF_INPUT;
  for (bool waiting = true; waiting;) {
    const DWORD which =
        WaitForMultipleObjects(caught ? 2 : 1, caught ? events : events + 1, FALSE, INFINITE);
    if (caught && which == WAIT_OBJECT_0) {
      end = WaitEnd::INTERRUPTED;
      break;
    }
    INPUT_RECORD records[64];
    DWORD count = 0;
    if (which == WAIT_FAILED ||
        !ReadConsoleInputW(keys, records, static_cast<DWORD>(std::size(records)), &count)) {
      break;
    }
    for (DWORD i = 0; i < count && waiting; ++i) {
      if (is_enter(records[i])) {
        end = WaitEnd::LINE;
        waiting = false;
      }
    }
  }
  CloseHandle(keys);
  return end;
}

}  // namespace

void wait_for_enter_at_console() { wait_for_enter_key(nullptr); }

bool read_console_again(DWORD error) { return error == ERROR_OPERATION_ABORTED; }

struct InputReady {
  HANDLE event;
};

struct Interrupts::Platform {};

Interrupts::Interrupts() : platform_(new Platform) {
  if (control_c != nullptr) {
    error_ = EBUSY;
    return;
  }
  control_c = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  if (control_c == nullptr) {
    error_ = errno_of(GetLastError());
    return;
  }
  if (!SetConsoleCtrlHandler(note_control_event, TRUE)) {
    error_ = errno_of(GetLastError());
    CloseHandle(control_c);
    control_c = nullptr;
  }
}

Interrupts::~Interrupts() {
  if (error_ != 0) return;
  SetConsoleCtrlHandler(note_control_event, FALSE);
  CloseHandle(control_c);
  control_c = nullptr;
}

Interruption Interrupts::wait_for_input(const InputReady& ready, Console&) {
  // Ctrl+C first, when both have come.
  const HANDLE events[] = {control_c, ready.event};
  const bool caught = control_c != nullptr;
  const DWORD which =
      WaitForMultipleObjects(caught ? 2 : 1, caught ? events : events + 1, FALSE, INFINITE);
  if (which == WAIT_FAILED) {
    errno = errno_of(GetLastError());
    return Interruption::CANNOT_WAIT;
  }
  if (caught && which == WAIT_OBJECT_0) return Interruption::ENDING;
  return Interruption::NONE;
}

std::int64_t Interrupts::milliseconds_stopped() const { return 0; }

void Interrupts::end_program() { ExitProcess(STATUS_CONTROL_C_EXIT); }

struct Input::Platform {
  HANDLE file;
  bool console;
  HANDLE thread = nullptr;
  HANDLE wanted = CreateEventW(nullptr, FALSE, FALSE, nullptr);  // another block is wanted
  HANDLE ready = CreateEventW(nullptr, FALSE, FALSE, nullptr);   // the block is read
  bool pending = false;   // a block is wanted and not yet taken
  bool quit = false;      // the reading thread is to end instead
  bool ended = false;     // a file or a pipe has ended, for good
  bool end_next = false;  // a console's Ctrl+Z came after the last bytes: the end comes next
  // The block the reading thread read, set before `ready`: `count` bytes, or the Windows error.
  char bytes[4096];
  DWORD count = 0;
  DWORD error = 0;
  wchar_t units[1024];  // a console's characters, before they are made UTF-8

  ~Platform() {
    CloseHandle(wanted);
    CloseHandle(ready);
    if (thread != nullptr) CloseHandle(thread);
  }

  // Reads blocks, one each time one is wanted, until told to quit.
  static DWORD WINAPI read_blocks(void* argument) {
    Platform& platform = *static_cast<Platform*>(argument);
    for (;;) {
      WaitForSingleObject(platform.wanted, INFINITE);
      if (platform.quit) return 0;
      platform.read_block();
      SetEvent(platform.ready);
    }
  }

  // Reads the next block into `bytes`: none at the end of input.
  void read_block() {
    count = 0;
    error = 0;
    if (!console) {
      if (!ReadFile(file, bytes, sizeof bytes, &count, nullptr)) {
        error = GetLastError();
        if (error == ERROR_BROKEN_PIPE) error = 0;  // the writer has gone: the end of input
      }
      return;
    }
    for (;;) {
      DWORD read = 0;
      const bool done =
          ReadConsoleW(file, units, static_cast<DWORD>(std::size(units)), &read, nullptr) != 0;
      if (done && read > 0) {
        count = static_cast<DWORD>(WideCharToMultiByte(CP_UTF8, 0, units, static_cast<int>(read),
                                                       bytes, sizeof bytes, nullptr, nullptr));
        return;
      }
      // Ctrl+C cuts a console's read short on Windows, with nothing read: read on. The key's own
      // event ends the drill's wait.
      if (!done && !read_console_again(GetLastError())) {
        error = GetLastError();
        return;
      }
    }
  }
};

Input::Input(std::FILE* stream, Interrupts& interrupts)
    : platform_(new Platform), interrupts_(interrupts) {
  platform_->file = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  platform_->console = GetConsoleMode(platform_->file, &mode) != 0;
  terminal_ = platform_->console;
}

Input::~Input() {
  Platform& platform = *platform_;
  if (platform.thread == nullptr) return;
  if (platform.pending) {
    // The thread waits in a read that nothing can cut short: it keeps what it reads into, and
    // ends with the program.
    platform_.release();
    return;
  }
  platform.quit = true;
  SetEvent(platform.wanted);
  WaitForSingleObject(platform.thread, INFINITE);
}

std::optional<LineWait> Input::fill(Console& console) {
  Platform& platform = *platform_;
  if (platform.ended || std::exchange(platform.end_next, false)) {
    return LineWait{WaitEnd::END_OF_INPUT};
  }
  if (!platform.pending) {
    if (platform.thread == nullptr) {
      platform.thread = CreateThread(nullptr, 0, Platform::read_blocks, &platform, 0, nullptr);
      if (platform.thread == nullptr) return LineWait{WaitEnd::READ_FAILED, {}, errno_of(GetLastError())};
    }
    platform.pending = true;
    SetEvent(platform.wanted);
  }
  const Interruption interruption = interrupts_.wait_for_input(InputReady{platform.ready}, console);
  if (const std::optional<LineWait> ended = ended_by(interruption)) return ended;
  platform.pending = false;

  if (platform.error != 0) return LineWait{WaitEnd::READ_FAILED, {}, errno_of(platform.error)};
  std::size_t size = platform.count;
  bool ends = size == 0;
  if (const void* ctrl_z = std::memchr(platform.bytes, CTRL_Z, size)) {
    size = static_cast<std::size_t>(static_cast<const char*>(ctrl_z) - platform.bytes);
    ends = true;
  }
  // A file or a pipe ends for good. A console is read on after its Ctrl+Z, as the closing line
  // in a window of its own waits for Enter.
  if (ends && !platform.console) platform.ended = true;
  if (ends && size > 0) platform.end_next = true;
  std::memcpy(buffer_, platform.bytes, size);
  next_ = 0;
  end_ = size;
  if (size == 0) return LineWait{WaitEnd::END_OF_INPUT};
  return std::nullopt;
}

LineWait Input::wait_for_enter(Console& console) {
  // Lines typed at the console come through the reading thread, which may wait in a read of it
  // already.
  if (platform_->console) return next_line(console);
  console.flush();
  if (console.output_lost()) return {WaitEnd::OUTPUT_LOST};
  return {wait_for_enter_key(control_c)};
}
