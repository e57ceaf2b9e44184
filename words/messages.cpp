#include "words/messages.h"

#include <cstring>

#include "platform/console.h"

namespace {

// Returns `text` with its control characters as \xHH.
std::string shown(std::string_view text) {
  std::string escaped;
  for (const unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      escaped += escape;
    } else {
      escaped += static_cast<char>(c);
    }
  }
  return escaped;
}

}  // namespace

std::string reason_text(const Error& error) {
  switch (error.kind) {
    case ErrorKind::NONE:
      return "";
    case ErrorKind::SYSTEM:
      return std::strerror(error.code);
    case ErrorKind::NOT_A_FILE:
      return "not a regular file";
    case ErrorKind::FILE_OF_ANOTHER:
      return "the file belongs to another user";
    case ErrorKind::LINK_OF_ANOTHER:
      return "a link that belongs to another user";
    case ErrorKind::LINK:
      return "a link, not followed";
    case ErrorKind::FOLDER_OF_ANOTHER:
      return "in a folder that belongs to another user";
    case ErrorKind::HARD_LINKED:
      return "the file has other names (hard links)";
    case ErrorKind::DEVICE:
      return "a device, not a file";
    case ErrorKind::NAME_NOT_ALLOWED:
      return "a name that Windows does not allow for a file";
  }
  return "";
}

std::string message_line(const Message& message) {
  const std::string subject = shown(message.subject);
  const std::string reason = reason_text(message.error);
  switch (message.trouble) {
    case Trouble::OUTPUT_FAILED:
      return "schet: standard output: " + reason + "\n";
    case Trouble::INPUT_FAILED:
      return "schet: standard input: " + reason + "\n";
    case Trouble::SIGNALS_FAILED:
      return "schet: signals: " + reason + "\n";
    case Trouble::JOURNAL_FAILED:
      return "schet: journal " + subject + ": " + reason + "\n";
    case Trouble::NO_JOURNAL_PLACE:
      return "schet: journal: the environment names no place to keep it; name a file with " +
             subject + "=FILE\n";
    case Trouble::LINES_SKIPPED:
      return "schet: journal " + subject + ": " + std::to_string(message.count) +
             " lines could not be read\n";
    case Trouble::ARGUMENT_REFUSED:
      return "schet: unexpected argument '" + subject + "' (see schet --help)\n";
    case Trouble::LEARNER_REFUSED:
      return "schet: '" + subject +
             "' names no learner: a name is 1 to 64 letters, digits, spaces, - and _, not "
             "beginning or ending with a space, and no device's name such as CON\n";
    case Trouble::FOLDER_SKIPPED:
      return "schet: journal " + subject + ": " + reason + ", passed over\n";
  }
  return "";
}

void say(std::FILE* stream, const Message& message) {
  write_error_text(stream, message_line(message));
}
