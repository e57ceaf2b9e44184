#include "platform/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/files_shared.h"
#include "platform/testing.h"

namespace {

TEST(FolderOf, GivesTheFolderAPathIsIn) {
  struct Case {
    const char* path;
    const char* folder;
  };
  const Case cases[] = {
      {"/home/anna/.local/state/schet/journal.tsv", "/home/anna/.local/state/schet"},
      {"/journal.tsv", "/"},
      {"/home//anna//journal.tsv", "/home//anna"},
      {"journal.tsv", ""},
      {"days/journal.tsv", "days"},
      {"/", "/"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(folder_of(c.path), c.folder) << c.path;
  }
#ifdef _WIN32
  EXPECT_EQ(folder_of("C:\\Users\\anna\\AppData\\Local\\schet\\journal.tsv"),
            "C:\\Users\\anna\\AppData\\Local\\schet");
  EXPECT_EQ(folder_of("C:\\journal.tsv"), "C:");
#endif
}

// Returns what `file` holds from where it was read last, read a block at a time.
std::string read_rest(File& file) {
  std::string contents;
  char block[7];  // small, so that a file takes many reads
  while (const std::size_t count = file.read(block)) contents.append(block, count);
  EXPECT_FALSE(file.error());
  return contents;
}

// Returns what the file at `path` holds, read a block at a time.
std::string read_all(const std::string& path) {
  File file(path, Access::READ);
  EXPECT_FALSE(file.error()) << path;
  return read_rest(file);
}

TEST(PathIn, PutsTheSeparatorBetweenAFolderAndANameOnce) {
  struct Case {
    const char* folder;
    const char* name;
    std::string path;
  };
  const std::string separator(1, SEPARATOR);
  const Case cases[] = {
      {"/home/anna/.local/state", "schet", "/home/anna/.local/state" + separator + "schet"},
      {"/", "schet", "/schet"},
      {"state/", "schet", "state/schet"},
      {"", "journal.tsv", "journal.tsv"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(path_in(c.folder, c.name), c.path) << c.folder;
  }
#ifdef _WIN32
  EXPECT_EQ(path_in("C:\\", "schet"), "C:\\schet");
  EXPECT_EQ(path_in("C:\\Users\\anna\\AppData\\Local", "schet"),
            "C:\\Users\\anna\\AppData\\Local\\schet");
#endif
}

// Opens the file at `path` to be read and added to, with the folders it lacks made below
// `folders_below` when that is not empty.
File to_add(const std::string& path, const std::string& folders_below = "") {
  return File(path, Access::READ_AND_ADD, folders_below);
}

TEST(FileToAdd, MakesTheFoldersItLacksBelowItsBaseForTheirOwnerAlone) {
  Folder folder;
  const std::string path = folder.file("home/.local/state/schet/journal.tsv");
  std::filesystem::create_directory(folder.path / "home");
  {
    File file(path, Access::READ_AND_ADD, folder.file("home"));
    ASSERT_FALSE(file.error());
    EXPECT_EQ(file.add("line\n"), 5u);
  }
#ifndef _WIN32
  for (const char* made : {"home/.local", "home/.local/state", "home/.local/state/schet"}) {
    EXPECT_EQ(std::filesystem::status(folder.path / made).permissions(),
              std::filesystem::perms::owner_all)
        << made;
  }
#endif
  // Folders that are there already are left as they are.
  File again(path, Access::READ_AND_ADD, folder.file("home"));
  EXPECT_FALSE(again.error());
  EXPECT_FALSE(again.was_empty());
  EXPECT_EQ(read_all(path), "line\n");
}

TEST(FileToAdd, ReadsFromItsStartWhatItHeldAndThenAddsAtItsEnd) {
  // One opening for both, as a focused drill reads its journal and then keeps its answers in it.
  Folder folder;
  const std::string path = folder.file("journal.tsv");
  File(path, Access::READ_AND_ADD).add("first line\nsecond line\n");
  {
    File file(path, Access::READ_AND_ADD);
    ASSERT_FALSE(file.error());
    EXPECT_TRUE(file.ended_in_line_feed());
    EXPECT_EQ(read_rest(file), "first line\nsecond line\n");
    EXPECT_EQ(file.add("third line\n"), 11u);
  }
  EXPECT_EQ(read_all(path), "first line\nsecond line\nthird line\n");
}

TEST(FileToAdd, MakesNoFolderWhereItCannotKeepTheFile) {
  Folder folder;
  struct Case {
    const char* what;
    std::string path;
    std::string base;
    const char* left;  // the folder nearest the file that is left
  };
  const Case cases[] = {
      // A home that is not there is not made, nor anything in it.
      {"no home", folder.file("nowhere/.local/state/schet/journal.tsv"), folder.file("nowhere"),
       ""},
      // A name that no file can have: the folders made for it go again.
      {"no such name", folder.file("home/state/schet/" + std::string(300, 'x')),
       folder.file("home"), "home"},
  };
  std::filesystem::create_directory(folder.path / "home");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    File file(c.path, Access::READ_AND_ADD, c.base);
    EXPECT_TRUE(file.error());
    EXPECT_EQ(file.add("line\n"), 0u);
    EXPECT_FALSE(std::filesystem::exists(folder.path / "nowhere"));
    EXPECT_FALSE(std::filesystem::exists(folder.path / "home" / "state"));
  }
}

TEST(FileToAdd, TellsWhetherTheFileEndedInALineFeed) {
  Folder folder;
  struct Case {
    std::string before;
    bool empty, ended;
  };
  const Case cases[] = {{"", true, true}, {"a\n", false, true}, {"a\nb", false, false}};
  for (const Case& c : cases) {
    const std::string path = folder.file("journal.tsv");
    std::filesystem::remove(path);
    to_add(path).add(c.before);
    const File file(path, Access::READ_AND_ADD);
    EXPECT_EQ(file.was_empty(), c.empty) << c.before;
    EXPECT_EQ(file.ended_in_line_feed(), c.ended) << c.before;
  }
}

TEST(File, MovedGoesOnReadingWhereItWasAndLeavesNothingBehind) {
  Folder folder;
  File(folder.file("a.tsv"), Access::READ_AND_ADD).add("first\n");
  File(folder.file("b.tsv"), Access::READ_AND_ADD).add("second\n");
  File first(folder.file("a.tsv"), Access::READ);
  char block[3];
  ASSERT_EQ(first.read(block), 3u);
  File moved(std::move(first));
  EXPECT_EQ(read_rest(moved), "st\n");
  // What a File moved from does is what is tested here.
  EXPECT_EQ(first.read(block), 0u);  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(first.add("line\n"), 0u);
  EXPECT_FALSE(first.error());
  // Given another file, it reads that one from its start.
  moved = File(folder.file("b.tsv"), Access::READ);
  EXPECT_EQ(read_rest(moved), "second\n");
}

TEST(FileFunctions, RefuseWhatIsNoRegularFileAndTakeTheNullDevice) {
  Folder folder;
  std::filesystem::create_directory(folder.path / "folder");
  // A folder is told as one on every platform, though Windows itself calls it access denied.
  for (const Access access : {Access::READ_AND_ADD, Access::READ}) {
    const Error error = File(folder.file("folder"), access).error();
    EXPECT_EQ(error.kind, ErrorKind::SYSTEM);
    EXPECT_EQ(error.code, EISDIR);
  }
#ifdef _WIN32
  const std::string null_device = "NUL";
#else
  const std::string null_device = "/dev/null";
#endif
  File nothing_kept(null_device, Access::READ_AND_ADD);
  EXPECT_FALSE(nothing_kept.error());
  EXPECT_EQ(nothing_kept.add("line\n"), 5u);
  EXPECT_EQ(read_all(null_device), "");

  const File missing(folder.file("missing.tsv"), Access::READ);
  EXPECT_TRUE(missing.missing());
  EXPECT_EQ(missing.error().kind, ErrorKind::SYSTEM);
  EXPECT_FALSE(File(folder.file("folder"), Access::READ).missing());
}

// Makes the file `path`, holding `text`.
void make_file(const std::string& path, const std::string& text) {
  ASSERT_EQ(File(path, Access::READ_AND_ADD).add(text), text.size()) << path;
}

TEST(FolderReader, ListsTheEntriesWithTheSuffixInByteOrderAndOpensEachToBeRead) {
  Folder folder;
  std::filesystem::create_directories(folder.path / "class" / "c.tsv");
  for (const char* name : {"b.tsv", "a.tsv", "Маша.tsv", "Zoe.tsv", "d.txt", ".hidden.tsv", ".tsv",
                           "a.tsv.txt", "e.TSV", "c.tsv/inner.tsv"}) {
    make_file(folder.file("class/" + std::string(name)), std::string(name) + "\n");
  }
  const FolderReader reader(folder.file("class"), ".tsv");
  ASSERT_FALSE(reader.error());
  // A folder is listed as any other entry; it is refused when it is opened.
  EXPECT_EQ(reader.names(),
            (std::vector<std::string>{"Zoe.tsv", "a.tsv", "b.tsv", "c.tsv", "Маша.tsv"}));
  struct Case {
    std::string name;
    Error error;
    std::string contents;
  };
  const Case cases[] = {
      {"a.tsv", {}, "a.tsv\n"},
      {"Маша.tsv", {}, "Маша.tsv\n"},
      {"c.tsv", system_error(EISDIR), ""},
      {"gone.tsv", system_error(ENOENT), ""},
      // The folder's own entries alone: no name leads into a folder in it, or out of it.
      {"c.tsv" + std::string(1, SEPARATOR) + "inner.tsv", system_error(ENOENT), ""},
      {"c.tsv/inner.tsv", system_error(ENOENT), ""},
      {"..", system_error(ENOENT), ""},
      {".", system_error(ENOENT), ""},
      {"", system_error(ENOENT), ""},
  };
  for (const Case& c : cases) {
    File file = reader.open(c.name);
    EXPECT_EQ(file.error().kind, c.error.kind) << c.name;
    EXPECT_EQ(file.error().code, c.error.code) << c.name;
    EXPECT_EQ(file.missing(), c.error.code == ENOENT) << c.name;
    if (c.error) continue;
    EXPECT_EQ(read_rest(file), c.contents) << c.name;
  }
}

TEST(FolderReader, TellsAFolderThatIsNotThereAndAFileNamedAsTheFolder) {
  Folder folder;
  std::filesystem::create_directory(folder.path / "class");
  make_file(folder.file("class/a.tsv"), "a\n");
  struct Case {
    std::string path;
    Error error;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {folder.file("class"), {}, {"a.tsv"}},
      {folder.file("class") + SEPARATOR, {}, {"a.tsv"}},
      {folder.file("missing"), system_error(ENOENT), {}},
      {folder.file("missing/class"), system_error(ENOENT), {}},
      {"", system_error(ENOENT), {}},
      {folder.file("class/a.tsv"), system_error(ENOTDIR), {}},
  };
  for (const Case& c : cases) {
    const FolderReader reader(c.path, ".tsv");
    EXPECT_EQ(reader.error().kind, c.error.kind) << c.path;
    EXPECT_EQ(reader.error().code, c.error.code) << c.path;
    EXPECT_EQ(reader.names(), c.names) << c.path;
    // A file of a folder that could not be read is refused for the same reason.
    EXPECT_EQ(reader.open("a.tsv").error().code, c.error.code) << c.path;
  }
}

TEST(IsFolder, TellsAFolderFromAFileAndFromWhatIsNotThere) {
  Folder folder;
  std::filesystem::create_directory(folder.path / "class");
  make_file(folder.file("a.tsv"), "a\n");
  struct Case {
    std::string path;
    bool folder;
  };
  const Case cases[] = {
      {folder.file("class"), true},
      {folder.file("class") + SEPARATOR, true},
      {folder.file("a.tsv"), false},
      {folder.file("missing"), false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_folder(c.path), c.folder) << c.path;
  }
}

TEST(Files, APathInUtf8NamesItsFileLetterForLetter) {
  // Folders and a file named in Russian letters, with a space: made, added to and read by their
  // UTF-8 path, and found under the same names by the system's own listing.
  Folder folder;
  const std::string path = folder.file("Мои документы/Маша/журнал.tsv");
  {
    File journal(path, Access::READ_AND_ADD, folder.file(""));
    ASSERT_FALSE(journal.error());
    EXPECT_EQ(journal.add("строка\n"), 13u);
  }
  EXPECT_EQ(read_all(path), "строка\n");
  // The names listed, in UTF-8.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path)) {
    const std::u8string name = entry.path().lexically_relative(folder.path).generic_u8string();
    names.emplace_back(name.begin(), name.end());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Мои документы", "Мои документы/Маша",
                                             "Мои документы/Маша/журнал.tsv"}));
}

}  // namespace
