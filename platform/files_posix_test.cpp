#include "platform/files_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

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
      {"/home/anna/.state", "/home/anna", "/home/anna/.state", "/home/anna/.state"},
      {"/var/state/", "/home/anna", "/var/state", "/var/state"},
      {"/", "/home/anna", "/", "/"},
      {"/state", nullptr, "/state", "/state"},
      {"/state", "", "/state", "/state"},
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

// The cases of another user's files, links and folders: the superuser plants them as NOBODY, and
// opens the files both as itself and, with its privileges dropped, as an ordinary LEARNER, each
// with a folder of its own.
class OtherUsers : public ::testing::TestWithParam<uid_t> {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "only the superuser can give files to another user";
  }
};

TEST_P(OtherUsers, AFileIsNeverAddedToThroughAnotherUsersFileLinkOrFolder) {
  const uid_t user = GetParam();
  Folder folder;
  ASSERT_EQ(chmod(folder.file("").c_str(), 0755), 0);
  // A file of the superuser's own, which a planted link must not lead to.
  const std::string target = folder.file("target");
  ASSERT_EQ(File(target, Access::READ_AND_ADD).add("secret\n"), 7u);
  // The user's own folder, and a folder of the superuser's that everyone may write in, as /tmp.
  const std::string own = folder.file("own");
  ASSERT_EQ(mkdir(own.c_str(), 0755), 0);
  ASSERT_EQ(chown(own.c_str(), user, user), 0);
  const std::string shared_tmp = folder.file("tmp");
  ASSERT_EQ(mkdir(shared_tmp.c_str(), 0755), 0);
  ASSERT_EQ(chmod(shared_tmp.c_str(), 01777), 0);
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

INSTANTIATE_TEST_SUITE_P(AsTheSuperuserAndAsALearner, OtherUsers,
                         ::testing::Values(uid_t{0}, LEARNER),
                         [](const ::testing::TestParamInfo<uid_t>& info) {
                           return info.param == 0 ? std::string("Superuser")
                                                  : std::string("Learner");
                         });

}  // namespace
