// Runs a command once with the bytes of a file on its standard input, through a pipe, and its
// standard output going to /dev/null; prints the wall time in nanoseconds, the command's peak
// resident memory in kilobytes, and the processor's time it took, user and system, in nanoseconds.
//
// The peak memory that the kernel reports for a process includes the memory image it was forked
// from, so a command started from a large interpreter seems as large as the interpreter. This
// program is small and linked statically, so that its own image stays below what any command
// measured with it needs.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

long long now_ns() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000000000LL + t.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s INPUT-FILE COMMAND [ARGUMENT...]\n", argv[0]);
    return 2;
  }
  std::FILE* file = std::fopen(argv[1], "rb");
  if (file == nullptr) {
    std::perror(argv[1]);
    return 2;
  }
  std::vector<char> input;
  char chunk[65536];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
    input.insert(input.end(), chunk, chunk + got);
  }
  std::fclose(file);

  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return 2;
  const long long start = now_ns();
  const pid_t child = fork();
  if (child == 0) {
    const int null_output = open("/dev/null", O_WRONLY);
    dup2(pipe_ends[0], STDIN_FILENO);
    dup2(null_output, STDOUT_FILENO);
    close(pipe_ends[0]);
    close(pipe_ends[1]);
    execv(argv[2], argv + 2);
    _exit(127);
  }
  close(pipe_ends[0]);
  for (std::size_t written = 0; written < input.size();) {
    const ssize_t n = write(pipe_ends[1], input.data() + written, input.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // the command stopped reading
    written += static_cast<std::size_t>(n);
  }
  close(pipe_ends[1]);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const long long elapsed = now_ns() - start;
  const long long cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000000LL +
                        (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1000LL;
  std::printf("%lld %ld %lld\n", elapsed, usage.ru_maxrss, cpu);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
