// Kept files on Windows: under %LOCALAPPDATA%, where a user's programs keep their state, and each
// addition one WriteFile to a handle opened to append only, under a lock that every drill adding
// to the file takes, so that it goes to the end whole, whoever else adds to the file at the same
// time.
//
// A kept file is a file on a disk, or the NUL device; a pipe, a console or another device in its
// place is refused rather than waited on. Who owns a file is the business of Windows' own access
// control, which every open goes through.
//
// Windows keeps some names from files, and its own answers to them say little ("Bad file
// descriptor" for CON, "Input/output error" for "q?.tsv"), or differ with its version and with
// Wine: a device's name with an extension (CON.tsv is the console, but versions of Windows differ
// on such names), and a colon in a name, which NTFS takes as a stream of another file and Wine as
// a letter. So such names are refused from the path itself, before it is opened, and a device is
// never opened to find out. A folder named as a file is refused by Windows as access denied; it
// is told as a folder, as on POSIX.
//
// A folder of files to read (FolderReader) is listed with FindFirstFileExW, and each of its files
// opened by its path in it, with the checks of any file and FILE_FLAG_OPEN_REPARSE_POINT: a link
// (a symbolic link, a junction: any reparse point) in a file's place is refused as itself rather
// than followed, and a device, the NUL device too, is no file of a folder. Nothing holds the
// folder meanwhile: on Windows, as for any file, its own access control judges each open.
#include <windows.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/console_win32.h"
#include "platform/files.h"
#include "platform/files_shared.h"

namespace {

// Returns `c` in capitals, when it is a Latin letter.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Returns true when `path` names the NUL device, which takes what is written and keeps nothing.
bool is_null_device(std::string_view path) {
  return path.size() == 3 && upper(path[0]) == 'N' && upper(path[1]) == 'U' &&
         upper(path[2]) == 'L';
}

// The names of Windows' devices, in capitals: a file's name is one of them, whatever its case,
// when its part before the first dot or colon is, with the spaces at its end left out. COM and
// LPT take the superscript digits too.
constexpr std::array<std::string_view, 30> DEVICE_NAMES = {
    "CON",       "CONIN$",    "CONOUT$",   "PRN",       "AUX",       "NUL",       "COM1", "COM2",
    "COM3",      "COM4",      "COM5",      "COM6",      "COM7",      "COM8",      "COM9", "LPT1",
    "LPT2",      "LPT3",      "LPT4",      "LPT5",      "LPT6",      "LPT7",      "LPT8", "LPT9",
    "COM\u00B9", "COM\u00B2", "COM\u00B3", "LPT\u00B9", "LPT\u00B2", "LPT\u00B3",
};

// Returns true when `name`, the last part of a path, is a device's name.
bool is_device_name(std::string_view name) {
  name = name.substr(0, name.find_first_of(".:"));
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return std::any_of(DEVICE_NAMES.begin(), DEVICE_NAMES.end(), [name](std::string_view device) {
    return std::equal(name.begin(), name.end(), device.begin(), device.end(),
                      [](char c, char capital) { return upper(c) == capital; });
  });
}

// Returns nothing wrong when Windows allows `path` to name a file, the NUL device among them;
// else why not: the name of a device, or a character that no name may hold (a control character,
// < > : " | ? *, but for the colon of a drive and the prefixes "\\?\" and "\\.\").
Error name_problem(std::string_view path) {
  if (is_null_device(path)) return {};
  for (const std::string_view prefix : {"\\\\?\\", "\\\\.\\", "//?/", "//./"}) {
    if (path.starts_with(prefix)) {
      path.remove_prefix(prefix.size());
      break;
    }
  }
  const std::size_t last_separator = path.find_last_of("\\/");
  if (is_device_name(last_separator == std::string_view::npos ? path
                                                              : path.substr(last_separator + 1))) {
    return {ErrorKind::DEVICE};
  }
  if (path.size() >= 2 && path[1] == ':' && upper(path[0]) >= 'A' && upper(path[0]) <= 'Z') {
    path.remove_prefix(2);
  }
  const bool allowed = std::none_of(path.begin(), path.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 ||
           std::string_view("<>:\"|?*").find(c) != std::string_view::npos;
  });
  return allowed ? Error{} : Error{ErrorKind::NAME_NOT_ALLOWED};
}

// Returns why CreateFileW could not open `name` with the error `code`: a folder's own reason, a
// name that Windows finds wrong (a file's name with a separator after it, say), or what `code`
// says.
Error open_problem(DWORD code, const std::wstring& name) {
  if (code == ERROR_INVALID_NAME) return {ErrorKind::NAME_NOT_ALLOWED};
  if (code == ERROR_ACCESS_DENIED) {
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      return system_error(EISDIR);
    }
  }
  return system_error(errno_of(code));
}

// Returns nothing wrong when `file`, opened from `path`, is a file on a disk or the NUL device;
// else why not.
Error kind_problem(HANDLE file, const std::string& path) {
  const DWORD type = GetFileType(file);
  if (type == FILE_TYPE_DISK || (type == FILE_TYPE_CHAR && is_null_device(path))) return {};
  return {ErrorKind::NOT_A_FILE};
}

// Opens the file at `path` with `access`, as `disposition` says, with the further `flags` of
// CreateFileW; sets `error` when it cannot, and `missing` when nothing is there.
HANDLE open_file(const std::string& path, DWORD access, DWORD disposition, Error& error,
                 bool& missing, DWORD flags = 0) {
  if (error = name_problem(path); error) return INVALID_HANDLE_VALUE;
  const std::wstring name = wide(path);
  HANDLE file = CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            disposition, FILE_ATTRIBUTE_NORMAL | flags, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    missing = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
    error = open_problem(code, name);
  } else if (error = kind_problem(file, path); error) {
    CloseHandle(file);
    file = INVALID_HANDLE_VALUE;
  }
  return file;
}

// The byte that a drill locks while it adds to a file: far beyond the end of any real file, so
// that the lock keeps other drills' additions out and never stands in a reader's way.
constexpr std::uint64_t APPEND_LOCK_OFFSET = std::uint64_t{1} << 62;

// Returns the OVERLAPPED that names the byte at APPEND_LOCK_OFFSET for LockFileEx.
OVERLAPPED append_lock() {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(APPEND_LOCK_OFFSET);
  at.OffsetHigh = static_cast<DWORD>(APPEND_LOCK_OFFSET >> 32);
  return at;
}

}  // namespace

StateFolder state_folder() {
  const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
  if (local == nullptr || local[0] == L'\0') return {};
  std::string base = narrow(local);
  // Without the separators at its end, but for a drive's root, "C:\".
  while (base.size() > 1 && is_separator(base.back()) && base[base.size() - 2] != ':') {
    base.pop_back();
  }
  return {base, base};
}

const char SEPARATOR = '\\';

bool is_separator(char c) { return c == '\\' || c == '/'; }

int folder_status(const std::string& folder) {
  const DWORD attributes = GetFileAttributesW(wide(folder).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ENOENT
                                                                          : errno_of(error);
  }
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? 0 : ENOTDIR;
}

Error folder_problem(const std::string&) { return {}; }

int make_folder(const std::string& folder) {
  if (CreateDirectoryW(wide(folder).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) {
    return 0;
  }
  return errno_of(GetLastError());
}

void remove_folder(const std::string& folder) { RemoveDirectoryW(wide(folder).c_str()); }

struct File::Platform {
  explicit Platform(HANDLE open_file) : file(open_file) {}
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;
  ~Platform() { CloseHandle(file); }

  const HANDLE file;
  std::uint64_t read_at = 0;  // where the next read starts: the additions go to the end
};

File::File(const std::string& path, Access access, const std::string& folders_below) {
  open_with_folders(path, access, folders_below);
}

void File::open(const std::string& path, Access access) {
  const bool adding = access == Access::READ_AND_ADD;
  HANDLE file =
      adding ? open_file(path, FILE_APPEND_DATA | GENERIC_READ, OPEN_ALWAYS, error_, missing_)
             : open_file(path, GENERIC_READ, OPEN_EXISTING, error_, missing_);
  if (file == INVALID_HANDLE_VALUE) return;
  platform_ = std::make_unique<Platform>(file);
  if (!adding) return;
  LARGE_INTEGER size{};
  GetFileSizeEx(file, &size);
  was_empty_ = size.QuadPart == 0;
  if (was_empty_) return;
  // The last byte, read at its place; the additions still go to the end.
  char last = '\n';
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(size.QuadPart - 1);
  at.OffsetHigh = static_cast<DWORD>((size.QuadPart - 1) >> 32);
  DWORD count = 0;
  if (!ReadFile(file, &last, 1, &count, &at) || count != 1) last = '\n';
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
  // Each read names its place, as the read of the last byte moved the handle's own.
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(platform_->read_at);
  at.OffsetHigh = static_cast<DWORD>(platform_->read_at >> 32);
  DWORD count = 0;
  if (!ReadFile(platform_->file, buffer.data(), static_cast<DWORD>(buffer.size()), &count, &at)) {
    const DWORD code = GetLastError();
    if (code == ERROR_HANDLE_EOF) return 0;
    error_ = system_error(errno_of(code));
    return 0;
  }
  platform_->read_at += count;
  return count;
}

void File::rewind() {
  if (platform_) platform_->read_at = 0;
}

std::size_t File::add(std::string_view bytes) {
  if (!platform_) return 0;
  // Windows puts a write through a handle that only appends at the file's end whole, but Wine
  // does not: there two drills adding at once lose and tear each other's lines. So each
  // addition holds the lock that every drill takes for it, through the same handle, which reads
  // too, as LockFileEx asks. A file whose lock is refused (on a share that keeps no locks) is
  // added to all the same.
  OVERLAPPED lock = append_lock();
  const bool locked = LockFileEx(platform_->file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &lock);
  DWORD written = 0;
  if (!WriteFile(platform_->file, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                 nullptr) ||
      written != bytes.size()) {
    error_ = system_error(errno_of(GetLastError()));
  }
  if (locked) UnlockFileEx(platform_->file, 0, 1, 0, &lock);
  return written;
}

bool is_folder(const std::string& path) {
  return !path.empty() && !name_problem(path) && folder_status(path) == 0;
}

struct FolderReader::Platform {
  std::string path;  // the folder, by whose path its files are opened
};

FolderReader::FolderReader(const std::string& path, std::string_view suffix) {
  if (path.empty()) {
    error_ = system_error(ENOENT);
    return;
  }
  if (error_ = name_problem(path); error_) return;
  if (const int error = folder_status(path)) {
    error_ = system_error(error);
    return;
  }
  // Every name, filtered here: a pattern such as "*.tsv" would match the short 8.3 names too,
  // "journal.tsvx" by its "JOURNA~1.TSV".
  WIN32_FIND_DATAW found;
  HANDLE listing = FindFirstFileExW(wide(path_in(path, "*")).c_str(), FindExInfoBasic, &found,
                                    FindExSearchNameMatch, nullptr, 0);
  if (listing == INVALID_HANDLE_VALUE) {
    // No entry at all: not even "." in the root of a drive.
    if (const DWORD code = GetLastError(); code != ERROR_FILE_NOT_FOUND) {
      error_ = system_error(errno_of(code));
      return;
    }
  } else {
    do {
      const std::string name = narrow(found.cFileName);
      if (is_listed(name, suffix)) names_.push_back(name);
    } while (FindNextFileW(listing, &found));
    const DWORD code = GetLastError();
    FindClose(listing);
    if (code != ERROR_NO_MORE_FILES) {
      error_ = system_error(errno_of(code));
      names_.clear();
      return;
    }
  }
  // std::string compares its characters as unsigned char: byte order, UTF-8's letters last.
  std::sort(names_.begin(), names_.end());
  platform_ = std::make_unique<Platform>(Platform{path});
}

FolderReader::~FolderReader() = default;

File FolderReader::open(const std::string& name) const {
  if (!platform_) return File(nullptr, error_);
  if (!is_entry_name(name)) return File(nullptr, system_error(ENOENT));
  const std::string path = path_in(platform_->path, name);
  Error error;
  bool missing = false;
  // A link is opened as itself (FILE_FLAG_OPEN_REPARSE_POINT), to be told as one; a device's name
  // is refused before anything is opened.
  HANDLE file =
      open_file(path, GENERIC_READ, OPEN_EXISTING, error, missing, FILE_FLAG_OPEN_REPARSE_POINT);
  if (file == INVALID_HANDLE_VALUE) {
    // A link to a folder cannot be opened as a file, as a folder cannot: it is told as a link.
    const bool folder = error.kind == ErrorKind::SYSTEM && error.code == EISDIR;
    const DWORD attributes = folder ? GetFileAttributesW(wide(path).c_str()) : 0;
    const bool link =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    return File(nullptr, link ? Error{ErrorKind::LINK} : error);
  }
  // What was opened is what is judged: a file on a disk alone, not even the NUL device.
  BY_HANDLE_FILE_INFORMATION information{};
  if (GetFileType(file) != FILE_TYPE_DISK) {
    error = {ErrorKind::NOT_A_FILE};
  } else if (!GetFileInformationByHandle(file, &information)) {
    error = system_error(errno_of(GetLastError()));
  } else if ((information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    error = {ErrorKind::LINK};
  } else if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    error = system_error(EISDIR);
  }
  if (error) {
    CloseHandle(file);
    return File(nullptr, error);
  }
  return File(std::make_unique<File::Platform>(file), {});
}
