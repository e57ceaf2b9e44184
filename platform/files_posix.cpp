// Kept files on POSIX: under $XDG_STATE_HOME, as the XDG Base Directory rules have state kept,
// and each addition one write to a descriptor opened with O_APPEND, which puts it at the end
// whole, whoever else adds to the file at the same time.
//
// A kept file may lie in a folder that others can write, as /tmp, where another user can plant a
// link, or swap one in for a folder or a link while the drill opens its file. So the file is
// reached one name at a time, each name opened through the descriptor of the folder before it
// with O_NOFOLLOW and judged by fstat on the descriptor that the walk then goes on with: what is
// checked is what is used, and no name is looked up again to be used after it was checked. A link
// is opened as itself (O_PATH), its owner checked and its text read through that descriptor, and
// the text walked in the same way, at most MOST_LINKS links in all. ".." is opened like any other
// name, so that it leads where the system's own lookup would, and what it leads to is judged like
// any other folder.
//
// Whom the walk trusts. A file added to, or read as the user's own (READ_AND_ADD, READ_OWN): every
// folder on the way the user's own or the superuser's (as /tmp); every link on the way the user's
// or the superuser's, but a link in the file's place the user's own alone, which is followed and
// makes its file when it leads nowhere yet; and the file a regular file of the user's own with no
// other name (a hard link that another user made in a shared folder is as good as a planted link),
// or the null device. A file named to be read (READ) may be any user's, in any user's folders, as
// a teacher reads the learners' journals, but is still never reached through a link of another
// user. The last name is opened with O_NONBLOCK, so that a FIFO in its place never holds the drill
// up before it is refused.
//
// A folder of files to read (FolderReader) is walked to as a file named to be read is, its last
// name judged as any folder on the way, and opened again as "." through the walk's own descriptor
// of it, to be listed. Its files are opened through that descriptor with O_NOFOLLOW and
// O_NONBLOCK and judged by fstat on what was opened: a link in a file's place is refused, whoever
// it belongs to, since a learner's link in a class's folder could lead to another learner's or the
// teacher's files.
//
// The folders on the way to the default place that are missing are made below its base (mkdirat
// through the descriptor of the folder they are made in, mode 0700), opened again as any other
// folder, and taken away again when the file then cannot be opened.
//
// Known limits. Without O_PATH and readlinkat of an empty name (macOS, the BSDs), a link cannot be
// opened as itself: a name that does not open as a folder is looked at with fstatat, and a link
// read with readlinkat, by its name, so that another user who can rename entries in the folder
// could swap one link of the user's for one of theirs between the two; and a folder is opened to
// be read, so that one which may only be passed through (mode 0711) cannot be. The folders above
// the working folder, for a relative path, are not walked, as the system's own lookup does not
// walk them either.
#include "platform/files_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/files_shared.h"

namespace {

// The most links that one walk goes through, as Linux's own lookup (MAXSYMLINKS): beyond them a
// path is refused with ELOOP, as a loop of links would be.
constexpr int MOST_LINKS = 40;

// The flags that open a folder on the walk: O_PATH on Linux, which needs no right to read it, only
// to pass through it, as the system's own lookup.
#ifdef __linux__
constexpr int FOLDER_FLAGS = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int FOLDER_FLAGS = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// A descriptor, closed when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }

  // Returns the descriptor, -1 when there is none.
  int get() const { return fd_; }
  // Returns the descriptor, which is no longer closed when this goes.
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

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

// Returns true when `error`, from an open with O_NOFOLLOW, says that the name is a link: ELOOP on
// Linux and macOS, EMLINK on FreeBSD, EFTYPE on NetBSD.
bool is_link_refused(int error) {
#ifdef EFTYPE
  if (error == EFTYPE) return true;
#endif
  return error == ELOOP || error == EMLINK;
}

// What a name in a folder was found to be: the descriptor that it was opened with, and what fstat
// told of that descriptor; or the errno of the failure.
struct Found {
  Descriptor fd;
  struct stat status {};
  int error = 0;
};

// Opens the name `name` in the folder `folder` as whatever it is, a link as itself; see the top of
// this file for where a link cannot be.
Found find(int folder, const std::string& name) {
  Found found;
#ifdef __linux__
  found.fd = Descriptor(openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (found.fd.get() < 0 || fstat(found.fd.get(), &found.status) != 0) found.error = errno;
#else
  found.fd = Descriptor(openat(folder, name.c_str(), FOLDER_FLAGS | O_NOFOLLOW));
  if (found.fd.get() >= 0) {
    if (fstat(found.fd.get(), &found.status) != 0) found.error = errno;
  } else if (const int error = errno; error != ENOTDIR && !is_link_refused(error)) {
    found.error = error;
  } else if (fstatat(folder, name.c_str(), &found.status, AT_SYMLINK_NOFOLLOW) != 0) {
    found.error = errno;
  } else if (S_ISDIR(found.status.st_mode)) {
    found.error = error;  // a folder swapped in meanwhile: judged by no descriptor
  }
#endif
  return found;
}

// Returns the text of the link `link`, found as the name `name` in `folder`, or "" with the
// errno in `error`.
std::string link_text([[maybe_unused]] int folder, [[maybe_unused]] const std::string& name,
                      [[maybe_unused]] const Found& link, int& error) {
  std::string text(PATH_MAX, '\0');
#ifdef __linux__
  const ssize_t length = readlinkat(link.fd.get(), "", text.data(), text.size());
#else
  const ssize_t length = readlinkat(folder, name.c_str(), text.data(), text.size());
#endif
  if (length < 0 || static_cast<std::size_t>(length) >= text.size() || length == 0) {
    error = length < 0 ? errno : length == 0 ? ENOENT : ENAMETOOLONG;
    return "";
  }
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// A name on the way to the file, and whether it may be made as a folder when it is missing.
struct Name {
  std::string text;
  bool may_make = false;
};

// Returns the names between the slashes of `path`, the empty ones and "." left out but for the
// last, the file's, which is kept whatever it is.
std::vector<std::string> names_of(std::string_view path) {
  std::vector<std::string> names;
  for (;;) {
    const std::size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    if (slash == std::string_view::npos) {
      names.emplace_back(name);
      return names;
    }
    if (!name.empty() && name != ".") names.emplace_back(name);
    path.remove_prefix(slash + 1);
  }
}

// Puts the names of `path` on `next`, a stack whose top is the name walked next, each made as a
// folder when it is missing after the names of `base` (none when `base` is empty or does not
// begin `path`); the file's name is never made as a folder.
void push_names(std::string_view path, std::string_view base, std::vector<Name>& next) {
  const std::vector<std::string> names = names_of(path);
  std::size_t made_from = names.size();
  if (!base.empty() && (base[0] == '/') == (path[0] == '/')) {
    std::vector<std::string> base_names = names_of(base);
    // The base's last name is a folder's, not a file's.
    if (base_names.back().empty() || base_names.back() == ".") base_names.pop_back();
    if (base_names.size() < names.size() &&
        std::equal(base_names.begin(), base_names.end(), names.begin())) {
      made_from = base_names.size();
    }
  }
  for (std::size_t at = names.size(); at-- > 0;) {
    next.push_back({names[at], at >= made_from && at + 1 < names.size() && names[at] != ".."});
  }
}

// A folder made on the walk: the folder that it was made in, and its name there.
struct MadeFolder {
  Descriptor parent;
  std::string name;
};

// Takes away the folders `made`, the innermost first, where they are still empty.
void remove_folders(std::vector<MadeFolder>& made) {
  for (auto folder = made.rbegin(); folder != made.rend(); ++folder) {
    unlinkat(folder->parent.get(), folder->name.c_str(), AT_REMOVEDIR);
  }
  made.clear();
}

// A walk to a kept file, as the top of this file tells.
class Walk {
 public:
  Walk(Access access, Error& error, bool& missing)
      : access_(access), error_(error), missing_(missing) {}

  // Opens the file at `path`, making the folders on the way that are missing below `base` when
  // that is not empty. Returns the descriptor, or -1 with the reason in the error and the folders
  // made taken away again.
  int open(const std::string& path, const std::string& base) {
    if (!walk(path, access_ == Access::READ_AND_ADD ? base : "", true)) return failed();
    made_.clear();  // the folders made stay, with the file in them
    return file_.release();
  }

  // Walks to the folder at `path`, its last name judged as every folder on the way is, and
  // returns a descriptor of it opened to be listed, or -1 with the reason in the error. Nothing
  // is made.
  int open_folder(const std::string& path) {
    if (!walk(path, "", false)) return failed();
    // "." opens the folder that the walk reached itself, whatever has become of its name since.
    Descriptor folder(openat(folder_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) return failed(system_error(errno));
    return folder.release();
  }

 private:
  // Walks the names of `path`, making the folders that are missing below `base` when that is
  // not empty: to the file, opened, when `to_file`, else into the folder that its last name is.
  // Returns false when the walk cannot go on.
  bool walk(const std::string& path, const std::string& base, bool to_file) {
    if (path.empty()) {
      error_ = system_error(ENOENT);
      return false;
    }
    if (!start(path[0] == '/')) return false;
    push_names(path, base, next_);
    while (!next_.empty()) {
      Name name = std::move(next_.back());
      next_.pop_back();
      const bool stepped = to_file && next_.empty() ? open_file(name.text) : step(name);
      if (!stepped) return false;
      if (file_.get() >= 0) return true;
    }
    return !to_file;
  }

  // Returns true when the walk's folders must be the user's own or the superuser's.
  bool own() const { return access_ != Access::READ; }

  // Returns -1, the walk failed: with `error` when it tells something, and the folders made
  // taken away.
  int failed(Error error = {}) {
    if (error) error_ = error;
    if (!error_) error_ = system_error(ENOENT);
    remove_folders(made_);
    return -1;
  }

  // Returns false with the errno `code` as the reason.
  bool refused(int code) {
    if (code == ENOENT && access_ != Access::READ_AND_ADD) missing_ = true;
    error_ = system_error(code);
    return false;
  }

  // Returns false with `kind` as the reason.
  bool refused(ErrorKind kind) {
    error_ = {kind};
    return false;
  }

  // Goes on from the folder `folder`, whose status fstat told as `status`, when it may be walked
  // through; returns false when it may not.
  bool enter(Descriptor folder, const struct stat& status) {
    if (!S_ISDIR(status.st_mode)) return refused(ENOTDIR);
    if (own() && !trusted(status.st_uid)) return refused(ErrorKind::FOLDER_OF_ANOTHER);
    folder_ = std::move(folder);
    return true;
  }

  // Starts the walk at the root, or at the working folder.
  bool start(bool at_root) {
    Descriptor folder(::open(at_root ? "/" : ".", FOLDER_FLAGS));
    struct stat status {};
    if (folder.get() < 0 || fstat(folder.get(), &status) != 0) return refused(errno);
    return enter(std::move(folder), status);
  }

  // Follows the link `link`, found as `name` in the walk's folder: its text is walked next, from
  // the root when it begins with "/". Returns false when it may not be followed.
  bool follow(const Found& link, const std::string& name) {
    if (++links_ > MOST_LINKS) return refused(ELOOP);
    int error = 0;
    const std::string text = link_text(folder_.get(), name, link, error);
    if (text.empty()) return refused(error);
    push_names(text, "", next_);
    return text[0] != '/' || start(true);
  }

  // Walks to the folder `name`, making it when it is missing and may be made. Returns false when
  // the walk cannot go on.
  bool step(const Name& name) {
    // A link's text may have these where a path may not.
    if (name.text.empty() || name.text == ".") return true;
    Found found = find(folder_.get(), name.text);
    if (found.error == ENOENT && name.may_make) {
      if (mkdirat(folder_.get(), name.text.c_str(), 0700) == 0) {
        Descriptor parent(dup(folder_.get()));
        if (parent.get() < 0) {
          const int error = errno;
          unlinkat(folder_.get(), name.text.c_str(), AT_REMOVEDIR);
          return refused(error);
        }
        made_.push_back({std::move(parent), name.text});
      } else if (errno != EEXIST) {
        return refused(errno);
      }
      // What is there now is judged like any other folder.
      found = find(folder_.get(), name.text);
    }
    if (found.error) return refused(found.error);
    if (S_ISLNK(found.status.st_mode)) {
      if (!trusted(found.status.st_uid)) return refused(ErrorKind::LINK_OF_ANOTHER);
      return follow(found, name.text);
    }
    return enter(std::move(found.fd), found.status);
  }

  // Opens the file `name` in the walk's folder, or follows the link in its place. Returns false
  // when the walk cannot go on.
  bool open_file(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return refused(EISDIR);
    const int flags = access_ == Access::READ_AND_ADD ? O_RDWR | O_APPEND | O_CREAT : O_RDONLY;
    Descriptor file(openat(folder_.get(), name.c_str(),
                           flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600));
    if (file.get() < 0) {
      const int error = errno;
      if (error == ENXIO) return refused(ErrorKind::NOT_A_FILE);
      if (error == ENOENT) return refused(error);
      // A link in the file's place is refused by O_NOFOLLOW, and with O_CREAT in a folder that
      // everyone may write, by Linux with EACCES when it is another user's: it is judged as itself.
      const Found found = find(folder_.get(), name);
      if (found.error) return refused(found.error);
      if (!S_ISLNK(found.status.st_mode)) {
        if (!is_link_refused(error)) return refused(error);
        // No link any more: the name is tried again, as many times as a link may be followed.
        if (++links_ > MOST_LINKS) return refused(ELOOP);
        next_.push_back({name});
        return true;
      }
      const bool allowed = own() ? found.status.st_uid == geteuid() : trusted(found.status.st_uid);
      if (!allowed) return refused(ErrorKind::LINK_OF_ANOTHER);
      return follow(found, name);
    }
    // What was opened is what is judged.
    struct stat status {};
    if (fstat(file.get(), &status) != 0) return refused(errno);
    if (const Error problem = kind_problem(status)) {
      error_ = problem;
      return false;
    }
    if (own() && S_ISREG(status.st_mode)) {
      if (status.st_uid != geteuid()) return refused(ErrorKind::FILE_OF_ANOTHER);
      if (status.st_nlink > 1) return refused(ErrorKind::HARD_LINKED);
    }
    // Nothing waits on a regular file; the reads and writes that follow may.
    fcntl(file.get(), F_SETFL, fcntl(file.get(), F_GETFL) & ~O_NONBLOCK);
    file_ = std::move(file);
    return true;
  }

  const Access access_;
  Error& error_;
  bool& missing_;
  Descriptor folder_;             // the folder the walk is in
  Descriptor file_;               // the file, once it is open
  std::vector<Name> next_;        // the names still to walk, the next one last
  std::vector<MadeFolder> made_;  // the folders made, the outermost first
  int links_ = 0;                 // the links followed
};

}  // namespace

StateFolder state_folder_from(const char* xdg_state_home, const char* home) {
  if (xdg_state_home != nullptr && xdg_state_home[0] == '/') {
    const std::string path(without_trailing_slashes(xdg_state_home));
    if (path.empty()) return {"/", "/"};
    return {path, std::string(folder_of(path))};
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

struct File::Platform {
  explicit Platform(int open_fd) : fd(open_fd) {}
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;
  ~Platform() { close(fd); }

  const int fd;
};

File::File(const std::string& path, Access access, const std::string& folders_below) {
  open_with_folders(path, access, folders_below);
}

void File::open_with_folders(const std::string& path, Access access,
                             const std::string& folders_below) {
  const int fd = Walk(access, error_, missing_).open(path, folders_below);
  if (fd < 0) return;
  platform_ = std::make_unique<Platform>(fd);
  if (access != Access::READ_AND_ADD) return;
  struct stat status {};
  fstat(fd, &status);
  was_empty_ = status.st_size == 0;
  // The last byte, read at its place: the reads from the start are not moved by it.
  char last = '\n';
  if (!was_empty_ && pread(fd, &last, 1, status.st_size - 1) != 1) last = '\n';
  ended_in_line_feed_ = last == '\n';
}

File::File(std::unique_ptr<Platform> platform, const Error& error)
    : platform_(std::move(platform)),
      error_(error),
      missing_(error.kind == ErrorKind::SYSTEM && error.code == ENOENT) {}

File::~File() = default;
File::File(File&& other) noexcept = default;
File& File::operator=(File&& other) noexcept = default;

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

bool is_folder(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

struct FolderReader::Platform {
  explicit Platform(int open_fd) : fd(open_fd) {}
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;
  ~Platform() { close(fd); }

  const int fd;  // the folder, through which its files are opened
};

FolderReader::FolderReader(const std::string& path, std::string_view suffix) {
  bool missing = false;
  Descriptor folder(Walk(Access::READ, error_, missing).open_folder(path));
  if (folder.get() < 0) return;
  // The listing goes through a descriptor of its own, which closedir closes: the folder's is
  // kept to open its files through.
  Descriptor listed(fcntl(folder.get(), F_DUPFD_CLOEXEC, 0));
  DIR* listing = listed.get() < 0 ? nullptr : fdopendir(listed.get());
  if (listing == nullptr) {
    error_ = system_error(errno);
    return;
  }
  listed.release();
  for (;;) {
    errno = 0;
    const dirent* entry = readdir(listing);
    if (entry == nullptr) break;
    if (is_listed(entry->d_name, suffix)) names_.emplace_back(entry->d_name);
  }
  const int error = errno;
  closedir(listing);
  if (error != 0) {
    error_ = system_error(error);
    names_.clear();
    return;
  }
  // std::string compares its characters as unsigned char: byte order, UTF-8's letters last.
  std::sort(names_.begin(), names_.end());
  platform_ = std::make_unique<Platform>(folder.release());
}

FolderReader::~FolderReader() = default;

File FolderReader::open(const std::string& name) const {
  if (!platform_) return File(nullptr, error_);
  if (!is_entry_name(name)) return File(nullptr, system_error(ENOENT));
  Descriptor file(openat(platform_->fd, name.c_str(),
                         O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) {
    const int error = errno;
    if (is_link_refused(error)) return File(nullptr, {ErrorKind::LINK});
    // A socket, or a device with nothing behind it.
    if (error == ENXIO) return File(nullptr, {ErrorKind::NOT_A_FILE});
    return File(nullptr, system_error(error));
  }
  // What was opened is what is judged: a regular file alone, not even the null device.
  struct stat status {};
  if (fstat(file.get(), &status) != 0) return File(nullptr, system_error(errno));
  if (S_ISDIR(status.st_mode)) return File(nullptr, system_error(EISDIR));
  if (!S_ISREG(status.st_mode)) return File(nullptr, {ErrorKind::NOT_A_FILE});
  // Nothing waits on a regular file; the reads that follow may.
  fcntl(file.get(), F_SETFL, fcntl(file.get(), F_GETFL) & ~O_NONBLOCK);
  return File(std::make_unique<File::Platform>(file.release()), {});
}
