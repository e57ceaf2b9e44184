// What the platforms' parts of files.h share, and the folders made by path on the way to a kept
// file, from a few calls that Windows has its own of. POSIX reaches its files, and makes their
// folders, through descriptors instead (files_posix.cpp).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"

// Each platform's own.

// Returns true when `c` parts a path's folders: "/", and on Windows "\" too.
bool is_separator(char c);

// What they share.

// Returns the folder that `path` is in, "" when it names none.
std::string_view folder_of(std::string_view path);

// Returns true when a FolderReader lists the entry `name` for `suffix`: the name ends in the
// suffix, is longer than it, and does not begin with ".".
bool is_listed(std::string_view name, std::string_view suffix);

// Returns true when `name` can name an entry of a folder: not "", "." or "..", and with no
// separator in it.
bool is_entry_name(std::string_view name);

// The folders made by path (files_by_path.cpp), with the calls that Windows has its own of.

// Returns 0 when `folder` is a folder, or the errno that says why not: ENOENT when nothing is
// there.
int folder_status(const std::string& folder);

// Returns nothing wrong when a file may be kept, or folders made, in the folder `folder`, which
// exists; else why not. Windows leaves who owns a folder to its own access control.
Error folder_problem(const std::string& folder);

// Makes the folder `folder`, readable by its owner alone. Returns 0, or the errno of the failure.
int make_folder(const std::string& folder);

// Takes away the folder `folder`, if it is empty.
void remove_folder(const std::string& folder);

// Makes the folders that the file at `path` lacks, below `base`, which must exist, and puts them
// in `made`, the outermost first. Returns nothing wrong, or why they could not be made; then none
// is left made.
Error make_folders(const std::string& path, const std::string& base,
                   std::vector<std::string>& made);

// Takes away the folders `made`, the innermost first, where they are still empty.
void remove_folders(const std::vector<std::string>& made);
