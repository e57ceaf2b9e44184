// Reading the learner's input a character at a time.
#pragma once

#include <cstdio>

// Returns the next character of `in`, or EOF. The drill has a single thread, so on POSIX the C
// library's per-call stream lock is skipped: it costs several times the reading itself.
inline int read_console_char(std::FILE* in) {
#ifdef _WIN32
  return std::getc(in);
#else
  return getc_unlocked(in);
#endif
}
