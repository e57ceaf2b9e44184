// Runs schet.exe on this program's console, as a learner's console would be, and reports the
// status and the console's text attribute after each run: once with its input from a file, once
// stopped with Ctrl+C while it waits for an answer from a pipe, and once with keys typed at the
// console that end with Ctrl+Z and Enter. Each run begins with white on blue, 0x1F, which the
// drill must give back. Used by tests/windows_console_test.py, on Wine's console.
//
//   console_probe SCHET.EXE ANSWERS-FILE
#include <windows.h>

#include <cstdio>

namespace {

constexpr WORD WHITE_ON_BLUE = 0x1F;
constexpr WORD QUESTION = 0x0F;

WORD attribute_now(HANDLE console) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(console, &info);
  return info.wAttributes;
}

// Starts `program` on this console, with `input` as its standard input.
PROCESS_INFORMATION start(const char* program, HANDLE input, DWORD flags) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  char command[MAX_PATH + 2];
  std::snprintf(command, sizeof command, "\"%s\"", program);
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(program, command, nullptr, nullptr, TRUE, flags, nullptr, nullptr, &startup,
                      &process)) {
    std::printf("probe: cannot start %s: error %lu\n", program, GetLastError());
    ExitProcess(2);
  }
  return process;
}

// Puts `keys` into the console's input, as if typed; "\r" is Enter and "\x1a" Ctrl+Z.
void type(const char* keys) {
  for (; *keys != '\0'; ++keys) {
    INPUT_RECORD key[2] = {};
    for (int i = 0; i < 2; ++i) {
      key[i].EventType = KEY_EVENT;
      key[i].Event.KeyEvent.bKeyDown = i == 0;
      key[i].Event.KeyEvent.wRepeatCount = 1;
      key[i].Event.KeyEvent.uChar.UnicodeChar = static_cast<wchar_t>(*keys);
      if (*keys == '\r') {
        key[i].Event.KeyEvent.wVirtualKeyCode = VK_RETURN;
      } else if (*keys == '\x1a') {
        key[i].Event.KeyEvent.wVirtualKeyCode = 'Z';
        key[i].Event.KeyEvent.dwControlKeyState = LEFT_CTRL_PRESSED;
      } else {
        key[i].Event.KeyEvent.wVirtualKeyCode = static_cast<WORD>(*keys);
      }
    }
    DWORD written = 0;
    WriteConsoleInputW(GetStdHandle(STD_INPUT_HANDLE), key, 2, &written);
  }
}

// Waits until the console's attribute is `attribute`, or is not, as `is` says; a few seconds
// at most.
void wait_for_attribute(HANDLE console, WORD attribute, bool is) {
  for (int i = 0; i < 400 && (attribute_now(console) == attribute) != is; ++i) Sleep(10);
}

// Waits for `process` to end and returns its exit status.
DWORD finish(const PROCESS_INFORMATION& process) {
  WaitForSingleObject(process.hProcess, 60000);
  DWORD status = STILL_ACTIVE;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::printf("usage: console_probe SCHET.EXE ANSWERS-FILE\n");
    return 2;
  }
  HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};

  // Input from a file, to its end.
  SetConsoleTextAttribute(console, WHITE_ON_BLUE);
  HANDLE file =
      CreateFileA(argv[2], GENERIC_READ, FILE_SHARE_READ, &inherited, OPEN_EXISTING, 0, nullptr);
  const DWORD from_file = finish(start(argv[1], file, 0));
  CloseHandle(file);
  const WORD after_file = attribute_now(console);

  // Input from a pipe that stays open: the drill waits for an answer until Ctrl+C, which goes to
  // every program on the console; this one ignores it.
  SetConsoleTextAttribute(console, WHITE_ON_BLUE);
  std::printf("\nprobe: from a pipe kept open, until Ctrl+C\n");
  std::fflush(stdout);
  HANDLE pipe_read = nullptr;
  HANDLE pipe_write = nullptr;
  CreatePipe(&pipe_read, &pipe_write, &inherited, 0);
  SetHandleInformation(pipe_write, HANDLE_FLAG_INHERIT, 0);
  DWORD written = 0;
  WriteFile(pipe_write, "63\r\n5\r\n", 7, &written, nullptr);
  const PROCESS_INFORMATION drill = start(argv[1], pipe_read, 0);
  // The first question, its verdict, and the second question, which waits.
  wait_for_attribute(console, QUESTION, true);
  wait_for_attribute(console, QUESTION, false);
  wait_for_attribute(console, QUESTION, true);
  SetConsoleCtrlHandler(nullptr, TRUE);
  GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
  const DWORD from_ctrl_c = finish(drill);
  CloseHandle(pipe_read);
  CloseHandle(pipe_write);
  const WORD after_ctrl_c = attribute_now(console);

  // Keys typed at the console: small additions, one answer, then Ctrl+Z and Enter.
  SetConsoleTextAttribute(console, WHITE_ON_BLUE);
  std::printf("\nprobe: typed, until Ctrl+Z\n");
  std::fflush(stdout);
  type("1\r5\r\x1a\r");
  const DWORD from_ctrl_z = finish(start(argv[1], GetStdHandle(STD_INPUT_HANDLE), 0));
  const WORD after_ctrl_z = attribute_now(console);

  SetConsoleTextAttribute(console, 0x07);
  std::printf("\nprobe: from a file: status %lu, attribute %#x\n", from_file, after_file);
  std::printf("probe: Ctrl+C: status %#lx, attribute %#x\n", from_ctrl_c, after_ctrl_c);
  std::printf("probe: Ctrl+Z: status %lu, attribute %#x\n", from_ctrl_z, after_ctrl_z);
  return 0;
}
