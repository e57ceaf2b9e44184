#include "platform/files_posix.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <new>
#include <string>
#include <utility>
#include <vector>

#ifdef __linux__
#include <linux/fs.h>  // RENAME_EXCHANGE, for renameat2 called by its number
#include <sched.h>
#endif

#include "platform/files.h"
#include "platform/testing.h"

namespace {

TEST(StateFolderFrom, PrefersAnAbsoluteXdgStateHomeThenHome) {
  struct Case {
    const char* xdg_state_home;
    const char* home;
    const char* path;
    const char* base = "";
  };
  const Case cases[] = {
      // $XDG_STATE_HOME is made when it is not there, in the folder it is in.
      {"/home/anna/.state", "/home/anna", "/home/anna/.state", "/home/anna"},
      {"/var/state/", "/home/anna", "/var/state", "/var"},
      {"/var//state//", "/home/anna", "/var//state", "/var"},
      {"/", "/home/anna", "/", "/"},
      {"//", "/home/anna", "/", "/"},
      {"/state", nullptr, "/state", "/"},
      {"/state", "", "/state", "/"},
      // Unset, empty or relative: HOME's own place.
      {nullptr, "/home/anna", "/home/anna/.local/state", "/home/anna"},
      {"", "/home/anna", "/home/anna/.local/state", "/home/anna"},
      {"state", "/home/anna", "/home/anna/.local/state", "/home/anna"},
      {"./state", "/home/anna", "/home/anna/.local/state", "/home/anna"},
      {"~/state", "/home/anna/", "/home/anna/.local/state", "/home/anna"},
      {nullptr, "/", "/.local/state", "/"},
      {nullptr, "/home/Анна", "/home/Анна/.local/state", "/home/Анна"},
      // No place at all.
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
      {"", "", ""},
      {"state", nullptr, ""},
  };
  for (const Case& c : cases) {
    const StateFolder place = state_folder_from(c.xdg_state_home, c.home);
    EXPECT_EQ(place.path, c.path) << (c.xdg_state_home ? c.xdg_state_home : "(unset)") << ", "
                                  << (c.home ? c.home : "(unset)");
    EXPECT_EQ(place.base, c.base) << c.path;
  }
}

// Another user than this test's, whose files a journal must not be kept in.
constexpr uid_t NOBODY = 65534;
// An ordinary user, as whom the superuser runs what a learner does: no account is needed.
constexpr uid_t LEARNER = 64123;

TEST(FileToAdd, MakesItsFileForItsOwnerAlone) {
  Folder folder;
  const std::string path = folder.file("journal.tsv");
  ASSERT_FALSE(File(path, Access::READ_AND_ADD).error());
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

// Returns how many descriptors this process has open.
std::ptrdiff_t open_descriptors() {
  const std::filesystem::directory_iterator open("/dev/fd");
  return std::distance(begin(open), end(open));
}

TEST(File, MovedOrGivenAnotherFileKeepsOneDescriptorOpenForEachFile) {
  Folder folder;
  File(folder.file("a.tsv"), Access::READ_AND_ADD).add("a\n");
  const std::ptrdiff_t before = open_descriptors();
  {
    File first(folder.file("a.tsv"), Access::READ);
    File second(folder.file("a.tsv"), Access::READ);
    ASSERT_EQ(open_descriptors(), before + 2);
    // The file that `first` held is closed as it takes over the other's.
    first = std::move(second);
    EXPECT_EQ(open_descriptors(), before + 1);
    File moved(std::move(first));
    EXPECT_EQ(open_descriptors(), before + 1);
  }
  EXPECT_EQ(open_descriptors(), before);
}

TEST(Files, RefuseAFifoAtOnceRatherThanWaitOnIt) {
  Folder folder;
  const std::string fifo = folder.file("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(File(fifo, Access::READ_AND_ADD).error().kind, ErrorKind::NOT_A_FILE);
  EXPECT_EQ(File(fifo, Access::READ).error().kind, ErrorKind::NOT_A_FILE);
  // Nothing waited for a writer or a reader that never comes.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST(FileToAdd, FollowsALinkOfItsOwnUser) {
  Folder folder;
  const std::string own = folder.file("own.tsv");
  ASSERT_EQ(File(own, Access::READ_AND_ADD).add("a\n"), 2u);
  const std::string link = folder.file("link.tsv");
  ASSERT_EQ(symlink(own.c_str(), link.c_str()), 0);
  {
    File through_link(link, Access::READ_AND_ADD);
    EXPECT_FALSE(through_link.error());
    EXPECT_EQ(through_link.add("b\n"), 2u);
  }
  struct stat status {};
  ASSERT_EQ(stat(own.c_str(), &status), 0);
  EXPECT_EQ(status.st_size, 4);
}

TEST(FileToAdd, GoesThroughLinksAndParentFoldersAsTheSystemsOwnLookupDoes) {
  Folder folder;
  std::filesystem::create_directories(folder.path / "a" / "b");
  // A link to a folder, whose ".." is the folder that its target is in; a chain of links in the
  // file's place, relative and absolute; two links that lead to each other; a link to a folder
  // that is not there.
  ASSERT_EQ(symlink("a/b", folder.file("to-b").c_str()), 0);
  ASSERT_EQ(symlink("next", folder.file("first").c_str()), 0);
  ASSERT_EQ(symlink(folder.file("a/chained.tsv").c_str(), folder.file("next").c_str()), 0);
  ASSERT_EQ(symlink("loop-2", folder.file("loop-1").c_str()), 0);
  ASSERT_EQ(symlink("loop-1", folder.file("loop-2").c_str()), 0);
  ASSERT_EQ(symlink("nowhere/x", folder.file("to-nowhere").c_str()), 0);
  struct Case {
    std::string path;
    int error;         // the errno, 0 when the line is added
    std::string file;  // where it is added
  };
  const Case cases[] = {
      {folder.file("to-b/../up.tsv"), 0, folder.file("a/up.tsv")},
      {folder.file("a/./b//../../down.tsv"), 0, folder.file("down.tsv")},
      {folder.file("to-b/./in-b.tsv"), 0, folder.file("a/b/in-b.tsv")},
      {folder.file("first"), 0, folder.file("a/chained.tsv")},
      {folder.file("loop-1"), ELOOP, ""},
      {folder.file("loop-1/journal.tsv"), ELOOP, ""},
      {folder.file("to-nowhere"), ENOENT, ""},
      {folder.file("a/"), EISDIR, ""},
      {folder.file("a/.."), EISDIR, ""},
      {folder.file("missing/journal.tsv"), ENOENT, ""},
  };
  for (const Case& c : cases) {
    File journal(c.path, Access::READ_AND_ADD);
    EXPECT_EQ(journal.error().code, c.error) << c.path;
    if (c.error != 0) continue;
    EXPECT_EQ(journal.add("answer\n"), 7u) << c.path;
    struct stat status {};
    ASSERT_EQ(stat(c.file.c_str(), &status), 0) << c.path;
    EXPECT_EQ(status.st_size, 7) << c.path;
  }
  EXPECT_FALSE(std::filesystem::exists(folder.path / "nowhere"));
}

// Returns the name of `kind`, for a result that crosses from one process to another.
std::string kind_name(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::NONE:
      return "none";
    case ErrorKind::SYSTEM:
      return "system";
    case ErrorKind::NOT_A_FILE:
      return "not a file";
    case ErrorKind::FILE_OF_ANOTHER:
      return "file of another";
    case ErrorKind::LINK_OF_ANOTHER:
      return "link of another";
    case ErrorKind::LINK:
      return "link";
    case ErrorKind::FOLDER_OF_ANOTHER:
      return "folder of another";
    case ErrorKind::HARD_LINKED:
      return "hard linked";
    case ErrorKind::DEVICE:
      return "device";
    case ErrorKind::NAME_NOT_ALLOWED:
      return "name not allowed";
  }
  return "?";
}

TEST(FolderReader, RefusesALinkOfAnyoneAndWhatIsNoRegularFileAtOnce) {
  Folder folder;
  std::filesystem::create_directory(folder.path / "class");
  ASSERT_EQ(File(folder.file("class/a.tsv"), Access::READ_AND_ADD).add("a\n"), 2u);
  // The user's own links: to a journal of the folder, to the folder itself, and to nothing.
  ASSERT_EQ(symlink("a.tsv", folder.file("class/e.tsv").c_str()), 0);
  ASSERT_EQ(symlink(".", folder.file("class/folder-link.tsv").c_str()), 0);
  ASSERT_EQ(symlink("nowhere.tsv", folder.file("class/dangling.tsv").c_str()), 0);
  // A FIFO, which nobody writes to, and a socket.
  ASSERT_EQ(mkfifo(folder.file("class/f.tsv").c_str(), 0600), 0);
  const int socket_fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(socket_fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_path = folder.file("class/s.tsv");
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  socket_path.copy(address.sun_path, socket_path.size());
  const bool bound =
      bind(socket_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(socket_fd);
  ASSERT_TRUE(bound);

  const auto started = std::chrono::steady_clock::now();
  const FolderReader reader(folder.file("class"), ".tsv");
  ASSERT_FALSE(reader.error());
  EXPECT_EQ(reader.names(), (std::vector<std::string>{"a.tsv", "dangling.tsv", "e.tsv", "f.tsv",
                                                      "folder-link.tsv", "s.tsv"}));
  struct Case {
    const char* name;
    ErrorKind kind;
  };
  const Case cases[] = {
      {"a.tsv", ErrorKind::NONE},           {"dangling.tsv", ErrorKind::LINK},
      {"e.tsv", ErrorKind::LINK},           {"f.tsv", ErrorKind::NOT_A_FILE},
      {"folder-link.tsv", ErrorKind::LINK}, {"s.tsv", ErrorKind::NOT_A_FILE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kind_name(reader.open(c.name).error().kind), kind_name(c.kind)) << c.name;
  }
  // Nothing waited for a writer to the FIFO that never comes.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

// The cases of another user's files, links and folders: the superuser plants them as NOBODY, and
// opens the files both as itself and, with its privileges dropped, as an ordinary LEARNER, each
// with a folder of its own.
class OtherUsers : public ::testing::TestWithParam<uid_t> {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "only the superuser can give files to another user";
  }
};

// Makes the folder `path`, of `owner`'s, user and group, with the mode `mode`.
void make_folder_of(const std::string& path, uid_t owner, mode_t mode) {
  ASSERT_EQ(mkdir(path.c_str(), 0700), 0) << path;
  ASSERT_EQ(chown(path.c_str(), owner, owner), 0) << path;
  ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
}

TEST_P(OtherUsers, AFileIsNeverAddedToThroughAnotherUsersFileLinkOrFolder) {
  const uid_t user = GetParam();
  Folder folder;
  ASSERT_EQ(chmod(folder.file("").c_str(), 0755), 0);
  // A file of the superuser's own, which a planted link must not lead to.
  const std::string target = folder.file("target");
  ASSERT_EQ(File(target, Access::READ_AND_ADD).add("secret\n"), 7u);
  // The user's own folder, and a folder of the superuser's that everyone may write in, as /tmp.
  const std::string own = folder.file("own");
  make_folder_of(own, user, 0755);
  const std::string shared_tmp = folder.file("tmp");
  make_folder_of(shared_tmp, 0, 01777);
  // Another user's file, link to the superuser's file, dangling link and folders.
  const std::string file = folder.file("tmp/theirs.tsv");
  ASSERT_FALSE(File(file, Access::READ_AND_ADD).error());
  ASSERT_EQ(chown(file.c_str(), NOBODY, NOBODY), 0);
  ASSERT_EQ(chmod(file.c_str(), 0666), 0);
  const std::string link = folder.file("tmp/planted.tsv");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  ASSERT_EQ(lchown(link.c_str(), NOBODY, NOBODY), 0);
  const std::string dangling = folder.file("tmp/dangling.tsv");
  ASSERT_EQ(symlink(folder.file("own/made-through-link").c_str(), dangling.c_str()), 0);
  ASSERT_EQ(lchown(dangling.c_str(), NOBODY, NOBODY), 0);
  std::filesystem::create_directories(folder.path / "shared" / "schet");
  ASSERT_EQ(chown(folder.file("shared").c_str(), NOBODY, NOBODY), 0);
  ASSERT_EQ(chown(folder.file("shared/schet").c_str(), NOBODY, NOBODY), 0);
  ASSERT_EQ(chmod(folder.file("shared").c_str(), 0777), 0);
  ASSERT_EQ(chmod(folder.file("shared/schet").c_str(), 0777), 0);
  // A link of another user's as a folder on the way, to the user's own folder.
  const std::string folder_link = folder.file("tmp/folder-link");
  ASSERT_EQ(symlink(own.c_str(), folder_link.c_str()), 0);
  ASSERT_EQ(lchown(folder_link.c_str(), NOBODY, NOBODY), 0);
  // The user's own file, and the user's own link to it.
  const std::string own_file = folder.file("own/journal.tsv");
  const std::string own_link = folder.file("own/link.tsv");
  ASSERT_EQ(symlink(own_file.c_str(), own_link.c_str()), 0);
  ASSERT_EQ(lchown(own_link.c_str(), user, user), 0);

  struct Case {
    std::string path;
    std::string base;
    ErrorKind kind;
  };
  const Case cases[] = {
      {file, "", ErrorKind::FILE_OF_ANOTHER},
      {link, "", ErrorKind::LINK_OF_ANOTHER},
      {dangling, "", ErrorKind::LINK_OF_ANOTHER},
      {folder.file("shared/schet/journal.tsv"), "", ErrorKind::FOLDER_OF_ANOTHER},
      // A file kept by default may not be made in a folder of another user either.
      {folder.file("shared/schet/journal.tsv"), folder.file("shared"),
       ErrorKind::FOLDER_OF_ANOTHER},
      {folder.file("shared/state/schet/journal.tsv"), folder.file("shared"),
       ErrorKind::FOLDER_OF_ANOTHER},
      {folder_link + "/journal.tsv", "", ErrorKind::LINK_OF_ANOTHER},
      // The user's own file in the user's own folder is made, and the user's own link to it is
      // followed; the superuser's folders, as /tmp, are no other user's.
      {own_file, "", ErrorKind::NONE},
      {own_link, "", ErrorKind::NONE},
      {folder.file("own/state/schet/journal.tsv"), own, ErrorKind::NONE},
      {folder.file("tmp/mine.tsv"), "", ErrorKind::NONE},
  };
  for (const Case& c : cases) {
    const std::string result = as_user(user, [&c] {
      File journal(c.path, Access::READ_AND_ADD, c.base);
      const std::size_t added = journal.add("answer\n");
      return kind_name(journal.error().kind) + (added > 0 ? ", added" : "");
    });
    EXPECT_EQ(result, kind_name(c.kind) + (c.kind == ErrorKind::NONE ? ", added" : "")) << c.path;
  }
  // Nothing was written or made anywhere else.
  struct stat status {};
  ASSERT_EQ(stat(target.c_str(), &status), 0);
  EXPECT_EQ(status.st_size, 7);
  ASSERT_EQ(stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_size, 0);
  EXPECT_FALSE(std::filesystem::exists(folder.path / "own" / "made-through-link"));
  EXPECT_FALSE(std::filesystem::exists(folder.path / "shared" / "state"));
  EXPECT_FALSE(std::filesystem::exists(folder.path / "shared" / "schet" / "journal.tsv"));
  // What the user made is the user's, for the user alone.
  ASSERT_EQ(stat(own_file.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, user);
  EXPECT_EQ(status.st_size, 14) << "added to twice, once through the link";
}

// Returns what opening the file at `path` for `access` as the user `user` gives: the kind of
// error, and what was read, or that nothing was there.
std::string read_as(uid_t user, const std::string& path, Access access) {
  return as_user(user, [&path, access] {
    File file(path, access);
    std::string result = kind_name(file.error().kind);
    if (file.missing()) result += ", missing";
    if (file.error()) return result;
    std::string contents;
    char block[64];
    while (const std::size_t count = file.read(block)) contents.append(block, count);
    return result + ", read \"" + contents + "\"";
  });
}

// Makes `path` a link to `target` that belongs to `owner`.
void plant_link(const std::string& target, const std::string& path, uid_t owner) {
  ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0) << path;
  ASSERT_EQ(lchown(path.c_str(), owner, owner), 0) << path;
}

// Makes the file `path`, holding `text`, of `owner`'s with the mode `mode`.
void make_file(const std::string& path, const std::string& text, uid_t owner, mode_t mode) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(fd, 0) << path;
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  ASSERT_TRUE(written) << path;
  ASSERT_EQ(chown(path.c_str(), owner, owner), 0) << path;
  ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
}

TEST_P(OtherUsers, AFileWithAnotherNameIsNeitherAddedToNorReadAsTheUsersOwn) {
  // Another user who may make a hard link to a file (as the owner of a file that anyone may write,
  // or wherever the system lets them) plants a second name for it in a shared folder.
  const uid_t user = GetParam();
  Folder folder;
  ASSERT_EQ(chmod(folder.file("").c_str(), 0755), 0);
  const std::string own = folder.file("own");
  make_folder_of(own, user, 0755);
  const std::string shared_tmp = folder.file("tmp");
  make_folder_of(shared_tmp, 0, 01777);
  const std::string journal = folder.file("own/journal.tsv");
  make_file(journal, "secret\n", user, 0600);
  const std::string planted = folder.file("tmp/planted.tsv");
  ASSERT_EQ(link(journal.c_str(), planted.c_str()), 0);

  struct Case {
    std::string path;
    Access access;
    std::string result;
  };
  const Case cases[] = {
      {planted, Access::READ_AND_ADD, "hard linked"},
      {planted, Access::READ_OWN, "hard linked"},
      // The file's first name is no better: which of the two came first, nobody can tell.
      {journal, Access::READ_AND_ADD, "hard linked"},
      {journal, Access::READ_OWN, "hard linked"},
      // A file named to be read is read whatever names it has.
      {planted, Access::READ, "none, read \"secret\n\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_as(user, c.path, c.access), c.result)
        << c.path << " for " << static_cast<int>(c.access);
  }
  struct stat status {};
  ASSERT_EQ(stat(journal.c_str(), &status), 0);
  EXPECT_EQ(status.st_size, 7) << "nothing added";
  // Its other name gone, the file is the user's own again.
  ASSERT_EQ(unlink(planted.c_str()), 0);
  EXPECT_EQ(read_as(user, journal, Access::READ_OWN), "none, read \"secret\n\"");
}

TEST_P(OtherUsers, AFileNamedIsReadFromAnyoneButTheUsersOwnOnlyUnderTheChecksOfAdding) {
  const uid_t user = GetParam();
  Folder folder;
  ASSERT_EQ(chmod(folder.file("").c_str(), 0755), 0);
  // The user's own folder, another user's (as a learner's is to a teacher), and a folder of the
  // superuser's that everyone may write in, as /tmp.
  const std::string own = folder.file("own");
  make_folder_of(own, user, 0755);
  const std::string theirs = folder.file("theirs");
  make_folder_of(theirs, NOBODY, 0755);
  const std::string shared_tmp = folder.file("tmp");
  make_folder_of(shared_tmp, 0, 01777);
  // The user's own journal and the user's own link to it; another user's journal in the user's
  // folder and in their own, each readable by anyone; and another user's links to the user's
  // journal, as the file and as a folder on the way.
  const std::string journal = folder.file("own/journal.tsv");
  make_file(journal, "mine\n", user, 0600);
  const std::string own_link = folder.file("own/link.tsv");
  plant_link(journal, own_link, user);
  const std::string their_file = folder.file("own/theirs.tsv");
  make_file(their_file, "theirs\n", NOBODY, 0644);
  const std::string in_their_folder = folder.file("theirs/journal.tsv");
  make_file(in_their_folder, "in theirs\n", NOBODY, 0644);
  const std::string their_link = folder.file("tmp/planted.tsv");
  plant_link(journal, their_link, NOBODY);
  const std::string their_folder_link = folder.file("tmp/folder");
  plant_link(own, their_folder_link, NOBODY);
  // The superuser's link, as the system's own links are, to a file that anyone may read.
  const std::string superusers_file = folder.file("tmp/superusers.tsv");
  make_file(superusers_file, "root's\n", 0, 0644);
  const std::string superusers_link = folder.file("tmp/superusers-link.tsv");
  plant_link(superusers_file, superusers_link, 0);

  struct Case {
    std::string path;
    Access access;
    std::string result;  // for the superuser and the learner alike, unless `as_learner`
    std::string as_learner = "";
  };
  const std::string mine = "none, read \"mine\n\"";
  const Case cases[] = {
      {journal, Access::READ_OWN, mine},
      {journal, Access::READ, mine},
      {own_link, Access::READ_OWN, mine},
      {own_link, Access::READ, mine},
      // Another user's file, and a file in another user's folder: read when it is named, never as
      // the user's own.
      {their_file, Access::READ, "none, read \"theirs\n\""},
      {their_file, Access::READ_OWN, "file of another"},
      {in_their_folder, Access::READ, "none, read \"in theirs\n\""},
      {in_their_folder, Access::READ_OWN, "folder of another"},
      // Another user's link is followed for neither, as the file or on the way to it.
      {their_link, Access::READ, "link of another"},
      {their_link, Access::READ_OWN, "link of another"},
      {their_folder_link + "/journal.tsv", Access::READ, "link of another"},
      {their_folder_link + "/journal.tsv", Access::READ_OWN, "link of another"},
      // The superuser's link is followed to a file named; in the file's place it is no link of
      // the learner's own.
      {superusers_link, Access::READ, "none, read \"root's\n\""},
      {superusers_link, Access::READ_OWN, "none, read \"root's\n\"", "link of another"},
      // A file that is not there is missing, and not made when it is read as the user's own.
      {folder.file("own/missing.tsv"), Access::READ, "system, missing"},
      {folder.file("own/missing.tsv"), Access::READ_OWN, "system, missing"},
      {folder.file("own/missing/journal.tsv"), Access::READ_OWN, "system, missing"},
  };
  for (const Case& c : cases) {
    const std::string expected = user != 0 && !c.as_learner.empty() ? c.as_learner : c.result;
    EXPECT_EQ(read_as(user, c.path, c.access), expected)
        << c.path << " for " << static_cast<int>(c.access);
  }
  EXPECT_FALSE(std::filesystem::exists(folder.path / "own" / "missing.tsv"));
}

// Returns what reading the folder at `path` as the user `user` gives: the kind of its error, and
// for each name listed, what the file holds or why it could not be opened; a system's error with
// its words.
std::string read_folder_as(uid_t user, const std::string& path) {
  return as_user(user, [&path] {
    // Returns the kind of `error`, with the system's words for its code.
    const auto told = [](const Error& error) {
      return kind_name(error.kind) +
             (error.kind == ErrorKind::SYSTEM ? ", " + std::string(std::strerror(error.code)) : "");
    };
    const FolderReader folder(path, ".tsv");
    std::string result = told(folder.error());
    for (const std::string& name : folder.names()) {
      File file = folder.open(name);
      result += "; " + name + ": ";
      if (file.error()) {
        result += told(file.error());
        continue;
      }
      std::string contents;
      char block[64];
      while (const std::size_t count = file.read(block)) contents.append(block, count);
      result += "read \"" + contents + "\"";
    }
    return result;
  });
}

TEST_P(OtherUsers, AClassFolderIsReadFromAnyoneButNeverThroughAnotherUsersLink) {
  const uid_t user = GetParam();
  Folder folder;
  ASSERT_EQ(chmod(folder.file("").c_str(), 0755), 0);
  // A class's folder of another user's, as a teacher reads the learners': a journal that anyone
  // may read, one that its owner alone may read, and its owner's link to the first.
  const std::string class_folder = folder.file("class");
  make_folder_of(class_folder, NOBODY, 0755);
  make_file(folder.file("class/a.tsv"), "a\n", NOBODY, 0644);
  make_file(folder.file("class/g.tsv"), "g\n", NOBODY, 0600);
  plant_link("a.tsv", folder.file("class/h.tsv"), NOBODY);
  // Another user's folder that its owner alone may read.
  const std::string closed = folder.file("closed");
  make_folder_of(closed, NOBODY, 0700);
  make_file(folder.file("closed/c.tsv"), "c\n", NOBODY, 0644);
  // Links to the class's folder: another user's and the superuser's in a folder that everyone
  // may write in, as /tmp, and the user's own in the user's folder.
  make_folder_of(folder.file("tmp"), 0, 01777);
  plant_link(class_folder, folder.file("tmp/theirs"), NOBODY);
  plant_link(class_folder, folder.file("tmp/superusers"), 0);
  make_folder_of(folder.file("own"), user, 0755);
  plant_link(class_folder, folder.file("own/link"), user);

  const std::string no_right = "system, " + std::string(std::strerror(EACCES));
  struct Case {
    std::string path;
    std::string result;  // for the superuser and the learner alike, unless `as_learner`
    std::string as_learner = "";
  };
  const std::string in_class = "none; a.tsv: read \"a\n\"; g.tsv: read \"g\n\"; h.tsv: link";
  const std::string in_class_as_learner =
      "none; a.tsv: read \"a\n\"; g.tsv: " + no_right + "; h.tsv: link";
  const Case cases[] = {
      {class_folder, in_class, in_class_as_learner},
      {folder.file("tmp/superusers"), in_class, in_class_as_learner},
      {folder.file("own/link"), in_class, in_class_as_learner},
      {folder.file("tmp/theirs"), "link of another"},
      {folder.file("tmp/theirs/"), "link of another"},
      {closed, "none; c.tsv: read \"c\n\"", no_right},
  };
  for (const Case& c : cases) {
    const std::string expected = user != 0 && !c.as_learner.empty() ? c.as_learner : c.result;
    EXPECT_EQ(read_folder_as(user, c.path), expected) << c.path;
  }
}

#ifdef __linux__
// What another user swapping two names over and over and the superuser, who watches it, share.
struct Swapping {
  std::atomic<bool> stop{false};
  std::atomic<long> swaps{0};
  std::atomic<int> error{0};  // the errno of a swap that failed
};

// Another user, NOBODY, who swaps the names `first` and `second` in the folder `folder` with
// renameat2(RENAME_EXCHANGE), over and over, in a process of its own, until it is stopped; an
// even number of times, so that the names are as they were when it stops.
class Swapper {
 public:
  Swapper(const std::string& folder, const std::string& first, const std::string& second)
      : shared_(static_cast<Swapping*>(mmap(nullptr, sizeof(Swapping), PROT_READ | PROT_WRITE,
                                            MAP_SHARED | MAP_ANONYMOUS, -1, 0))) {
    new (shared_) Swapping;
    child_ = fork();
    if (child_ != 0) return;
    if (setgroups(0, nullptr) != 0 || setgid(NOBODY) != 0 || setuid(NOBODY) != 0) _exit(1);
    const int dir = open(folder.c_str(), O_PATH | O_DIRECTORY);
    while (!shared_->stop) {
      for (int twice = 0; twice < 2; ++twice) {
        if (syscall(SYS_renameat2, dir, first.c_str(), dir, second.c_str(), RENAME_EXCHANGE) != 0) {
          shared_->error = errno;
          _exit(1);
        }
      }
      ++shared_->swaps;
    }
    _exit(0);
  }
  Swapper(const Swapper&) = delete;
  Swapper& operator=(const Swapper&) = delete;
  ~Swapper() {
    stop();
    munmap(shared_, sizeof(Swapping));
  }

  // Waits until the first swaps are done, or have failed; returns the errno of the failure, or 0.
  int started() const {
    while (shared_->swaps == 0 && shared_->error == 0) sched_yield();
    return shared_->error;
  }

  // Stops the swapping; returns how many pairs of swaps were done.
  long stop() {
    shared_->stop = true;
    if (child_ > 0) waitpid(child_, nullptr, 0);
    child_ = -1;
    return shared_->swaps;
  }

 private:
  Swapping* shared_;
  pid_t child_ = -1;
};

TEST_P(OtherUsers, NothingIsAddedOutsideTheUsersOwnFileWhileAnotherUserSwapsInALink) {
  // A folder of the superuser's that another user's group may write in, without the sticky bit
  // (mode 2775): they may rename whatever is in it, the user's own entries too, and Linux follows
  // their links there. They swap one of the user's entries for a link of theirs, over and over,
  // while the user opens the journal and adds a line, a few hundred times.
  const uid_t user = GetParam();
  Folder folder;
  ASSERT_EQ(chmod(folder.file("").c_str(), 0755), 0);
  const std::string shared = folder.file("shared");
  ASSERT_EQ(mkdir(shared.c_str(), 0755), 0);
  ASSERT_EQ(chown(shared.c_str(), 0, NOBODY), 0);
  ASSERT_EQ(chmod(shared.c_str(), 02775), 0);
  // Where the links of theirs lead: another folder and file of the user's own, which a line added
  // by mistake would not be refused in.
  const std::string elsewhere = folder.file("elsewhere");
  make_folder_of(elsewhere, user, 0755);
  const std::string wrong = folder.file("elsewhere/journal.tsv");
  make_file(wrong, "secret\n", user, 0600);
  plant_link(elsewhere, folder.file("shared/folder-bait"), NOBODY);
  plant_link(wrong, folder.file("shared/file-bait"), NOBODY);
  // The user's own folder, with the journal in it; the user's own link to another journal of the
  // user's, outside the shared folder; and the user's journal in the shared folder itself.
  const std::string own = folder.file("shared/own");
  make_folder_of(own, user, 0755);
  make_file(folder.file("shared/own/journal.tsv"), "", user, 0600);
  make_file(folder.file("linked.tsv"), "", user, 0600);
  plant_link(folder.file("linked.tsv"), folder.file("shared/link.tsv"), user);
  make_file(folder.file("shared/journal.tsv"), "", user, 0600);

  struct Case {
    const char* what;
    std::string swapped;  // the user's entry in the shared folder
    std::string bait;     // the link of theirs that it is swapped with
    std::string path;     // the journal the user opens
    std::string file;     // the file that it is
  };
  const Case cases[] = {
      {"a folder on the way", "own", "folder-bait", folder.file("shared/own/journal.tsv"),
       folder.file("shared/own/journal.tsv")},
      {"the user's own link in the file's place", "link.tsv", "file-bait",
       folder.file("shared/link.tsv"), folder.file("linked.tsv")},
      {"the file itself", "journal.tsv", "file-bait", folder.file("shared/journal.tsv"),
       folder.file("shared/journal.tsv")},
  };
  constexpr int OPENINGS = 400;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The user's file, held open to be measured wherever it is named at the end.
    const int file = open(c.file.c_str(), O_RDONLY);
    ASSERT_GE(file, 0);
    struct stat status {};
    ASSERT_EQ(stat(wrong.c_str(), &status), 0);
    const off_t wrong_size = status.st_size;
    Swapper swapper(shared, c.swapped, c.bait);
    if (const int error = swapper.started(); error == EINVAL || error == ENOSYS) {
      close(file);
      GTEST_SKIP() << "the file system cannot exchange two names";
    }
    ASSERT_EQ(swapper.started(), 0) << std::strerror(swapper.started());
    const std::string result = as_user(user, [&c] {
      int added = 0;
      int refused = 0;
      for (int opening = 0; opening < OPENINGS; ++opening) {
        File journal(c.path, Access::READ_AND_ADD);
        if (journal.error()) {
          ++refused;
        } else if (journal.add("answer\n") == 7) {
          ++added;
        }
      }
      return std::to_string(added) + " added, " + std::to_string(refused) + " refused";
    });
    const long swaps = swapper.stop();
    int added = -1;
    int refused = -1;
    ASSERT_EQ(std::sscanf(result.c_str(), "%d added, %d refused", &added, &refused), 2) << result;
    // Every opening either added to the user's own file or was refused, and nothing reached the
    // file that the links lead to.
    EXPECT_EQ(added + refused, OPENINGS) << result;
    ASSERT_EQ(fstat(file, &status), 0);
    close(file);
    EXPECT_EQ(status.st_size, 7 * added) << result << ", " << swaps << " pairs of swaps";
    ASSERT_EQ(stat(wrong.c_str(), &status), 0);
    EXPECT_EQ(status.st_size, wrong_size) << result << ", " << swaps << " pairs of swaps";
  }
}
#endif

INSTANTIATE_TEST_SUITE_P(AsTheSuperuserAndAsALearner, OtherUsers,
                         ::testing::Values(uid_t{0}, LEARNER),
                         [](const ::testing::TestParamInfo<uid_t>& info) {
                           return info.param == 0 ? std::string("Superuser")
                                                  : std::string("Learner");
                         });

}  // namespace
