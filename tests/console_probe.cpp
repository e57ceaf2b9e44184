// Runs schet.exe on this program's console, as a learner's console would be. Used by
// tests/windows_console_test.py, on Wine's console.
//
//   console_probe SCHET.EXE ANSWERS-FILE
// reports the status and the console's text attribute after each of four runs: once with its
// input from a file, once stopped with Ctrl+C while it waits for an answer from a pipe, once
// with keys typed at the console that end with a line of Ctrl+Z and Enter, and once with keys
// that end with an answer followed by Ctrl+Z on its line. Each run begins with white on blue,
// 0x1F, which the drill must give back.
//
//   console_probe cells ATTRIBUTE SCHET.EXE ANSWERS-FILE DUMP-FILE [ARGUMENT...]
// paints the whole console in ATTRIBUTE (hexadecimal), runs the drill on it with its input from
// the file and the ARGUMENTs (--progress=FILE, say), and writes every cell back to DUMP-FILE: a
// line for each row up to the cursor, its text in UTF-8, a tab and each cell's attribute in
// hexadecimal; then a line "backgrounds:" with every background that a cell of the whole console
// has.
//
//   console_probe alone SCHET.EXE end|Ctrl+C Enter|Ctrl+C|terminal REPORT-FILE
// runs the drill alone on the console, with its answers from a pipe that ends, or that is kept
// open until Ctrl+C; presses Enter or Ctrl+C at the console once the closing line shows, or leaves
// Enter to be typed at the terminal that the console runs in, and writes to REPORT-FILE whether
// the drill waited for it and how it ended.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr WORD WHITE_ON_BLUE = 0x1F;
// The grey of the seconds after a verdict on it: the drill has judged an answer.
constexpr WORD GREY_ON_BLUE = 0x17;

WORD attribute_now(HANDLE console) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(console, &info);
  return info.wAttributes;
}

// Starts `program` on this console, with `input` as its standard input and `arguments` after
// its name on its command line.
PROCESS_INFORMATION start(const char* program, HANDLE input, DWORD flags,
                          const std::string& arguments = "") {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  std::string command = "\"" + std::string(program) + "\"" + arguments;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(program, command.data(), nullptr, nullptr, TRUE, flags, nullptr, nullptr,
                      &startup, &process)) {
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

// Returns true when the console's screen shows `text` on any row.
bool screen_shows(const wchar_t* text) {
  HANDLE console =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(console, &info);
  std::vector<wchar_t> row(static_cast<std::size_t>(info.dwSize.X) + 1, L'\0');
  bool shown = false;
  for (SHORT y = 0; y < info.dwSize.Y && !shown; ++y) {
    DWORD done = 0;
    ReadConsoleOutputCharacterW(console, row.data(), info.dwSize.X, {0, y}, &done);
    row[done] = L'\0';
    shown = std::wcsstr(row.data(), text) != nullptr;
  }
  CloseHandle(console);
  return shown;
}

}  // namespace

// Runs `program` alone on this console, as from the desktop, with its answers from a pipe that
// `ending` says what becomes of: "end", closed after them; "Ctrl+C", kept open, and Ctrl+C
// pressed once they are read. Once the closing line shows, presses `key` at the console, "Enter"
// or "Ctrl+C", or with "terminal" leaves it to whoever types at the terminal that the console runs
// in. Writes to `report` whether the drill waited at the closing line, at once, and how it
// ended. Returns 0, or 2 when the steps could not be taken.
int alone_with_a_pipe(const char* program, const char* ending, const char* key,
                      const char* report) {
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE pipe_read = nullptr;
  HANDLE pipe_write = nullptr;
  if (!CreatePipe(&pipe_read, &pipe_write, &inherited, 0)) return 2;
  SetHandleInformation(pipe_write, HANDLE_FLAG_INHERIT, 0);
  DWORD written = 0;
  WriteFile(pipe_write, "16\r\n5\r\n", 7, &written, nullptr);
  const bool kept_open = std::strcmp(ending, "Ctrl+C") == 0;
  if (!kept_open) CloseHandle(pipe_write);
  // The drill starts once this program has left the console to it.
  const PROCESS_INFORMATION drill = start(program, pipe_read, CREATE_SUSPENDED);
  FreeConsole();
  ResumeThread(drill.hThread);
  // Once the drill has read its answers, it has seen that it is alone; then the console is
  // shared again, so that keys can be pressed in it. (A pipe whose writer has gone fails to be
  // looked into once it is empty.)
  for (DWORD left = 1; left > 0;) {
    Sleep(10);
    if (!PeekNamedPipe(pipe_read, nullptr, 0, nullptr, &left, nullptr)) break;
  }
  std::FILE* out = std::fopen(report, "wb");
  if (!AttachConsole(drill.dwProcessId)) {
    std::fprintf(out, "ended before the console was shared: status %#lx\n", finish(drill));
    std::fclose(out);
    return 0;
  }
  SetConsoleCtrlHandler(nullptr, TRUE);
  if (kept_open) GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
  for (int i = 0; i < 1000 && !screen_shows(L"ENTER"); ++i) Sleep(10);
  const bool waited = WaitForSingleObject(drill.hProcess, 1000) == WAIT_TIMEOUT;
  std::fprintf(out, "waited: %s", waited ? "yes" : "no");
  std::fflush(out);
  if (std::strcmp(key, "Ctrl+C") == 0) {
    GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
  } else if (std::strcmp(key, "Enter") == 0) {
    type("\r");
  }
  if (WaitForSingleObject(drill.hProcess, 20000) == WAIT_TIMEOUT) {
    TerminateProcess(drill.hProcess, 1);
    std::fprintf(out, ", and went on waiting after %s\n", key);
  } else {
    std::fprintf(out, ", status %#lx\n", finish(drill));
  }
  std::fclose(out);
  if (kept_open) CloseHandle(pipe_write);
  CloseHandle(pipe_read);
  return 0;
}

// Paints the console in `attribute`, runs `program` on it with its input from `answers` and
// `arguments` on its command line, and writes its cells to `dump`. Returns the program's exit
// status.
int paint_run_and_dump(WORD attribute, const char* program, const char* answers, const char* dump,
                       const std::string& arguments) {
  HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(console, &info);
  const SHORT width = info.dwSize.X;
  const SHORT height = 400;
  SetConsoleScreenBufferSize(console, {width, height});
  GetConsoleScreenBufferInfo(console, &info);
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  DWORD done = 0;
  FillConsoleOutputCharacterW(console, L' ', cells, {0, 0}, &done);
  FillConsoleOutputAttribute(console, attribute, cells, {0, 0}, &done);
  SetConsoleCursorPosition(console, {0, 0});
  SetConsoleTextAttribute(console, attribute);

  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  HANDLE file =
      CreateFileA(answers, GENERIC_READ, FILE_SHARE_READ, &inherited, OPEN_EXISTING, 0, nullptr);
  const DWORD status = finish(start(program, file, 0, arguments));
  CloseHandle(file);

  GetConsoleScreenBufferInfo(console, &info);
  std::FILE* out = std::fopen(dump, "wb");
  std::vector<wchar_t> text(static_cast<std::size_t>(info.dwSize.X));
  std::vector<WORD> attributes(static_cast<std::size_t>(info.dwSize.X));
  bool backgrounds[16] = {};
  for (SHORT row = 0; row < info.dwSize.Y; ++row) {
    ReadConsoleOutputCharacterW(console, text.data(), info.dwSize.X, {0, row}, &done);
    ReadConsoleOutputAttribute(console, attributes.data(), info.dwSize.X, {0, row}, &done);
    for (const WORD cell : attributes) backgrounds[(cell >> 4) & 0xF] = true;
    if (row > info.dwCursorPosition.Y) continue;
    char utf8[4096];
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), info.dwSize.X, utf8, sizeof utf8,
                                          nullptr, nullptr);
    std::fwrite(utf8, 1, static_cast<std::size_t>(bytes), out);
    std::fputc('\t', out);
    for (const WORD cell : attributes) std::fprintf(out, " %02x", cell);
    std::fputc('\n', out);
  }
  std::fprintf(out, "backgrounds:");
  for (int background = 0; background < 16; ++background) {
    if (backgrounds[background]) std::fprintf(out, " %x", background);
  }
  std::fputc('\n', out);
  std::fclose(out);
  SetConsoleTextAttribute(console, 0x07);
  return static_cast<int>(status);
}

int main(int argc, char** argv) {
  if (argc == 6 && std::strcmp(argv[1], "alone") == 0) {
    return alone_with_a_pipe(argv[2], argv[3], argv[4], argv[5]);
  }
  if (argc >= 6 && std::strcmp(argv[1], "cells") == 0) {
    std::string arguments;
    for (int i = 6; i < argc; ++i) arguments += " \"" + std::string(argv[i]) + "\"";
    return paint_run_and_dump(static_cast<WORD>(std::strtoul(argv[2], nullptr, 16)), argv[3],
                              argv[4], argv[5], arguments);
  }
  if (argc != 3) {
    std::printf(
        "usage: console_probe SCHET.EXE ANSWERS-FILE\n"
        "       console_probe cells ATTRIBUTE SCHET.EXE ANSWERS-FILE DUMP-FILE [ARGUMENT...]\n"
        "       console_probe alone SCHET.EXE end|Ctrl+C Enter|Ctrl+C|terminal REPORT-FILE\n");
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
  // The first question's verdict, and the second question, which waits in the console's own
  // colours.
  wait_for_attribute(console, GREY_ON_BLUE, true);
  wait_for_attribute(console, WHITE_ON_BLUE, true);
  SetConsoleCtrlHandler(nullptr, TRUE);
  GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
  const DWORD from_ctrl_c = finish(drill);
  CloseHandle(pipe_read);
  CloseHandle(pipe_write);
  const WORD after_ctrl_c = attribute_now(console);

  // Keys typed at the console, in a drill on the console's own input; the drill's status, and
  // the console's attribute after it.
  const auto typed = [&](const char* title, const char* keys) {
    SetConsoleTextAttribute(console, WHITE_ON_BLUE);
    std::printf("\nprobe: typed, %s\n", title);
    std::fflush(stdout);
    type(keys);
    const DWORD status = finish(start(argv[1], GetStdHandle(STD_INPUT_HANDLE), 0));
    return std::pair{status, attribute_now(console)};
  };
  // Small additions, one answer, then Ctrl+Z and Enter.
  const auto [from_ctrl_z, after_ctrl_z] = typed("until Ctrl+Z", "1\r5\r\x1a\r");
  // Small additions, then an answer with Ctrl+Z after it on its line, and Enter. The answer is
  // judged, and the input ends there.
  const auto [from_answer_and_ctrl_z, after_answer_and_ctrl_z] =
      typed("an answer and Ctrl+Z", "1\r5\x1a\r");

  SetConsoleTextAttribute(console, 0x07);
  std::printf("\nprobe: from a file: status %lu, attribute %#x\n", from_file, after_file);
  std::printf("probe: Ctrl+C: status %#lx, attribute %#x\n", from_ctrl_c, after_ctrl_c);
  std::printf("probe: Ctrl+Z: status %lu, attribute %#x\n", from_ctrl_z, after_ctrl_z);
  std::printf("probe: an answer and Ctrl+Z: status %lu, attribute %#x\n", from_answer_and_ctrl_z,
              after_answer_and_ctrl_z);
  return 0;
}
