// The folders made by path on the way to a kept file, with one call of the platform's for each:
// Windows' way, whose own access control judges every open. POSIX walks to its files, and makes
// their folders, through descriptors instead (files_posix.cpp).
//
// std::filesystem would do this in a few calls, but linked into the program with the C++ runtime
// it brings the runtime's whole locale machinery, a megabyte, set up at every start: the drill
// then started in 1.4 times the memory and the time of BSD arithmetic, beyond its budget of 1.25
// (the start-up case of bench/compare.py). So the folders are walked here, with one call of the
// platform's for each.
#include <cerrno>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/files_shared.h"

Error make_folders(const std::string& path, const std::string& base,
                   std::vector<std::string>& made) {
  made.clear();
  // Nothing is made above the base, nor the base itself: a home that is not there is no place
  // to keep anything.
  if (const int error = folder_status(base)) return system_error(error);
  // The folders on the way that are missing, the innermost first, up to one that is there.
  std::vector<std::string> missing;
  std::string folder(folder_of(path));
  for (;;) {
    const int error = folder.empty() ? 0 : folder_status(folder);
    if (error == 0) break;
    if (error != ENOENT) return system_error(error);
    missing.push_back(folder);
    folder = std::string(folder_of(folder));
  }
  if (missing.empty()) return {};
  if (const Error error = folder_problem(folder.empty() ? "." : folder)) return error;
  for (auto next = missing.rbegin(); next != missing.rend(); ++next) {
    if (const int error = make_folder(*next)) {
      remove_folders(made);
      made.clear();
      return system_error(error);
    }
    made.push_back(*next);
  }
  return {};
}

void remove_folders(const std::vector<std::string>& made) {
  for (auto folder = made.rbegin(); folder != made.rend(); ++folder) remove_folder(*folder);
}

void File::open_with_folders(const std::string& path, Access access,
                             const std::string& folders_below) {
  std::vector<std::string> made;
  if (access == Access::READ_AND_ADD && !folders_below.empty()) {
    error_ = make_folders(path, folders_below, made);
  }
  if (!error_) open(path, access);
  if (error_) remove_folders(made);
}
