// The terminfo entry of a terminal, asked for its colours. In a file of its own, as term.h defines
// a macro for each of the entry's hundreds of capabilities (lines, columns, tab, ...).
#include <curses.h>
#include <term.h>

#include "console/console_posix.h"

int terminfo_colours(int fd) {
  int error = 0;
  if (setupterm(nullptr, fd, &error) != OK) return -1;
  const int colours = tigetnum("colors");
  del_curterm(cur_term);
  return colours;
}
