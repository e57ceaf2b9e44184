#include "words/messages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

TEST(MessageLine, SaysEachTroubleOnOneLineWithItsSubjectAndReason) {
  const std::string no_entry = std::strerror(ENOENT);
  struct Case {
    Message message;
    std::string line;
  };
  const Case cases[] = {
      {{Trouble::OUTPUT_FAILED, {}, system_error(ENOSPC)},
       "schet: standard output: " + std::string(std::strerror(ENOSPC)) + "\n"},
      {{Trouble::INPUT_FAILED, {}, system_error(EIO)},
       "schet: standard input: " + std::string(std::strerror(EIO)) + "\n"},
      {{Trouble::SIGNALS_FAILED, {}, system_error(EBUSY)},
       "schet: signals: " + std::string(std::strerror(EBUSY)) + "\n"},
      {{Trouble::JOURNAL_FAILED, "/nope.tsv", system_error(ENOENT)},
       "schet: journal /nope.tsv: " + no_entry + "\n"},
      {{Trouble::JOURNAL_FAILED, "j.tsv", {ErrorKind::NOT_A_FILE}},
       "schet: journal j.tsv: not a regular file\n"},
      {{Trouble::JOURNAL_FAILED, "j.tsv", {ErrorKind::FILE_OF_ANOTHER}},
       "schet: journal j.tsv: the file belongs to another user\n"},
      {{Trouble::JOURNAL_FAILED, "j.tsv", {ErrorKind::LINK_OF_ANOTHER}},
       "schet: journal j.tsv: a link that belongs to another user\n"},
      {{Trouble::JOURNAL_FAILED, "class/e.tsv", {ErrorKind::LINK}},
       "schet: journal class/e.tsv: a link, not followed\n"},
      {{Trouble::JOURNAL_FAILED, "j.tsv", {ErrorKind::FOLDER_OF_ANOTHER}},
       "schet: journal j.tsv: in a folder that belongs to another user\n"},
      {{Trouble::JOURNAL_FAILED, "j.tsv", {ErrorKind::HARD_LINKED}},
       "schet: journal j.tsv: the file has other names (hard links)\n"},
      {{Trouble::JOURNAL_FAILED, "CON.tsv", {ErrorKind::DEVICE}},
       "schet: journal CON.tsv: a device, not a file\n"},
      {{Trouble::JOURNAL_FAILED, "q?.tsv", {ErrorKind::NAME_NOT_ALLOWED}},
       "schet: journal q?.tsv: a name that Windows does not allow for a file\n"},
      {{Trouble::NO_JOURNAL_PLACE, "--progress"},
       "schet: journal: the environment names no place to keep it; name a file with "
       "--progress=FILE\n"},
      {{Trouble::LINES_SKIPPED, "j.tsv", {}, 3},
       "schet: journal j.tsv: 3 lines could not be read\n"},
      {{Trouble::ARGUMENT_REFUSED, "--hepl"},
       "schet: unexpected argument '--hepl' (see schet --help)\n"},
      {{Trouble::LEARNER_REFUSED, "--learner=../Маша"},
       "schet: '--learner=../Маша' names no learner: a name is 1 to 64 letters, digits, spaces, - "
       "and _, not beginning or ending with a space, and no device's name such as CON\n"},
      {{Trouble::FOLDER_SKIPPED, "class/Петя.tsv", {ErrorKind::NOT_A_FILE}},
       "schet: journal class/Петя.tsv: not a regular file, passed over\n"},
      // A path or an argument that would break the line shows its control characters as \xHH.
      {{Trouble::ARGUMENT_REFUSED, "a\nb\x1b\x7f"},
       "schet: unexpected argument 'a\\x0Ab\\x1B\\x7F' (see schet --help)\n"},
      {{Trouble::JOURNAL_FAILED, "a\tb\xd0\xb6.tsv", system_error(ENOENT)},
       "schet: journal a\\x09b\xd0\xb6.tsv: " + no_entry + "\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(message_line(c.message), c.line);
  }
}

}  // namespace
