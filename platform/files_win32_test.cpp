// What Windows' own files refuse, and why: the names of its devices and the characters that no
// name may hold, and links in a folder of files read, run under Wine. The messages as a learner
// reads them are seen by tests/windows_pipe_test.py.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/console_win32.h"
#include "platform/files.h"
#include "platform/testing.h"

namespace {

TEST(File, GivenAnotherFileClosesTheOneItHeld) {
  // Windows keeps a file from being deleted while it is open without FILE_SHARE_DELETE, as a
  // File opens it.
  Folder folder;
  File(folder.file("a.tsv"), Access::READ_AND_ADD).add("a\n");
  File(folder.file("b.tsv"), Access::READ_AND_ADD).add("b\n");
  File file(folder.file("a.tsv"), Access::READ);
  std::error_code error;
  EXPECT_FALSE(std::filesystem::remove(folder.path / "a.tsv", error));
  file = File(folder.file("b.tsv"), Access::READ);
  EXPECT_TRUE(std::filesystem::remove(folder.path / "a.tsv", error)) << error.message();
  EXPECT_FALSE(std::filesystem::remove(folder.path / "b.tsv", error));
}

TEST(File, RefusesTheNamesOfDevicesAndNamesThatWindowsDoesNotAllow) {
  Folder folder;
  File(folder.file("file.tsv"), Access::READ_AND_ADD);
  struct Case {
    std::string path;
    ErrorKind kind;
  };
  const Case cases[] = {
      // A device's name, in any case, with any extension, with spaces before its extension or
      // dots after it, and in a folder or in Windows' namespace of devices. NUL alone is the null
      // device, which keeps nothing, and is taken.
      {"CON", ErrorKind::DEVICE},
      {"con.tsv", ErrorKind::DEVICE},
      {"CONIN$", ErrorKind::DEVICE},
      {"conout$.txt", ErrorKind::DEVICE},
      {folder.file("Con .tsv"), ErrorKind::DEVICE},
      {folder.file("CON.."), ErrorKind::DEVICE},
      {folder.file("prn"), ErrorKind::DEVICE},
      {folder.file("AUX.journal.tsv"), ErrorKind::DEVICE},
      {folder.file("nul.tsv"), ErrorKind::DEVICE},
      {folder.file("NUL"), ErrorKind::DEVICE},
      {folder.file("COM1"), ErrorKind::DEVICE},
      {folder.file("com9.tsv"), ErrorKind::DEVICE},
      {folder.file("LPT1.tsv"), ErrorKind::DEVICE},
      {folder.file("lpt9"), ErrorKind::DEVICE},
      {folder.file("COM\u00B9.tsv"), ErrorKind::DEVICE},
      {"\\\\.\\CON", ErrorKind::DEVICE},
      {"nul", ErrorKind::NONE},
      // Names that only look like a device's are files.
      {folder.file("CONSOLE.tsv"), ErrorKind::NONE},
      {folder.file("COM10.tsv"), ErrorKind::NONE},
      {folder.file("LPT.tsv"), ErrorKind::NONE},
      {folder.file("journal.con"), ErrorKind::NONE},
      {folder.file("Мой журнал.tsv"), ErrorKind::NONE},
      // A character that no name may hold, in a file's name or a folder's, but for a drive's
      // colon (of every path in the folder).
      {folder.file("q?.tsv"), ErrorKind::NAME_NOT_ALLOWED},
      {"*.tsv", ErrorKind::NAME_NOT_ALLOWED},
      {folder.file("a<b.tsv"), ErrorKind::NAME_NOT_ALLOWED},
      {folder.file("a>b.tsv"), ErrorKind::NAME_NOT_ALLOWED},
      {folder.file("a\"b.tsv"), ErrorKind::NAME_NOT_ALLOWED},
      {folder.file("a|b.tsv"), ErrorKind::NAME_NOT_ALLOWED},
      {folder.file("Журнал?\\j.tsv"), ErrorKind::NAME_NOT_ALLOWED},
      {folder.file("a\tb.tsv"), ErrorKind::NAME_NOT_ALLOWED},
      {folder.file("a\x1b.tsv"), ErrorKind::NAME_NOT_ALLOWED},
      // A colon: a stream of the file "file.tsv" on NTFS.
      {folder.file("file.tsv:journal"), ErrorKind::NAME_NOT_ALLOWED},
      // Windows' own word on a file named with a separator after it.
      {folder.file("file.tsv") + "\\", ErrorKind::NAME_NOT_ALLOWED},
  };
  for (const Case& c : cases) {
    for (const Access access : {Access::READ_AND_ADD, Access::READ}) {
      const File file(c.path, access);
      EXPECT_EQ(file.error().kind, c.kind) << c.path << (access == Access::READ ? " read" : "");
      EXPECT_FALSE(file.missing()) << c.path;
    }
  }
}

TEST(FolderReader, RefusesTheNamesOfDevicesAndOpensNoDevice) {
  Folder folder;
  std::filesystem::create_directory(folder.path / "class");
  File(folder.file("class\\a.tsv"), Access::READ_AND_ADD).add("a\n");
  const FolderReader reader(folder.file("class"), ".tsv");
  ASSERT_FALSE(reader.error());
  struct Case {
    std::string name;
    ErrorKind kind;
  };
  const Case cases[] = {
      {"a.tsv", ErrorKind::NONE},
      // A device's name, which no file of a folder has, is refused before anything is opened:
      // NUL as any other, though a File takes it alone.
      {"NUL", ErrorKind::DEVICE},
      {"nul.tsv", ErrorKind::DEVICE},
      {"CON.tsv", ErrorKind::DEVICE},
      {"COM1.tsv", ErrorKind::DEVICE},
      {"q?.tsv", ErrorKind::NAME_NOT_ALLOWED},
      {"a.tsv:stream", ErrorKind::NAME_NOT_ALLOWED},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reader.open(c.name).error().kind, c.kind) << c.name;
  }
  // Nor is a folder named as a device.
  EXPECT_EQ(FolderReader("CON", ".tsv").error().kind, ErrorKind::DEVICE);
  EXPECT_EQ(FolderReader(folder.file("class?"), ".tsv").error().kind, ErrorKind::NAME_NOT_ALLOWED);
}

// Makes `path` a symbolic link to `target`, with `flags` of CreateSymbolicLinkW. Returns true when
// a link is there afterwards.
bool make_link(const std::string& path, const wchar_t* target, DWORD flags) {
  CreateSymbolicLinkW(wide(path).c_str(), target,
                      flags | SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
  const DWORD attributes = GetFileAttributesW(wide(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

TEST(FolderReader, ListsALinkAndRefusesToOpenIt) {
  Folder folder;
  std::filesystem::create_directories(folder.path / "class" / "folder");
  File(folder.file("class\\a.tsv"), Access::READ_AND_ADD).add("a\n");
  // Links, to a journal of the folder and to a folder, where Windows lets this user make them:
  // in developer mode, or as an administrator. Wine 8 makes none, though it says it made them.
  if (!make_link(folder.file("class\\e.tsv"), L"a.tsv", 0) ||
      !make_link(folder.file("class\\to-folder.tsv"), L"folder", SYMBOLIC_LINK_FLAG_DIRECTORY)) {
    GTEST_SKIP() << "no link could be made here";
  }
  const FolderReader reader(folder.file("class"), ".tsv");
  ASSERT_FALSE(reader.error());
  EXPECT_EQ(reader.names(), (std::vector<std::string>{"a.tsv", "e.tsv", "to-folder.tsv"}));
  struct Case {
    std::string name;
    ErrorKind kind;
  };
  const Case cases[] = {
      {"a.tsv", ErrorKind::NONE},
      {"e.tsv", ErrorKind::LINK},
      {"to-folder.tsv", ErrorKind::LINK},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reader.open(c.name).error().kind, c.kind) << c.name;
  }
}

}  // namespace
