// What went wrong with a file or a stream: a kind, and the system's own code where the system
// told it. The words for it are chosen in one place above the platform (words/messages.h).
#pragma once

// The kinds of failure.
enum class ErrorKind {
  NONE,               // nothing went wrong
  SYSTEM,             // the system refused, with its code
  NOT_A_FILE,         // a FIFO, a device or a socket where a regular file was wanted
  FILE_OF_ANOTHER,    // the file belongs to another user
  LINK_OF_ANOTHER,    // a link on the way belongs to another user
  LINK,               // a link, whoever's, where a file of a folder is read: not followed there
  FOLDER_OF_ANOTHER,  // the file is in a folder that belongs to another user
  HARD_LINKED,        // the file has more than one name (a hard link), which another could have made
  DEVICE,             // a name of a device (CON, NUL's kin on Windows) where a file was wanted
  NAME_NOT_ALLOWED,   // a name that the system does not allow for a file (Windows: "q?.tsv")
};

struct Error {
  ErrorKind kind = ErrorKind::NONE;
  int code = 0;  // with SYSTEM, the errno (on Windows, the errno that stands for its error)

  // Returns true when something went wrong.
  explicit operator bool() const { return kind != ErrorKind::NONE; }
};

// Returns the failure that the system's `code` tells.
inline Error system_error(int code) { return {ErrorKind::SYSTEM, code}; }
