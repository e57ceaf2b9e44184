// The files that the program keeps from run to run: where programs keep their state on each
// platform, and how such a file is opened, read and added to safely. files.cpp holds what the
// platforms share, files_posix.cpp and files_win32.cpp what differs. Paths are UTF-8 on every
// platform. Which files are kept, and what they hold, is practice's business (practice/journal.h).
//
// A kept file is only ever a regular file (or the null device, which keeps nothing): a FIFO, a
// device or a folder in its place is refused at once rather than waited on. On POSIX a file that
// is added to, or read as the user's own, is never one that someone else could have put there:
// not a file of another user, not one with other names (hard links), not reached through a link
// of another user, and not reached through a folder of another user (the superuser's, such as
// /tmp, aside), so that a link planted in a shared folder cannot redirect the answers of a
// learner, or of root, into another file, even when it is swapped in while the file is opened. A
// file named to be read may be any user's, in any user's folders, but is never reached through a
// link of another user either.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/error.h"

// The folder where the user's programs keep their state, and the folder that must exist for
// folders to be made on the way to a file in it.
struct StateFolder {
  // "$XDG_STATE_HOME", or "$HOME/.local/state", on POSIX; "%LOCALAPPDATA%" on Windows. "" when
  // the environment names no such place.
  std::string path;
  // The folder that $XDG_STATE_HOME is in, $HOME or %LOCALAPPDATA%: no folder is made above it,
  // nor it itself.
  std::string base;
};

// Returns the folder where the user's programs keep their state.
StateFolder state_folder();

// The separator that the platform puts between a path's folders: "/", or "\" on Windows.
extern const char SEPARATOR;

// Returns the path of the file or folder `name` in the folder `folder`, with the platform's
// separator between them.
std::string path_in(std::string_view folder, std::string_view name);

// What a File is opened for.
enum class Access {
  READ,          // reading alone, a file named to be read; a file that is not there is missing()
  READ_OWN,      // reading alone, a file of the user's own, under the checks of READ_AND_ADD;
                 // never made: a file that is not there is missing()
  READ_AND_ADD,  // reading and adding to, made readable by its owner alone when it is not there
};

// A file read from its start, a block at a time, and, when opened for it, added to at its end.
// Each addition goes to the end with one write, so that programs adding to the file at once never
// tear or interleave each other's lines.
class File {
 public:
  // Opens the file at `path` for `access`. With READ_AND_ADD and `folders_below` not empty, the
  // folders that the file lacks are made too, below that folder, which must exist; they are taken
  // away again when the file cannot be opened. error() tells why it could not be, or why it was
  // refused.
  File(const std::string& path, Access access, const std::string& folders_below = "");
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  // Takes over the open file of `other`, with what it tells, and leaves `other` reading nothing
  // and adding nothing.
  File(File&& other) noexcept;
  // Closes this file, and takes over the open file of `other` as the constructor above does.
  File& operator=(File&& other) noexcept;

  // Returns what went wrong: in opening the file, or in the last read or addition.
  const Error& error() const { return error_; }

  // Returns true when the file was not there to be read, as opposed to refused or unreadable.
  bool missing() const { return missing_; }

  // Reads the file's next bytes into `buffer`, and returns how many: 0 at its end, or when the
  // read fails, as error() then tells.
  std::size_t read(std::span<char> buffer);

  // Reads the file from its start again, at the next read.
  void rewind();

  // Returns true when the file was empty when it was opened.
  bool was_empty() const { return was_empty_; }

  // Returns true when the file ended in a line feed when it was opened, or was empty.
  bool ended_in_line_feed() const { return ended_in_line_feed_; }

  // Adds `bytes` to the file's end with one write. Returns how many of them were added: fewer
  // when the disk is full or the file may grow no larger, as error() then tells.
  std::size_t add(std::string_view bytes);

 private:
  // Opens the file at `path` for `access`, its folders made as the constructor says: on POSIX on
  // the walk to the file through descriptors (files_posix.cpp), on Windows by path first
  // (files_by_path.cpp).
  void open_with_folders(const std::string& path, Access access, const std::string& folders_below);
  // Opens the file at `path` for `access`, its folders made: Windows' own.
  void open(const std::string& path, Access access);

  struct Platform;  // the open file, closed when it goes
  std::unique_ptr<Platform> platform_;
  Error error_;
  bool missing_ = false;
  bool was_empty_ = true;
  bool ended_in_line_feed_ = true;
};
