// The window's File commands without a window: what each leaves of the
// project's mark of changes, the question before a loss with each of its
// answers, Save As, and Reopen.
#include "commands/file_menu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/error.h"
#include "session_fixture.h"
#include "test_support.h"

namespace zq {
namespace {

using test::ReadFile;
using test::SessionTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Throws;

TEST_F(SessionTest, SaveOpenAndNewLeaveTheProjectUnchanged) {
  const std::string file = SavedProject("one.qln");
  EXPECT_FALSE(session.Modified(p));
  EXPECT_EQ(session.File(), file);
  EXPECT_EQ(session.Name(p), "one.qln");

  Classify();
  files.answer = file;
  question.answer = SaveChangesAnswer::kDiscard;
  OpenProjectCommand(p, session, dialogs);
  EXPECT_FALSE(session.Modified(p));
  EXPECT_THAT(p.Categories[kProgram].Items(), ElementsAre("a.txt"));

  Classify();
  NewProjectCommand(p, session, window, dialogs);
  EXPECT_FALSE(session.Modified(p));
  // New starts a project of no file, though Update still finds the old one.
  EXPECT_EQ(session.File(), "");
  EXPECT_EQ(p.ProjectFile, file);
  EXPECT_EQ(session.Name(p), "newfile");
  EXPECT_THAT(question.asked, ElementsAre("one.qln", "one.qln"));
}

TEST_F(SessionTest, AFailedOpenLeavesTheMarkAsItWas) {
  Start();
  const std::string broken = dir.Write("broken.qln", "[MainForm]\r\nSourcePath=/no/such/dir\r\n");
  files.answer = broken;
  EXPECT_THAT([&] { OpenProjectCommand(p, session, dialogs); }, Throws<Error>());
  EXPECT_FALSE(session.Modified(p));
  EXPECT_THAT(session.Recent.Paths(), IsEmpty());

  Classify();
  EXPECT_THAT([&] { OpenProjectCommand(p, session, dialogs); }, Throws<Error>());
  EXPECT_TRUE(session.Modified(p));
}

// The three answers before each way of leaving a modified project.
TEST_F(SessionTest, TheQuestionBeforeCloseNewAndOpen) {
  const std::string other = dir.Write("other.qln", "[MainForm]\r\nAppname=other\r\nSourcePath=" + src + "\r\n");
  const struct {
    const char* how;
    std::function<bool(SessionTest&)> leave;  // true when the project was left
  } ways[] = {
      {"close", [](SessionTest& t) { return MayLeaveProject(t.p, t.session, t.dialogs); }},
      {"New",
       [](SessionTest& t) {
         NewProjectCommand(t.p, t.session, t.window, t.dialogs);
         return t.p.Appname == "newfile";
       }},
      {"Open",
       [&](SessionTest& t) {
         t.files.queue.push_back(other);
         OpenProjectCommand(t.p, t.session, t.dialogs);
         return t.p.Appname == "other";
       }},
      {"Reopen",
       [&](SessionTest& t) {
         ReopenCommand(t.p, t.session, t.dialogs, other);
         return t.p.Appname == "other";
       }},
  };
  for (const auto& way : ways) {
    const std::string saved = dir / "saved.qln";
    // Cancel: nothing happens, the classification stays.
    Start();
    Classify();
    question.asked.clear();
    question.answer = SaveChangesAnswer::kCancel;
    files.saved.clear();
    EXPECT_FALSE(way.leave(*this)) << way.how;
    EXPECT_THAT(question.asked, ElementsAre("newfile")) << way.how;
    EXPECT_THAT(p.Categories[kProgram].Items(), ElementsAre("a.txt")) << way.how;
    EXPECT_TRUE(files.saved.empty()) << way.how;

    // Discard: left without a save.
    question.answer = SaveChangesAnswer::kDiscard;
    EXPECT_TRUE(way.leave(*this)) << way.how;
    EXPECT_TRUE(files.saved.empty()) << way.how;

    // Save: Save's dialog, the project written, then left.
    Start();
    Classify();
    question.answer = SaveChangesAnswer::kSave;
    files.queue.push_front(saved);
    EXPECT_TRUE(way.leave(*this)) << way.how;
    ASSERT_EQ(files.saved.size(), 1u) << way.how;
    EXPECT_NE(ReadFile(saved).find("[Program Files]\r\nFile#0=a.txt\r\n"), std::string::npos) << way.how;

    // Save, and its dialog cancelled: nothing left.
    Start();
    Classify();
    files.queue.push_front(std::nullopt);
    EXPECT_FALSE(way.leave(*this)) << way.how;
    EXPECT_THAT(p.Categories[kProgram].Items(), ElementsAre("a.txt")) << way.how;
    files.queue.clear();
  }

  // Nothing changed: nothing asked.
  Start();
  question.asked.clear();
  EXPECT_TRUE(MayLeaveProject(p, session, dialogs));
  EXPECT_THAT(question.asked, IsEmpty());
}

TEST_F(SessionTest, ASaveThatFailsKeepsTheProjectAndItsMark) {
  Start();
  Classify();
  question.answer = SaveChangesAnswer::kSave;
  files.answer = dir.Mkdir("a-directory.qln");  // cannot be written
  EXPECT_THAT([&] { MayLeaveProject(p, session, dialogs); }, Throws<Error>());
  EXPECT_TRUE(session.Modified(p));
  EXPECT_THAT(session.Recent.Paths(), IsEmpty());
}

TEST_F(SessionTest, SaveWritesTheProjectsFileAndAsksOnlyWithoutOne) {
  const test::ScopedEnv home("HOME", dir.Mkdir("home"));
  // No file: asked, in the home directory while no project was saved.
  Start();
  Classify();
  files.answer = dir / "one.qln";
  EXPECT_TRUE(SaveProjectCommand(p, session, dialogs));
  ASSERT_EQ(files.saved.size(), 1u);
  EXPECT_EQ(files.saved[0].initial_dir, dir / "home");

  // A file: written without a question, and shown as the dialog's Save shows it.
  Classify();
  p.SetCaption("caption");
  EXPECT_TRUE(SaveProjectCommand(p, session, dialogs));
  EXPECT_EQ(files.saved.size(), 1u);
  EXPECT_NE(ReadFile(dir / "one.qln").find("File#0=a.txt\r\nFile#1=b.txt\r\n"), std::string::npos);
  EXPECT_FALSE(session.Modified(p));
  EXPECT_EQ(p.StatusText().English(), dir / "one.qln");
  EXPECT_EQ(p.Caption(), " Quillon - " + (dir / "one.qln"));

  // The question before a loss saves the same way.
  Classify();
  question.answer = SaveChangesAnswer::kSave;
  EXPECT_TRUE(MayLeaveProject(p, session, dialogs));
  EXPECT_EQ(files.saved.size(), 1u);
  EXPECT_NE(ReadFile(dir / "one.qln").find("File#2=c.txt"), std::string::npos);

  // New keeps ProjectFile for Update but starts a project of no file: Save
  // asks, in the last project's folder.
  NewProjectCommand(p, session, window, dialogs);
  EXPECT_EQ(p.ProjectFile, dir / "one.qln");
  files.answer.reset();
  EXPECT_FALSE(SaveProjectCommand(p, session, dialogs));
  ASSERT_EQ(files.saved.size(), 2u);
  EXPECT_EQ(files.saved[1].initial_dir, dir.path() + "/");
  EXPECT_EQ(p.ProjectFile, dir / "one.qln");
}

// Where the Save dialog of a project without a file opens.
TEST_F(SessionTest, TheFirstSaveOpensInTheLastProjectsFolderNeverInTheSources) {
  const std::string home = dir.Mkdir("home");
  const test::ScopedEnv set_home("HOME", home);
  const std::string elsewhere = dir.Mkdir("elsewhere"), below = dir.Mkdir("src/sub");
  const struct {
    const char* what;
    std::vector<std::string> recent;  // newest first
    bool subdirectories;
    std::string folder;
  } cases[] = {
      {"no project yet", {}, false, home},
      {"the last project's folder", {elsewhere + "/b.qln", dir / "a.qln"}, false, elsewhere + "/"},
      {"one in the source directory passed over", {src + "/b.qln", elsewhere + "/a.qln"}, false, elsewhere + "/"},
      {"one whose folder is gone passed over", {dir / "gone/b.qln"}, false, home},
      {"a subfolder of the sources, listed flat", {below + "/b.qln"}, false, below + "/"},
      {"a subfolder of the sources, in the tree", {below + "/b.qln", elsewhere + "/a.qln"}, true, elsewhere + "/"},
  };
  for (const auto& c : cases) {
    Start();
    p.SetSubdirectories(c.subdirectories);
    RecentProjects recent;
    for (auto it = c.recent.rbegin(); it != c.recent.rend(); ++it) recent.Add(*it);
    EXPECT_EQ(FirstSaveFolder(p, recent), c.folder) << c.what;
  }
}

TEST_F(SessionTest, SaveAsStartsOnTheProjectFile) {
  const test::ScopedEnv home("HOME", dir.Mkdir("home"));
  // No file yet: as Save's dialog.
  Start();
  files.answer.reset();
  EXPECT_FALSE(SaveProjectAsCommand(p, session, dialogs));
  ASSERT_EQ(files.saved.size(), 1u);
  EXPECT_EQ(files.saved[0].initial_dir, dir / "home");
  EXPECT_EQ(files.saved[0].file_name, "");
  EXPECT_EQ(mock::FilterText(files.saved[0]), "ZIP Quillon files (*.qln)|*.qln|All Files|*.*");
  EXPECT_EQ(files.saved[0].default_ext, "qln");

  // On the file: its directory and its name; a new name saves a copy there,
  // which becomes the project's file.
  dir.Mkdir("sub");
  const std::string first = SavedProject("sub/first.qln");
  files.saved.clear();
  Classify();
  const std::string copy = dir / "copy.qln";
  files.answer = copy;
  EXPECT_TRUE(SaveProjectAsCommand(p, session, dialogs));
  ASSERT_EQ(files.saved.size(), 1u);
  EXPECT_EQ(files.saved[0].initial_dir, dir / "sub/");
  EXPECT_EQ(files.saved[0].file_name, "first.qln");
  EXPECT_EQ(p.ProjectFile, copy);
  EXPECT_EQ(session.File(), copy);
  EXPECT_FALSE(session.Modified(p));
  EXPECT_EQ(p.StatusText().English(), copy);
  EXPECT_EQ(p.Caption(), " Quillon - " + copy);
  const std::string both = "[Program Files]\r\nFile#0=a.txt\r\nFile#1=b.txt\r\n";
  EXPECT_NE(ReadFile(copy).find(both), std::string::npos);
  EXPECT_EQ(ReadFile(first).find(both), std::string::npos);  // the first file as it was
  EXPECT_THAT(session.Recent.Paths(), ElementsAre(copy, first));

  // After New the old file is no longer the project's: Save As does not offer to overwrite it.
  NewProjectCommand(p, session, window, dialogs);
  files.saved.clear();
  files.answer.reset();
  SaveProjectAsCommand(p, session, dialogs);
  ASSERT_EQ(files.saved.size(), 1u);
  EXPECT_EQ(files.saved[0].file_name, "");
}

TEST_F(SessionTest, ReopenOpensAsOpenDoesAndDropsAFileThatIsGone) {
  const std::string one = SavedProject("one.qln");
  const std::string two = SavedProject("two.qln");
  EXPECT_THAT(session.Recent.Paths(), ElementsAre(two, one));

  ReopenCommand(p, session, dialogs, one);
  EXPECT_EQ(p.ProjectFile, one);
  EXPECT_EQ(p.StatusText().English(), one);
  EXPECT_THAT(p.Categories[kProgram].Items(), ElementsAre("a.txt"));
  EXPECT_THAT(session.Recent.Paths(), ElementsAre(one, two));
  EXPECT_TRUE(boxes.shown.empty());

  std::remove(two.c_str());
  ReopenCommand(p, session, dialogs, two);
  EXPECT_THAT(session.Recent.Paths(), ElementsAre(one));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].first, "The project file " + two + " no longer exists. It is taken off the Reopen list.");
  EXPECT_EQ(boxes.shown[0].second, "ZIP Quillon");
  EXPECT_EQ(p.ProjectFile, one);  // the open project stays
  EXPECT_THAT(question.asked, IsEmpty());

  // Open of a name that is not there shows its directory: nothing to reopen later.
  files.answer = dir / "never-saved.qln";
  OpenProjectCommand(p, session, dialogs);
  EXPECT_THAT(session.Recent.Paths(), ElementsAre(one));
}

}  // namespace
}  // namespace zq
