// Kept files on POSIX: under $XDG_STATE_HOME, as the XDG Base Directory rules have state kept,
// and each addition one write to a descriptor opened with O_APPEND, which puts it at the end
// whole, whoever else adds to the file at the same time.
//
// A file to add to is opened through its folder's descriptor, so that what was checked is what
// is written: the folder must be the user's own or the superuser's; a link in the file's place
// must be the user's own; and the file, once open, must be a regular file of the user's own. A
// file that is made is made through no link at all (O_NOFOLLOW), readable by its owner alone.
// Nothing is ever opened so that it could wait: a FIFO in a file's place is refused, not waited
// on.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/files_posix.h"
#include "platform/files_shared.h"

namespace {

// Returns `text` without the slashes at its end.
std::string_view without_trailing_slashes(std::string_view text) {
  while (!text.empty() && text.back() == '/') text.remove_suffix(1);
  return text;
}

// Returns true when `status` is the null device's, which takes what is written and keeps nothing.
bool is_null_device(const struct stat& status) {
  struct stat null {};
  return S_ISCHR(status.st_mode) && stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode) &&
         status.st_rdev == null.st_rdev;
}

// Returns nothing wrong when `status` is a regular file or the null device, else why not.
Error kind_problem(const struct stat& status) {
  if (S_ISREG(status.st_mode) || is_null_device(status)) return {};
  return S_ISDIR(status.st_mode) ? system_error(EISDIR) : Error{ErrorKind::NOT_A_FILE};
}

// Returns true when `uid` is this program's user, or the superuser, whom every user trusts.
bool trusted(uid_t uid) { return uid == geteuid() || uid == 0; }

// Returns nothing wrong when no folder on the way to `folder` is a link that belongs to another
// user, the superuser aside; else why not.
Error links_problem(const std::string& folder) {
  // Each folder on the way, from the top: "/home", "/home/anna", ...
  for (std::size_t end = 1; end <= folder.size(); ++end) {
    if (end < folder.size() && folder[end] != '/') continue;
    const std::string at = folder.substr(0, end);
    struct stat status {};
    if (lstat(at.c_str(), &status) != 0) return {};  // the open that follows tells why
    if (S_ISLNK(status.st_mode) && !trusted(status.st_uid)) return {ErrorKind::LINK_OF_ANOTHER};
  }
  return {};
}

// Turns off O_NONBLOCK on `fd`, which was opened with it so that nothing could wait.
void wait_again(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK); }

// Opens the file at `path` for adding to, and for reading, as the top of this file says;
// returns the descriptor, or -1 with the reason in `error`.
int open_for_adding(const std::string& path, Error& error) {
  const std::string_view parent = folder_of(path);
  const std::string folder = parent.empty() ? "." : std::string(parent);
  const std::size_t slash = path.rfind('/');
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  if (error = links_problem(folder); error) return -1;
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) {
    error = system_error(errno);
    return -1;
  }
  struct stat status {};
  int fd = -1;
  if (fstat(dir, &status) != 0) {
    error = system_error(errno);
  } else if (!trusted(status.st_uid)) {
    error = {ErrorKind::FOLDER_OF_ANOTHER};
  } else if (name.empty() || name == "." || name == "..") {
    error = system_error(EISDIR);
  } else if (fstatat(dir, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
             S_ISLNK(status.st_mode)) {
    // A link of the user's own is followed, and makes its file when it leads nowhere yet; one of
    // anybody else is not.
    if (status.st_uid != geteuid()) {
      error = {ErrorKind::LINK_OF_ANOTHER};
    } else {
      fd = openat(dir, name.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0600);
    }
  } else {
    fd = openat(dir, name.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                0600);
  }
  if (fd < 0 && !error) {
    error = errno == ENXIO ? Error{ErrorKind::NOT_A_FILE} : system_error(errno);
  }
  close(dir);
  if (fd < 0) return -1;

  // What was opened is what is checked: a regular file of the user's own, or the null device.
  if (fstat(fd, &status) != 0) {
    error = system_error(errno);
  } else if (error = kind_problem(status); !error && S_ISREG(status.st_mode) &&
                                           status.st_uid != geteuid()) {
    error = {ErrorKind::FILE_OF_ANOTHER};
  }
  if (error) {
    close(fd);
    return -1;
  }
  wait_again(fd);
  return fd;
}

// Opens the file at `path` for reading alone: any regular file, or the null device. Returns the
// descriptor, or -1 with the reason in `error`, and `missing` set when nothing is there.
int open_for_reading(const std::string& path, Error& error, bool& missing) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    missing = errno == ENOENT;
    error = system_error(errno);
    return -1;
  }
  struct stat status {};
  error = fstat(fd, &status) != 0 ? system_error(errno) : kind_problem(status);
  if (error) {
    close(fd);
    return -1;
  }
  wait_again(fd);
  return fd;
}

}  // namespace

StateFolder state_folder_from(const char* xdg_state_home, const char* home) {
  if (xdg_state_home != nullptr && xdg_state_home[0] == '/') {
    const std::string base(without_trailing_slashes(xdg_state_home));
    return {base.empty() ? "/" : base, base.empty() ? "/" : base};
  }
  if (home != nullptr && home[0] != '\0') {
    const std::string base(without_trailing_slashes(home));
    return {base + "/.local/state", base.empty() ? "/" : base};
  }
  return {};
}

StateFolder state_folder() {
  return state_folder_from(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

const char SEPARATOR = '/';

bool is_separator(char c) { return c == '/'; }

int folder_status(const std::string& folder) {
  struct stat status {};
  if (stat(folder.c_str(), &status) != 0) return errno;
  return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
}

Error folder_problem(const std::string& folder) {
  struct stat status {};
  if (stat(folder.c_str(), &status) != 0) return system_error(errno);
  if (!S_ISDIR(status.st_mode)) return system_error(ENOTDIR);
  if (!trusted(status.st_uid)) return {ErrorKind::FOLDER_OF_ANOTHER};
  return links_problem(folder);
}

int make_folder(const std::string& folder) {
  return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST ? 0 : errno;
}

void remove_folder(const std::string& folder) { rmdir(folder.c_str()); }

struct File::Platform {
  int fd = -1;
};

File::File(const std::string& path, Access access, const std::string& folders_below) {
  open_with_folders(path, access, folders_below);
}

void File::open(const std::string& path, Access access) {
  const bool adding = access == Access::READ_AND_ADD;
  const int fd = adding ? open_for_adding(path, error_) : open_for_reading(path, error_, missing_);
  if (fd < 0) return;
  platform_.reset(new Platform{fd});
  if (!adding) return;
  struct stat status {};
  fstat(fd, &status);
  was_empty_ = status.st_size == 0;
  // The last byte, read at its place: the reads from the start are not moved by it.
  char last = '\n';
  if (!was_empty_ && pread(fd, &last, 1, status.st_size - 1) != 1) last = '\n';
  ended_in_line_feed_ = last == '\n';
}

File::~File() {
  if (platform_) close(platform_->fd);
}

std::size_t File::read(std::span<char> buffer) {
  if (!platform_) return 0;
  for (;;) {
    const ssize_t count = ::read(platform_->fd, buffer.data(), buffer.size());
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno == EINTR) continue;
    error_ = system_error(errno);
    return 0;
  }
}

void File::rewind() {
  if (platform_ && lseek(platform_->fd, 0, SEEK_SET) < 0) error_ = system_error(errno);
}

std::size_t File::add(std::string_view bytes) {
  if (!platform_) return 0;
  const ssize_t written = write(platform_->fd, bytes.data(), bytes.size());
  if (written == static_cast<ssize_t>(bytes.size())) return bytes.size();
  if (written < 0) {
    error_ = system_error(errno);
    return 0;
  }
  // A write stops short at the limit of a file's size, or on a full disk; either tells its cause
  // only at a next write, which could put the rest after another program's line.
  struct rlimit limit {};
  struct stat status {};
  const bool at_limit = getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
                        fstat(platform_->fd, &status) == 0 &&
                        static_cast<rlim_t>(status.st_size) >= limit.rlim_cur;
  error_ = system_error(at_limit ? EFBIG : ENOSPC);
  return static_cast<std::size_t>(written);
}
