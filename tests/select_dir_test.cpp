// Choosing the source directory: Select Dir and the listing it starts.
#include "commands/select_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/project.h"
#include "mock/dialogs.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "platform/message_patterns.h"
#include "test_support.h"

namespace zq {
namespace {

using Names = std::vector<std::string>;
using ::testing::ThrowsMessage;
using test::TempDir;

// The scratch tree of test::MakeListingTree, its src/ as the source directory to be.
class SourceDirTest : public ::testing::Test {
 protected:
  void SetUp() override { src = test::MakeListingTree(tmp); }

  TempDir tmp;
  std::string src;
  Project p;
};

const Names kAll = test::ListingTreeFiles();

TEST_F(SourceDirTest, ApplySourceDirListsEverythingAgain) {
  p.SourcePath = src + "/";
  ApplySourceDir(p);
  EXPECT_EQ(p.StatusText().English(), "Source dir - " + src + "/");  // SourcePath keeps its own text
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
    EXPECT_EQ(p.StatusText().English(), "Source dir - " + c.source + c.status);
    for (const auto& name : p.Unused.Items()) EXPECT_FALSE(HasLineBreak(name)) << name;
  }
  // The note follows the listing, whichever text stands before it.
  p.SourcePath = tmp / "broken/*.*";
  ApplySourceDir(p);
  p.SetStatusText(Message(msg::kVerbatim, std::string("/a/project.qln")));
  EXPECT_EQ(p.StatusText().English(), "/a/project.qln (4 files with line breaks in their names are not listed)");
}

// Links to folders are left out unless links are kept, and the status bar
// says how many matched; kept, those that stay in the tree are names of
// their own. With subdirectories and without.
TEST_F(SourceDirTest, LinksToFoldersLeftOutAreCountedInTheStatusBarUnlessLinksAreKept) {
  TempDir other;
  const std::string linked = test::MakeLinkedTree(other);  // inlink, folder-link inside; elsewhere, up outside
  for (const bool subdirectories : {false, true}) {
    for (const bool keep : {false, true}) {
      SCOPED_TRACE(std::to_string(subdirectories) + std::to_string(keep));
      ArchiveSettings settings;
      settings.keep_links = keep;
      p.SetArchives(settings);
      p.SetSubdirectories(subdirectories);
      // After whatever Select Dir says of the folder.
      auto note = [&] {
        const std::string status = p.StatusText().English();
        const size_t open = status.rfind(" (");
        return open == std::string::npos ? std::string() : status.substr(open);
      };
      p.SourcePath = linked + "/*.*";
      ApplySourceDir(p);
      EXPECT_EQ(note(), keep ? " (2 links to folders are not listed)" : " (4 links to folders are not listed)");
      EXPECT_EQ(p.Unused.IndexOf("folder-link") >= 0, keep);
      EXPECT_EQ(p.Unused.IndexOf("inlink") >= 0, keep);
      EXPECT_LT(p.Unused.IndexOf("elsewhere"), 0);
      p.SourcePath = linked + "/e*";  // the mask counts only what it matches
      ApplySourceDir(p);
      EXPECT_EQ(note(), " (1 link to a folder is not listed)");
    }
  }
}

TEST_F(SourceDirTest, ApplySourceDirOfAMissingDirectory) {
  p.SourcePath = src;
  ApplySourceDir(p);
  p.SourcePath = tmp / "missing";
  EXPECT_THAT([&] { ApplySourceDir(p); }, ThrowsMessage<IoError>("File not found"));
  EXPECT_EQ(p.StatusText().English(), "Source dir - " + (tmp / "missing"));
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
  EXPECT_EQ(here.StatusText().English(), "Source dir - " + src);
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
  EXPECT_EQ(p.StatusText().English(), "Source dir - " + src);
  EXPECT_EQ(p.Unused.Items(), kAll);
  EXPECT_EQ(CurrentDir(), src);
}

TEST_F(SourceDirTest, SelectDirCancelChangesNothingElse) {
  p.SourcePath = src;
  ApplySourceDir(p);
  p.Unused.Delete(0);
  const Names items = p.Unused.Items();
  const std::string status = p.StatusText().English();
  mock::DirectoryDialog dialog = Dialog(false, tmp / "elsewhere");
  SelectDirCommand(p, dialog);
  EXPECT_EQ(p.SourcePath, src);
  EXPECT_EQ(p.StatusText().English(), status);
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
  EXPECT_EQ(here.StatusText().English(), "");
  EXPECT_TRUE(here.Unused.Empty());
}

// Listed without its subfolders, a folder whose files lie mostly below it
// says so in the status bar, in place of the source directory.
TEST(SubfolderNote, TellsOfTheFilesInSubfoldersWhenTheyAreMoreThanTheListShows) {
  struct Case {
    const char* what;
    Names files;
    bool subdirectories;
    Message note;  // empty: "Source dir - ..."
  } const cases[] = {
      {"most below", {"README", "sub/a", "sub/b", "sub/deep/c"}, false, Message(msg::kFilesInSubfolders, 3)},
      {"one below, none shown", {"sub/a"}, false, Message(msg::kOneFileInSubfolders)},
      {"as many below as shown", {"a", "b", "sub/c", "sub/d"}, false, Message()},
      {"hidden folders count for nothing", {"a", ".git/x", ".git/y", "sub/.z"}, false, Message()},
      {"listed with them", {"README", "sub/a", "sub/b"}, true, Message()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir tmp;
    for (const std::string& f : c.files) tmp.Write("src/" + f);
    Project p;
    p.SetSubdirectories(c.subdirectories);
    p.SourcePath = tmp / "src";
    ApplySourceDir(p);
    EXPECT_EQ(p.StatusText(), c.note.empty() ? Message(msg::kSourceDir, tmp / "src") : c.note);
  }
  EXPECT_EQ(Message(msg::kFilesInSubfolders, 412).English(), "412 more files in subfolders: Setup, Include subdirectories");
}

TEST(SubfolderNote, AWholeDiskIsCountedNoFurtherThanTheLimit) {
  TempDir tmp;
  const std::string below = tmp.Mkdir("src/below");
  for (size_t i = 0; i <= kSubfolderCountLimit; ++i) {
    const int fd = ::open((below + "/" + std::to_string(i)).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
  }
  Project p;
  p.SourcePath = tmp / "src";
  ApplySourceDir(p);
  EXPECT_EQ(p.StatusText().English(), "More than 100000 files in subfolders: Setup, Include subdirectories");
}

}  // namespace
}  // namespace zq
