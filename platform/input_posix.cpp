// Input on POSIX: the signals that end a program, and the suspend key.
//
// The handlers of the signals that end a program only note what came. The caught signals are
// held back (blocked) from the look at those notes until the wait itself, pselect, which lets
// them in: one that comes in between ends the wait at once, so that none slips by unseen,
// whatever the input is doing (a terminal, a pipe kept open, a file, a line that never ends).
// pselect lets them in whatever mask the program was started with: a parent that blocked SIGTERM
// does not make the drill deaf to it. A signal is answered before any input that came with it,
// and input opened without waiting (O_NONBLOCK) is waited for all the same.
//
// Every handler has SA_RESTART: a write that a signal falls in, as to a terminal stopped with
// Ctrl+S or a full pipe, goes on rather than failing, so that nothing already judged is lost; the
// signal is answered at the next wait for input.
//
// The suspend key stops the drill wherever it comes, and the time that the drill is stopped is
// counted apart, so that an answer's time is the time its question was on the screen. During a
// wait, the wait ends, gives the console's colours back and stops the drill; at any other moment,
// a blocked write included, the handler stops it there and then. Either way the drill shows its
// prompt again when it goes on. SIGCONT alone, with no stop before it, changes nothing.
//
// SIGXFSZ is ignored: a write beyond the limit of a file's size then fails as a full disk does.
#include <sys/select.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "platform/clock.h"
#include "platform/input.h"

namespace {

// The signals that end a program, which the drill answers with its last report.
constexpr int ENDING_SIGNALS[] = {SIGINT, SIGQUIT, SIGHUP, SIGTERM};

// What came during a wait for input, in the order the wait answers them.
enum class Came { INPUT, ENDING_SIGNAL, SUSPEND_KEY, RESUMED, WAIT_FAILED };

// Returns `action` for a handler that takes `handler`, restarting what a signal falls in.
struct sigaction action_of(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  return action;
}

}  // namespace

struct InputReady {
  int fd;
};

struct Interrupts::Platform {
  // The notes of the handlers, which can reach nothing else; the one Interrupts that lives owns
  // them.
  static volatile std::sig_atomic_t ending_signal;  // the last ending signal, for end_program
  static volatile std::sig_atomic_t ending_untold;  // an ending signal came that no wait has told
  static volatile std::sig_atomic_t suspend_key;    // the suspend key came during a wait
  static volatile std::sig_atomic_t resumed_untold;  // the drill went on after a stop
  static volatile std::sig_atomic_t waiting;         // a wait for input is under way
  // The milliseconds that the drill was stopped, all told; lock-free, so that a handler may add
  // to it.
  static std::atomic<std::int64_t> stopped;
  static_assert(std::atomic<std::int64_t>::is_always_lock_free);
  static bool alive;  // an Interrupts owns the notes

  static void note(int number) {
    ending_signal = number;
    ending_untold = 1;
  }

  // The handler of the suspend key: during a wait it ends the wait, which stops the drill; at
  // any other moment it stops the drill itself.
  static void on_suspend_key(int) {
    if (waiting != 0) {
      suspend_key = 1;
    } else {
      stop();
      resumed_untold = 1;
    }
  }

  // Stops the program by the suspend key's default action until it goes on, and counts the time
  // it was stopped. Only what a signal handler may call.
  static void stop() {
    const int saved_errno = errno;
    const std::int64_t stopped_at = monotonic_milliseconds();
    const struct sigaction stop_action = action_of(SIG_DFL);
    struct sigaction handler {};
    sigaction(SIGTSTP, &stop_action, &handler);
    sigset_t suspend_key_only;
    sigemptyset(&suspend_key_only);
    sigaddset(&suspend_key_only, SIGTSTP);
    sigset_t before;
    sigprocmask(SIG_UNBLOCK, &suspend_key_only, &before);
    raise(SIGTSTP);  // the program stops here until it goes on
    sigprocmask(SIG_SETMASK, &before, nullptr);
    sigaction(SIGTSTP, &handler, nullptr);
    stopped += monotonic_milliseconds() - stopped_at;
    errno = saved_errno;
  }

  // A handler that was replaced, and what it was.
  struct Replaced {
    int number;
    struct sigaction old;
  };
  Replaced replaced[std::size(ENDING_SIGNALS) + 2] = {};
  std::size_t replaced_count = 0;
  sigset_t old_mask{};
  sigset_t caught{};  // the signals a wait lets in

  // Has `handler` take `number` unless it is ignored. Returns 0, or the errno of a failed call.
  int catch_signal(int number, void (*handler)(int)) {
    struct sigaction old {};
    if (sigaction(number, nullptr, &old) != 0) return errno;
    if (old.sa_handler == SIG_IGN) return 0;
    const struct sigaction action = action_of(handler);
    if (sigaction(number, &action, nullptr) != 0) return errno;
    replaced[replaced_count++] = {number, old};
    sigaddset(&caught, number);
    return 0;
  }

  // Ignores `number` from now on. Returns 0, or the errno of a failed call.
  int ignore_signal(int number) {
    struct sigaction old {};
    const struct sigaction ignore = action_of(SIG_IGN);
    if (sigaction(number, &ignore, &old) != 0) return errno;
    replaced[replaced_count++] = {number, old};
    return 0;
  }

  // Gives back every handler that was replaced, the latest first.
  void give_back() {
    while (replaced_count > 0) {
      const Replaced& handler = replaced[--replaced_count];
      sigaction(handler.number, &handler.old, nullptr);
    }
  }

  // Waits until `fd` has input to read, or a caught signal comes.
  Came wait_for(int fd) {
    sigset_t before;
    if (sigprocmask(SIG_BLOCK, &caught, &before) != 0) return Came::WAIT_FAILED;
    // The wait lets in what is caught, whatever the mask was before.
    sigset_t open = before;
    for (const int number : {SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGTSTP}) {
      if (sigismember(&caught, number) == 1) sigdelset(&open, number);
    }
    waiting = 1;
    while (ending_untold == 0 && suspend_key == 0 && resumed_untold == 0) {
      fd_set readable;
      FD_ZERO(&readable);
      FD_SET(fd, &readable);
      // A signal ends the wait with EINTR, to look at what it noted; any other failure is left
      // to the read, which will report it.
      if (pselect(fd + 1, &readable, nullptr, nullptr, nullptr, &open) >= 0 || errno != EINTR) {
        break;
      }
    }
    waiting = 0;
    // A signal that came with the input, as SIGHUP with a terminal that goes away, is let in
    // here, and is answered before the input.
    sigprocmask(SIG_SETMASK, &before, nullptr);

    if (ending_untold != 0) return Came::ENDING_SIGNAL;
    if (suspend_key != 0) return Came::SUSPEND_KEY;
    if (resumed_untold != 0) return Came::RESUMED;
    return Came::INPUT;
  }
};

volatile std::sig_atomic_t Interrupts::Platform::ending_signal = 0;
volatile std::sig_atomic_t Interrupts::Platform::ending_untold = 0;
volatile std::sig_atomic_t Interrupts::Platform::suspend_key = 0;
volatile std::sig_atomic_t Interrupts::Platform::resumed_untold = 0;
volatile std::sig_atomic_t Interrupts::Platform::waiting = 0;
std::atomic<std::int64_t> Interrupts::Platform::stopped = 0;
bool Interrupts::Platform::alive = false;

Interrupts::Interrupts() : platform_(new Platform) {
  Platform& platform = *platform_;
  if (Platform::alive) {
    error_ = EBUSY;
    return;
  }
  sigemptyset(&platform.caught);
  if (sigprocmask(SIG_BLOCK, nullptr, &platform.old_mask) != 0) {
    error_ = errno;
    return;
  }
  Platform::ending_signal = 0;
  Platform::ending_untold = 0;
  Platform::suspend_key = 0;
  Platform::resumed_untold = 0;
  Platform::waiting = 0;
  Platform::stopped = 0;
  for (const int number : ENDING_SIGNALS) {
    if (error_ == 0) error_ = platform.catch_signal(number, Platform::note);
  }
  if (error_ == 0) error_ = platform.catch_signal(SIGTSTP, Platform::on_suspend_key);
  // A write beyond the limit of a file's size (ulimit -f) fails like any other, and is told,
  // rather than ending the drill without its report.
  if (error_ == 0) error_ = platform.ignore_signal(SIGXFSZ);
  if (error_ != 0) {
    platform.give_back();
    return;
  }
  Platform::alive = true;
}

Interruption Interrupts::wait_for_input(const InputReady& ready, Console& console) {
  switch (platform_->wait_for(ready.fd)) {
    case Came::INPUT:
      return Interruption::NONE;
    case Came::ENDING_SIGNAL:
      Platform::ending_untold = 0;
      return Interruption::ENDING;
    case Came::SUSPEND_KEY:
      Platform::suspend_key = 0;
      console.give_back_colours();
      Platform::stop();
      return Interruption::RESUMED;
    case Came::RESUMED:
      Platform::resumed_untold = 0;
      return Interruption::RESUMED;
    case Came::WAIT_FAILED:
      break;
  }
  return Interruption::CANNOT_WAIT;
}

Interrupts::~Interrupts() {
  if (!Platform::alive || error_ != 0) return;
  platform_->give_back();
  sigprocmask(SIG_SETMASK, &platform_->old_mask, nullptr);
  Platform::alive = false;
}

std::int64_t Interrupts::milliseconds_stopped() const { return Platform::stopped; }

void Interrupts::end_program() {
  const int number = Platform::ending_signal;
  platform_->give_back();
  // The signal's default action, and nothing in the way of it.
  const struct sigaction default_action = action_of(SIG_DFL);
  sigaction(number, &default_action, nullptr);
  sigset_t signal;
  sigemptyset(&signal);
  sigaddset(&signal, number);
  sigprocmask(SIG_UNBLOCK, &signal, nullptr);
  raise(number);
  // A signal whose default action would not end the program: end it all the same.
  std::_Exit(128 + number);
}

struct Input::Platform {
  int fd;
};

Input::Input(std::FILE* stream, Interrupts& interrupts)
    : platform_(new Platform{fileno(stream)}),
      interrupts_(interrupts),
      terminal_(isatty(fileno(stream)) != 0) {}

Input::~Input() = default;

std::optional<LineWait> Input::fill(Console& console) {
  for (;;) {
    const Interruption interruption = interrupts_.wait_for_input(InputReady{platform_->fd}, console);
    if (const std::optional<LineWait> ended = ended_by(interruption)) return ended;
    const ssize_t count = read(platform_->fd, buffer_, sizeof buffer_);
    // Input opened without waiting may have nothing after all: wait again.
    if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (count < 0) return LineWait{WaitEnd::READ_FAILED, {}, errno};
    next_ = 0;
    end_ = static_cast<std::size_t>(count);
    if (count == 0) return LineWait{WaitEnd::END_OF_INPUT};
    return std::nullopt;
  }
}

// A terminal has no window that closes with the program: the next line is all there is.
LineWait Input::wait_for_enter(Console& console) { return next_line(console); }

void wait_for_enter_at_console() {}
