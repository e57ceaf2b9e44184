// The learner's input: waiting for the next line, and everything that can end or interrupt the
// wait (the end of input, a read error, Ctrl+C and the signals that end a program, the suspend
// key). One call, next_line, says how a wait ended; the drill never sees a signal, an errno used
// as a marker or a platform's timeout. Interrupts owns what catches the interruptions, and waits
// for them; an Input reads its bytes and splits them into lines. This header is the same on every
// platform; input.cpp holds what they share, input_posix.cpp and input_win32.cpp what differs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console.h"

class Interrupts;
// What an Input waits on: its file descriptor on POSIX, the event its reading thread sets on
// Windows. Only the platform knows it.
struct InputReady;
// How a wait for the learner's next line ended.
enum class WaitEnd {
  LINE,          // a line came: a whole one, or a last one without its line feed
  END_OF_INPUT,  // no line is left
  INTERRUPTED,   // Ctrl+C or a signal that ends a program came: the drill is to end at once
  RESUMED,       // the suspend key stopped the drill and it goes on: show the prompt again
  READ_FAILED,   // the input cannot be read
  OUTPUT_LOST,   // nothing written can be seen any more, so no line was waited for
};

// What a wait for the learner's next line brought.
struct LineWait {
  WaitEnd end;
  // With LINE, what the line reads as (see LINE_KEPT), without its line feed. It stays valid
  // until the next wait.
  std::string_view line = {};
  // With READ_FAILED, the errno of the failure.
  int error = 0;
};

// What a wait for input ended with, but for the input itself.
enum class Interruption {
  NONE,         // the input is ready to be read, or at its end
  ENDING,       // Ctrl+C or a signal that ends a program came: the drill is to end at once
  RESUMED,      // the suspend key stopped the program during the wait, and it goes on
  CANNOT_WAIT,  // the wait itself failed, as errno tells
};

// A line is kept as its first LINE_KEPT bytes, with each run of white space kept as its first
// byte: far more than any answer or menu choice needs, so that the rest of a longer line, read and
// passed over, costs no memory.
constexpr std::size_t LINE_KEPT = 1024;

// Returns true for white space as the C locale has it: space, tab, line feed, vertical tab, form
// feed and carriage return. The reading of lines must not depend on the learner's locale.
constexpr bool is_white_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Where the drill's lines come from: the learner's Input, or a test's script.
class LineSource {
 public:
  virtual ~LineSource() = default;
  // Waits for the next line, after putting on the screen what `console` holds that the learner
  // must see first. Each interruption is told once. Stopped by the suspend key, it gives the
  // console its own colours back first, and tells the drill when it goes on.
  virtual LineWait next_line(Console& console) = 0;

  // Waits for Enter in a window of the program's own (see has_own_window), after putting on the
  // screen what `console` holds: by default, as for the next line.
  virtual LineWait wait_for_enter(Console& console) { return next_line(console); }
};

// The learner's lines from standard input. It reads the file beneath the C library's stream
// itself, a block at a time, so that nothing it has read waits unseen in another buffer.
class Input final : public LineSource {
 public:
  // Reads the file of `stream`, which must not have been read through the stream; its waits end
  // at the interruptions that `interrupts` catches, which must outlive it.
  Input(std::FILE* stream, Interrupts& interrupts);
  ~Input() override;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  LineWait next_line(Console& console) override;

  // On Windows, Enter typed at the console, read itself when the input is a file or a pipe, so
  // that neither a pipe kept open nor one at its end decides when the window closes; Ctrl+C ends
  // the wait as well. Elsewhere, as next_line.
  LineWait wait_for_enter(Console& console) override;

 private:
  // Waits for more bytes of input, through interrupts_, and puts them in buffer_. Returns nothing
  // when bytes came, or else how the wait for the line ends: the end of input, an interruption,
  // going on after the suspend key or a failed read. Each platform has its own.
  std::optional<LineWait> fill(Console& console);
  // Returns how the wait for the line ends at `interruption`, or nothing when the input is ready
  // to be read. A wait that could not be made ends with the errno that tells why.
  static std::optional<LineWait> ended_by(Interruption interruption);
  // Adds the byte `c` to the line being read.
  void keep(char c);
  // Returns the line read, and starts a new one at the next wait.
  LineWait take_line();

  // What the platform's part keeps: the file, and on Windows the thread that reads it.
  struct Platform;
  std::unique_ptr<Platform> platform_;
  Interrupts& interrupts_;
  // True when the learner types at a terminal or a console: everything written is then put on
  // the screen before each wait, wherever it goes, as through `tee` to a file and the screen.
  bool terminal_ = false;

  char buffer_[4096];
  std::size_t next_ = 0;  // buffer_[next_, end_) is read and not yet taken
  std::size_t end_ = 0;
  std::string line_;           // the line being read, as LINE_KEPT says
  bool line_started_ = false;  // a byte of the line has come
  bool line_taken_ = false;    // line_ was handed out, and is cleared at the next wait
  bool end_after_line_ = false;  // the end of input came after the last line, and is told next
};

// Waits until Enter is pressed at the console that the program has to itself, read itself
// whatever the standard input is, so that what was shown in its window can be read before the
// window closes with the program; Ctrl+C ends the program as ever. Returns at once where there
// is no console, and always on POSIX.
void wait_for_enter_at_console();

// The interruptions that a drill answers: Ctrl+C, Ctrl+Break and, on POSIX, the signals that end
// a program (SIGINT, SIGQUIT, SIGHUP, SIGTERM) and the suspend key (SIGTSTP). While an Interrupts
// lives, they are caught and noted, rather than taking their default action, and its waits for
// input are open to them whatever signal mask the program was started with; a signal that was
// ignored when it was made stays ignored. The suspend key still stops the program, after the
// console's colours are given back when it comes during a wait, and the time stopped is counted.
// SIGXFSZ is ignored, so that a write beyond the limit of a file's size fails like any other.
// When it goes, it gives back the handlers and the signal mask that it found.
//
// The handlers can reach nothing but the notes of their file, so one Interrupts at a time owns
// them: main makes it, before the first wait.
class Interrupts {
 public:
  Interrupts();
  ~Interrupts();
  Interrupts(const Interrupts&) = delete;
  Interrupts& operator=(const Interrupts&) = delete;

  // Returns 0, or the errno of the call that failed as the handlers were set up; then nothing is
  // caught, and what was already set up is given back.
  int error() const { return error_; }

  // Waits until `ready` has input to read, or an interruption comes, and tells which; the note of
  // an interruption is taken with it, so that each is told once. When the suspend key comes
  // during the wait, it gives `console` its own colours back, stops the program, and tells
  // RESUMED once the program goes on.
  Interruption wait_for_input(const InputReady& ready, Console& console);

  // Returns the milliseconds that the program has been stopped by the suspend key so far: a
  // monotonic clock less these stands still while the program is stopped. Always 0 on Windows.
  std::int64_t milliseconds_stopped() const;

  // Ends the program as the interruption that came asks: on POSIX by its signal, with the
  // signal's default action; on Windows with the status of Ctrl+C, STATUS_CONTROL_C_EXIT.
  [[noreturn]] void end_program();

 private:
  // What the platform's part keeps: the handlers and the mask it found.
  struct Platform;
  std::unique_ptr<Platform> platform_;
  int error_ = 0;
};
