// The files that the program keeps from run to run: where programs keep their state on each
// platform, and how such a file is opened, read and added to safely; and the folders of such
// files that it reads, a class's journals. files.cpp holds what the platforms share,
// files_posix.cpp and files_win32.cpp what differs. Paths are UTF-8 on every platform. Which files
// are kept, and what they hold, is practice's business (practice/journal.h).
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
#include <vector>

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

  // Makes a File of `platform`, a file already opened to be read; or, when that is null, one
  // that could not be opened for `error`, missing when that says that nothing was there. A
  // FolderReader hands over the files of its folder so.
  File(std::unique_ptr<Platform> platform, const Error& error);
  friend class FolderReader;

  std::unique_ptr<Platform> platform_;
  Error error_;
  bool missing_ = false;
  bool was_empty_ = true;
  bool ended_in_line_feed_ = true;
};

// Returns true when `path` names a folder, or a link that leads to one, as the system tells at
// this moment: how a folder of journals is told from one journal before either is read. It only
// chooses; what is then read is checked as it is opened (another user's link to a folder is
// refused by FolderReader, say).
bool is_folder(const std::string& path);

// A folder of files read one after another, as a class's folder of journals is. The folder is
// reached as a file named to be read is (Access::READ: any user's, in any user's folders, never
// through another user's link), and each of its files is opened through it, to be read alone:
// nothing in the folder is written, locked or made. On POSIX the folder is held open by its
// descriptor and its files opened through that, so that no path is looked up again; on Windows
// each is opened by its path in the folder.
class FolderReader {
 public:
  // Opens the folder at `path` and lists its entries whose names end in `suffix`. error() tells
  // why the folder could not be opened or listed.
  FolderReader(const std::string& path, std::string_view suffix);
  ~FolderReader();
  FolderReader(const FolderReader&) = delete;
  FolderReader& operator=(const FolderReader&) = delete;

  // Returns why the folder could not be read: SYSTEM with ENOENT when it is not there, with
  // ENOTDIR when it is no folder; nothing wrong when it was listed.
  const Error& error() const { return error_; }

  // Returns the names of the entries listed, in the byte order of their UTF-8 names: those that
  // end in the suffix and are longer than it, whatever they are (links and folders too), but for
  // those that begin with ".", which are hidden.
  const std::vector<std::string>& names() const { return names_; }

  // Opens the folder's entry `name` to be read. A link in its place, whoever's, is refused as
  // LINK, a folder as SYSTEM with EISDIR, and anything else that is not a regular file (a FIFO,
  // at once, never waited on; a device, told as DEVICE by its name on Windows) as NOT_A_FILE. A
  // name that is no single entry's ("", ".", "..", or one with a separator) is not there:
  // SYSTEM with ENOENT.
  File open(const std::string& name) const;

 private:
  struct Platform;  // the open folder
  std::unique_ptr<Platform> platform_;
  std::vector<std::string> names_;
  Error error_;
};
