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
#include "commands/select_dir.h"
#include "core/project.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "mock/dialogs.h"
#include "test_support.h"

namespace zq {
namespace {

using ::testing::Property;
using ::testing::Throws;
using ::testing::ThrowsMessage;

namespace fs = std::filesystem;
using Names = std::vector<std::string>;
using test::TempDir;

// A source directory with the kinds of entry a listing must tell apart.
class FileListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"b.txt", "A.txt", "a.txt", "C.dat", "notes"}) tmp.Write(std::string("src/") + name, "x");
    tmp.Write("src/ro.txt", "x");
    ::chmod((tmp / "src/ro.txt").c_str(), 0444);  // read-only files are listed
    tmp.Write("src/.hidden.txt", "x");
    tmp.Mkdir("src/sub.txt");
    tmp.Write("src/sub.txt/inner.txt", "x");
    fs::create_symlink("notes", tmp / "src/link.txt");
    fs::create_symlink("gone", tmp / "src/dangling.txt");
    tmp.Mkdir("empty/onlydir");
    tmp.Write("empty/.dotfile", "x");
    tmp.Mkdir("elsewhere");
    src = tmp / "src";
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

const Names kAll = {"A.txt", "a.txt", "b.txt", "C.dat", "link.txt", "notes", "ro.txt"};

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

// ---- the main window's routines -----------------------------------------

class SourceDirTest : public FileListTest {
 protected:
  Project p;
};

TEST_F(SourceDirTest, ApplySourceDirListsEverythingAgain) {
  p.SourcePath = src + "/";
  ApplySourceDir(p);
  EXPECT_EQ(p.StatusText(), "Source dir - " + src + "/");  // SourcePath keeps its own text
  EXPECT_EQ(p.Unused.Directory(), src);
  EXPECT_EQ(p.Unused.Items(), kAll);
  EXPECT_EQ(CurrentDir(), src);

  // Moved away, then the same directory chosen again: the names come back.
  p.Unused.Select(0);
  p.MoveToTrash(p.Unused);
  p.Unused.Select(0);
  p.MoveToCategory(p.Unused, p.Categories[kProgram]);
  ChangeDir("/");
  ApplySourceDir(p);
  EXPECT_EQ(p.Unused.Items(), kAll);
  EXPECT_EQ(p.Unused.Selected(), -1);
  EXPECT_EQ(CurrentDir(), src);
}

// Counts the resets a list announces: each listing is one.
class ResetCounter : public ListObserver {
 public:
  int resets = 0;
  void BeginReset() override { ++resets; }
};

TEST_F(SourceDirTest, ApplySourceDirListsOnce) {
  ResetCounter counter;
  p.Unused.SetObserver(&counter);
  for (const std::string& path : {src, tmp / "empty", src}) {  // a new directory, and one already shown
    counter.resets = 0;
    p.SourcePath = path;
    ApplySourceDir(p);
    EXPECT_EQ(counter.resets, 2) << path;  // the emptying, then one listing
  }
  p.Unused.SetObserver(nullptr);
}

TEST_F(SourceDirTest, ApplySourceDirWithAPatternOrAFile) {
  p.SourcePath = src + "/*.txt";
  ApplySourceDir(p);
  EXPECT_EQ(p.Unused.Items(), (Names{"A.txt", "a.txt", "b.txt", "link.txt", "ro.txt"}));
  EXPECT_EQ(p.Unused.Mask(), "*.txt");

  // A file of the shown directory: the list was emptied first, so the file is
  // not found among the items and its name becomes the mask.
  p.SourcePath = src + "/b.txt";
  ApplySourceDir(p);
  EXPECT_EQ(p.Unused.Mask(), "b.txt");
  EXPECT_EQ(p.Unused.Items(), (Names{"b.txt"}));
  EXPECT_EQ(p.Unused.Selected(), -1);  // the closing read drops the selection

  // A file of a directory not yet shown: read with the mask in force, so the
  // file is found there and the mask stays.
  ChangeDir(tmp.path());
  Project other;
  other.SourcePath = src + "/a.txt";
  ApplySourceDir(other);
  EXPECT_EQ(other.Unused.Mask(), "*.*");
  EXPECT_EQ(other.Unused.Items(), kAll);
  EXPECT_EQ(other.Unused.Selected(), -1);
}

// A name with a line break could be saved in no project or batch file: it is
// listed nowhere, and the status bar says so while such names are left out.
TEST_F(SourceDirTest, NamesWithLineBreaksAreNotListedAndTheStatusBarSaysSo) {
  for (const char* name : {"two\nlines.txt", "cr\r.txt", "end\r\n", "\nstart.dat"}) tmp.Write("broken/" + std::string(name));
  tmp.Write("broken/fine.txt");
  std::vector<std::string> left_out;
  EXPECT_EQ(ListFiles(tmp / "broken", &left_out), Names{"fine.txt"});
  EXPECT_EQ(left_out.size(), 4u);
  EXPECT_FALSE(IsListableFile(tmp / "broken/cr\r.txt"));
  struct Case {
    std::string source;
    std::string status;
  } cases[] = {
      {tmp / "broken", " (4 files with line breaks in their names are not listed)"},
      {tmp / "broken/*.txt", " (2 files with line breaks in their names are not listed)"},
      {tmp / "broken/*.dat", " (1 file with a line break in its name is not listed)"},
      {src, ""},
  };
  for (const Case& c : cases) {
    p.SourcePath = c.source;
    ApplySourceDir(p);
    EXPECT_EQ(p.StatusText(), "Source dir - " + c.source + c.status);
    for (const auto& name : p.Unused.Items()) EXPECT_FALSE(HasLineBreak(name)) << name;
  }
  // The note follows the listing, whichever text stands before it.
  p.SourcePath = tmp / "broken/*.*";
  ApplySourceDir(p);
  p.SetStatusText("/a/project.qln");
  EXPECT_EQ(p.StatusText(), "/a/project.qln (4 files with line breaks in their names are not listed)");
}

TEST_F(SourceDirTest, ApplySourceDirOfAMissingDirectory) {
  p.SourcePath = src;
  ApplySourceDir(p);
  p.SourcePath = tmp / "missing";
  EXPECT_THAT([&] { ApplySourceDir(p); }, ThrowsMessage<IoError>("File not found"));
  EXPECT_EQ(p.StatusText(), "Source dir - " + (tmp / "missing"));
  EXPECT_TRUE(p.Unused.Empty());
  EXPECT_EQ(p.Unused.Directory(), src);
  EXPECT_EQ(p.Unused.Mask(), "*.*");
}

TEST_F(SourceDirTest, EmptySourcePathTakesTheListsDirectory) {
  ChangeDir(src);
  Project here;
  here.SourcePath.clear();
  ApplySourceDir(here);
  EXPECT_EQ(here.SourcePath, src);
  EXPECT_EQ(here.StatusText(), "Source dir - " + src);
  EXPECT_EQ(here.Unused.Items(), kAll);
}

// Answers like the directory dialog, which moves the current directory to
// what it shows: OK with `choice`, or Cancel.
mock::DirectoryDialog Dialog(bool ok, const std::string& choice) {
  mock::DirectoryDialog dialog;
  dialog.while_shown = [choice] { ChangeDir(choice); };
  if (ok) dialog.answer = choice;
  return dialog;
}

TEST_F(SourceDirTest, SelectDirOk) {
  p.SourcePath = tmp / "elsewhere";
  mock::DirectoryDialog dialog = Dialog(true, src);
  SelectDirCommand(p, dialog);
  EXPECT_EQ(dialog.offered, (Names{tmp / "elsewhere"}));
  EXPECT_EQ(p.SourcePath, src);
  EXPECT_EQ(p.StatusText(), "Source dir - " + src);
  EXPECT_EQ(p.Unused.Items(), kAll);
  EXPECT_EQ(CurrentDir(), src);
}

TEST_F(SourceDirTest, SelectDirCancelChangesNothingElse) {
  p.SourcePath = src;
  ApplySourceDir(p);
  p.Unused.Delete(0);
  const Names items = p.Unused.Items();
  const std::string status = p.StatusText();
  mock::DirectoryDialog dialog = Dialog(false, tmp / "elsewhere");
  SelectDirCommand(p, dialog);
  EXPECT_EQ(p.SourcePath, src);
  EXPECT_EQ(p.StatusText(), status);
  EXPECT_EQ(p.Unused.Items(), items);
  EXPECT_EQ(p.Unused.Directory(), src);
  EXPECT_EQ(CurrentDir(), tmp / "elsewhere");  // where the dialog left it
}

TEST_F(SourceDirTest, SelectDirWithEmptySourcePathKeepsTheOfferedDirectory) {
  ChangeDir(src);
  Project here;
  here.SourcePath.clear();
  mock::DirectoryDialog dialog = Dialog(false, tmp / "elsewhere");
  SelectDirCommand(here, dialog);
  EXPECT_EQ(dialog.offered, (Names{src}));
  EXPECT_EQ(here.SourcePath, src);  // even though cancelled
  EXPECT_EQ(here.StatusText(), "");
  EXPECT_TRUE(here.Unused.Empty());
}

}  // namespace
}  // namespace zq
