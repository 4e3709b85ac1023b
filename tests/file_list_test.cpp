#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/file_list.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "test_support.h"

namespace zq {
namespace {

using ::testing::Property;
using ::testing::Throws;
using ::testing::ThrowsMessage;

namespace fs = std::filesystem;
using Names = std::vector<std::string>;
using test::TempDir;

// A source directory with the kinds of entry a listing must tell apart
// (test::MakeListingTree).
class FileListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    src = test::MakeListingTree(tmp);
    list.SetLinkedTextListener([this](const std::string& t) { linked.push_back(t); });
  }
  // Everything a failed command must leave as it was.
  struct Snapshot {
    std::string dir, mask, cwd;
    Names items;
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot Take() { return {list.Directory(), list.Mask(), CurrentDir(), list.Items()}; }
  std::string LastLinked() const { return linked.empty() ? "(none)" : linked.back(); }

  TempDir tmp;
  std::string src;
  FileList list;
  Names linked;
};

const Names kAll = test::ListingTreeFiles();

TEST_F(FileListTest, StartsAtTheCurrentDirectory) {
  ChangeDir(tmp.path());
  FileList fresh;
  EXPECT_EQ(fresh.Directory(), tmp.path());
  EXPECT_EQ(fresh.Mask(), "*.*");
  EXPECT_TRUE(fresh.Empty());
  EXPECT_EQ(fresh.LinkedText(), "*.*");
}

TEST_F(FileListTest, ReadListMakesTheDirectoryCurrentAndListsSorted) {
  list.ApplyPath(src);
  EXPECT_EQ(list.Directory(), src);
  ChangeDir("/");  // as a directory dialog might leave it
  linked.clear();
  list.ReadList();
  EXPECT_EQ(CurrentDir(), src);
  EXPECT_EQ(list.Items(), kAll);
  EXPECT_EQ(list.Selected(), -1);
  EXPECT_EQ(linked, (Names{"*.*"}));
}

TEST_F(FileListTest, ReadListDropsTheSelection) {
  list.ApplyPath(src + "/b.txt");
  ASSERT_NE(list.Selected(), -1);
  list.ReadList();
  EXPECT_EQ(list.Selected(), -1);
  EXPECT_EQ(LastLinked(), "*.*");
}

TEST_F(FileListTest, DirectoryWithoutFilesListsNothing) {
  list.ApplyPath(tmp / "empty");
  EXPECT_TRUE(list.Empty());
  EXPECT_EQ(LastLinked(), "*.*");
}

TEST_F(FileListTest, Masks) {
  struct Case {
    std::string mask;
    Names items;
  } cases[] = {
      {"*.txt", {"A.txt", "a.txt", "b.txt", "link.txt", "ro.txt"}},
      {"*.txt;a*", {"A.txt", "a.txt", "a.txt", "b.txt", "link.txt", "ro.txt"}},  // matched twice, listed twice
      {"?.*", {"A.txt", "a.txt", "b.txt", "C.dat"}},
      {"*.DAT", {}},
      {"*.*;*", {"A.txt", "A.txt", "a.txt", "a.txt", "b.txt", "b.txt", "C.dat", "C.dat", "link.txt", "link.txt",
                 "notes", "notes", "ro.txt", "ro.txt"}},
  };
  for (const auto& c : cases) {
    list.ApplyPath(src + "/" + c.mask);
    EXPECT_EQ(list.Mask(), c.mask);
    EXPECT_EQ(list.Items(), c.items) << c.mask;
    EXPECT_EQ(LastLinked(), c.mask);
    list.ReadList();  // the mask stays for later reads
    EXPECT_EQ(list.Items(), c.items) << c.mask;
  }
}

TEST_F(FileListTest, ApplyPathToADirectory) {
  for (const std::string& path : {src, src + "/", src + "//", tmp / "elsewhere/../src"}) {
    list.ApplyPath("/");
    EXPECT_EQ(list.Directory(), "/");
    list.ApplyPath(path);
    EXPECT_EQ(list.Directory(), src) << path;  // as getcwd() names it
    EXPECT_EQ(CurrentDir(), src);
    EXPECT_EQ(list.Items(), kAll);
  }
  // Relative to the current directory.
  ChangeDir(tmp.path());
  list.ApplyPath("elsewhere");
  EXPECT_EQ(list.Directory(), tmp / "elsewhere");
  list.ApplyPath("../src/sub.txt");  // a directory with a dot in its name
  EXPECT_EQ(list.Directory(), tmp / "src/sub.txt");
  EXPECT_EQ(list.Items(), (Names{"inner.txt"}));
}

TEST_F(FileListTest, ApplyPathToTheShownDirectoryChangesNothing) {
  list.ApplyPath(src);
  list.Delete(0);
  ChangeDir(tmp / "elsewhere");  // as the directory dialog leaves it
  list.ApplyPath(src + "/");
  EXPECT_EQ(list.Count(), static_cast<int>(kAll.size()) - 1);  // not read again
  EXPECT_EQ(CurrentDir(), tmp / "elsewhere");
}

TEST_F(FileListTest, ApplyPathToAFileSelectsIt) {
  list.ApplyPath(src + "/b.txt");
  EXPECT_EQ(list.Directory(), src);
  EXPECT_EQ(list.Items(), kAll);
  ASSERT_NE(list.Selected(), -1);
  EXPECT_EQ(list.At(list.Selected()), "b.txt");
  EXPECT_EQ(list.LinkedText(), "b.txt");
  EXPECT_EQ(LastLinked(), "b.txt");

  // The same full path again does nothing at all.
  linked.clear();
  list.ApplyPath(src + "/b.txt");
  EXPECT_TRUE(linked.empty());

  // A file of the shown directory that the mask hides becomes the mask.
  list.ApplyPath(src + "/*.dat");
  list.ApplyPath(src + "/a.txt");
  EXPECT_EQ(list.Mask(), "a.txt");
  EXPECT_EQ(list.Items(), (Names{"a.txt"}));
  EXPECT_EQ(list.Selected(), 0);
  EXPECT_EQ(LastLinked(), "a.txt");
}

TEST_F(FileListTest, ApplyPathSelectsByExactName) {
  list.ApplyPath(src + "/a.txt");
  EXPECT_EQ(list.At(list.Selected()), "a.txt");
  list.ApplyPath(src + "/A.txt");
  EXPECT_EQ(list.At(list.Selected()), "A.txt");
}

TEST_F(FileListTest, MissingDirectoryChangesNothing) {
  list.ApplyPath(src + "/*.txt");
  ChangeDir(tmp / "elsewhere");
  const Snapshot before = Take();
  EXPECT_EQ(ErrorBoxText("File not found"), "File not found.");
  for (const std::string& path : {tmp / "missing", tmp / "missing/", tmp / "missing/*.dat", src + "/b.txt/x",
                                  std::string("relative-missing")}) {
    EXPECT_THAT([&] { list.ApplyPath(path); }, ThrowsMessage<IoError>("File not found")) << path;
    EXPECT_EQ(Take(), before) << path;
  }
}

// A directory that can be entered but not listed (here: no file descriptor
// left for opendir, which stops root too) leaves the list where it was.
TEST_F(FileListTest, DirectoryThatCannotBeListedChangesNothing) {
  list.ApplyPath(src + "/*.txt");
  ChangeDir(tmp / "elsewhere");
  const Snapshot before = Take();
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
  // The directory guard of ApplyPath holds one descriptor; opendir needs one more.
  int lowest = ::dup(0);
  ASSERT_GE(lowest, 0);
  ::close(lowest);
  // With one descriptor free the sanitizers' vptr check cannot run: a
  // sanitized build compiles this file with -fno-sanitize=vptr (tests/CMakeLists.txt).
  rlimit tight = old;
  tight.rlim_cur = static_cast<rlim_t>(lowest + 1);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
  EXPECT_THAT([&] { list.ApplyPath(tmp / "elsewhere"); }, ThrowsMessage<IoError>("Too many open files"));
  ::setrlimit(RLIMIT_NOFILE, &old);
  const Snapshot after = Take();
  EXPECT_EQ(after.dir, before.dir);
  EXPECT_EQ(after.mask, before.mask);
  EXPECT_EQ(after.cwd, before.cwd);
}

// A caller about to replace the names points the list elsewhere without a
// listing; the listing it skipped is made as soon as one is asked for.
TEST_F(FileListTest, DeferredApplyPathEntersWithoutListing) {
  list.ApplyPath(tmp / "empty");
  list.Add("kept");
  EXPECT_FALSE(list.ApplyPath(src, FileList::kDeferred));
  EXPECT_EQ(list.Directory(), src);
  EXPECT_EQ(CurrentDir(), src);
  EXPECT_EQ(list.Items(), Names{"kept"});
  EXPECT_FALSE(list.ApplyPath(src + "/*.txt", FileList::kDeferred));
  EXPECT_EQ(list.Mask(), "*.txt");
  EXPECT_EQ(list.Items(), Names{"kept"});

  // The same directory asked for with a listing: the skipped one is made now.
  EXPECT_TRUE(list.ApplyPath(src));
  EXPECT_EQ(list.Items(), (Names{"A.txt", "a.txt", "b.txt", "link.txt", "ro.txt"}));
  EXPECT_FALSE(list.ApplyPath(src));  // and only once

  // Names put in after a deferred move (a loaded project) are the list's.
  list.ApplyPath(tmp / "empty", FileList::kDeferred);
  list.Clear();
  list.Add("loaded");
  EXPECT_FALSE(list.ApplyPath(tmp / "empty"));
  EXPECT_EQ(list.Items(), Names{"loaded"});

  // A selected name that waits for a listing is not looked up by its path.
  list.ApplyPath(src, FileList::kDeferred);
  list.Select(0);
  EXPECT_TRUE(list.ApplyPath(src + "/notes"));
  EXPECT_EQ(list.At(list.Selected()), "notes");
}

TEST_F(FileListTest, DeferredApplyPathStillFailsWhereAListingWould) {
  list.ApplyPath(src);
  ChangeDir(tmp / "elsewhere");
  const Snapshot before = Take();
  EXPECT_THROW(list.ApplyPath(tmp / "missing", FileList::kDeferred), IoError);
  EXPECT_EQ(Take(), before);

  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
  int lowest = ::dup(0);  // the directory guard holds one descriptor; opendir needs one more
  ASSERT_GE(lowest, 0);
  ::close(lowest);
  rlimit tight = old;
  tight.rlim_cur = static_cast<rlim_t>(lowest + 1);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
  EXPECT_THROW(list.ApplyPath(tmp / "empty", FileList::kDeferred), IoError);
  ::setrlimit(RLIMIT_NOFILE, &old);
  EXPECT_EQ(Take(), before);
}

TEST_F(FileListTest, ReadListOfAVanishedDirectory) {
  tmp.Mkdir("doomed");
  tmp.Write("doomed/f", "x");
  list.ApplyPath(tmp / "doomed");
  ChangeDir(tmp.path());
  fs::remove_all(tmp / "doomed");
  EXPECT_THAT([&] { list.ReadList(); }, Throws<IoError>(Property(&IoError::code, ENOENT)));
  EXPECT_EQ(list.Items(), (Names{"f"}));
  EXPECT_EQ(list.Directory(), tmp / "doomed");
}

TEST_F(FileListTest, ApplyPathAfterTheCurrentDirectoryWasRemoved) {
  tmp.Mkdir("doomed");
  list.ApplyPath(tmp / "doomed");
  fs::remove(tmp / "doomed");  // the process now stands in a removed directory
  list.ApplyPath(src);
  EXPECT_EQ(list.Directory(), src);
  EXPECT_EQ(list.Items(), kAll);
}

// Removes a file the moment the list is reset: the file is gone between the
// checks of ApplyPath.
class RemoveOnReset : public ListObserver {
 public:
  explicit RemoveOnReset(std::string path) : path_(std::move(path)) {}
  void BeginReset() override { ::unlink(path_.c_str()); }

 private:
  std::string path_;
};

TEST_F(FileListTest, FileThatVanishesIsAnInvalidName) {
  RemoveOnReset remover(src + "/b.txt");
  list.SetObserver(&remover);
  const std::string path = src + "/b.txt";
  EXPECT_THAT([&] { list.ApplyPath(path); }, ThrowsMessage<Error>("Invalid file name - " + path));
  list.SetObserver(nullptr);
}

TEST_F(FileListTest, LinkedTextFollowsTheSelection) {
  list.ApplyPath(src);
  linked.clear();
  list.Select(2);
  list.Select(-1);
  EXPECT_EQ(linked, (Names{"b.txt", "*.*"}));
  list.Select(3);
  EXPECT_EQ(list.LinkedText(), "C.dat");
  linked.clear();
  list.Delete(3);  // the box keeps its text when the entry goes
  EXPECT_TRUE(linked.empty());
  EXPECT_EQ(list.LinkedText(), "*.*");
}

}  // namespace
}  // namespace zq
