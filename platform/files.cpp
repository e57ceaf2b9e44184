// What the kept files share on every platform: their paths.
#include "platform/files.h"

#include <algorithm>
#include <string>

#include "platform/files_shared.h"

std::string path_in(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && !is_separator(path.back())) path += SEPARATOR;
  return path.append(name);
}

std::string_view folder_of(std::string_view path) {
  while (!path.empty() && !is_separator(path.back())) path.remove_suffix(1);
  // The separators at the end, but for the one of the root.
  while (path.size() > 1 && is_separator(path.back()) && is_separator(path[path.size() - 2])) {
    path.remove_suffix(1);
  }
  if (path.size() > 1 && is_separator(path.back())) path.remove_suffix(1);
  return path;
}

bool is_listed(std::string_view name, std::string_view suffix) {
  return name.size() > suffix.size() && name.ends_with(suffix) && !name.starts_with('.');
}

bool is_entry_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         std::none_of(name.begin(), name.end(), is_separator);
}
