// Input on POSIX: the signals that end a program, the suspend key and going on after a stop.
//
// The signal handlers only note what came. The caught signals are held back (blocked) from the
// look at those notes until the wait itself, pselect, which lets them in: one that comes in
// between ends the wait at once, so that none slips by unseen, whatever the input is doing (a
// terminal, a pipe kept open, a file, a line that never ends). A signal is answered before any
// input that came with it, and input opened without waiting (O_NONBLOCK) is waited for all the
// same.
//
// Every handler has SA_RESTART: a write that a signal falls in, as to a terminal stopped with
// Ctrl+S or a full pipe, goes on rather than failing, so that nothing already judged is lost; the
// signal is answered at the next wait for input.
//
// The suspend key is caught only during the wait, where the console's colours can be given back
// before the drill stops. At any other moment, a blocked write included, it stops the drill at
// once, by its default action; the drill then shows its prompt again when it goes on.
#include <sys/select.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "console/input.h"

namespace {

// The notes of the signal handlers. A handler can reach nothing else, so these are the only
// state of input outside an Input.
volatile std::sig_atomic_t ending_signal = 0;  // the number of the last SIGINT, SIGQUIT, SIGHUP or
                                               // SIGTERM that came, for end_by_interruption
volatile std::sig_atomic_t ending_untold = 0;  // an ending signal came that no wait has told yet
volatile std::sig_atomic_t suspend_key = 0;    // SIGTSTP came during a wait
volatile std::sig_atomic_t continued = 0;      // SIGCONT came

constexpr int ENDING_SIGNALS[] = {SIGINT, SIGQUIT, SIGHUP, SIGTERM};

void note_signal(int number) {
  if (number == SIGTSTP) {
    suspend_key = 1;
  } else if (number == SIGCONT) {
    continued = 1;
  } else {
    ending_signal = number;
    ending_untold = 1;
  }
}

// Returns true when `number` was ignored when the program started, as by nohup.
bool is_ignored(int number) {
  struct sigaction old {};
  sigaction(number, nullptr, &old);
  return old.sa_handler == SIG_IGN;
}

void set_action(int number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(number, &action, nullptr);
}

// What came during a wait for input, in the order the wait answers them.
enum class Came { INPUT, ENDING_SIGNAL, SUSPEND_KEY, CONTINUED };

// Waits until `fd` has input to read, or a signal comes. With `catch_suspend_key`, the suspend
// key is noted during the wait rather than stopping the program.
Came wait_for(int fd, bool catch_suspend_key) {
  sigset_t caught;
  sigset_t before;
  sigemptyset(&caught);
  for (const int number : ENDING_SIGNALS) sigaddset(&caught, number);
  sigaddset(&caught, SIGTSTP);
  sigaddset(&caught, SIGCONT);
  sigprocmask(SIG_BLOCK, &caught, &before);
  if (catch_suspend_key) set_action(SIGTSTP, note_signal);

  while (ending_untold == 0 && suspend_key == 0 && continued == 0) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(fd, &readable);
    // A signal ends the wait with EINTR, to look at what it noted; any other failure is left to
    // the read, which will report it.
    if (pselect(fd + 1, &readable, nullptr, nullptr, nullptr, &before) >= 0 || errno != EINTR) {
      break;
    }
  }
  // A signal that came with the input, as SIGHUP with a terminal that goes away, is let in here,
  // and is answered before the input.
  sigprocmask(SIG_SETMASK, &before, nullptr);
  if (catch_suspend_key) set_action(SIGTSTP, SIG_DFL);

  if (ending_untold != 0) return Came::ENDING_SIGNAL;
  if (suspend_key != 0) return Came::SUSPEND_KEY;
  if (continued != 0) return Came::CONTINUED;
  return Came::INPUT;
}

}  // namespace

struct Input::Platform {
  int fd;
  bool catch_suspend_key;  // the suspend key was not ignored when the program started
};

Input::Input(std::FILE* stream)
    : platform_(new Platform{fileno(stream), !is_ignored(SIGTSTP)}),
      terminal_(isatty(fileno(stream)) != 0) {}

Input::~Input() = default;

Input::Fill Input::fill(Console& console) {
  for (;;) {
    switch (wait_for(platform_->fd, platform_->catch_suspend_key)) {
      case Came::INPUT:
        break;
      case Came::ENDING_SIGNAL:
        ending_untold = 0;
        return Fill::INTERRUPTED;
      case Came::SUSPEND_KEY:
        suspend_key = 0;
        console.set_colour(Colour::OWN);
        console.flush();
        raise(SIGTSTP);  // by its default action now: the program stops here until it goes on
        continued = 0;
        return Fill::RESUMED;
      case Came::CONTINUED:
        continued = 0;
        return Fill::RESUMED;
    }
    const ssize_t count = read(platform_->fd, buffer_, sizeof buffer_);
    // Input opened without waiting may have nothing after all: wait again.
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (count < 0) {
      error_ = errno;
      return Fill::FAILED;
    }
    next_ = 0;
    end_ = static_cast<std::size_t>(count);
    return count == 0 ? Fill::END_OF_INPUT : Fill::BYTES;
  }
}

void catch_interrupts() {
  for (const int number : ENDING_SIGNALS) {
    if (!is_ignored(number)) set_action(number, note_signal);
  }
  if (!is_ignored(SIGCONT)) set_action(SIGCONT, note_signal);
}

void end_by_interruption() {
  const int number = ending_signal;
  set_action(number, SIG_DFL);
  sigset_t signal;
  sigemptyset(&signal);
  sigaddset(&signal, number);
  sigprocmask(SIG_UNBLOCK, &signal, nullptr);
  raise(number);
  // A signal whose default action would not end the program: end it all the same.
  std::_Exit(128 + number);
}
