// The window's File commands without a window: the Reopen list and its
// settings section, when a project counts as modified, the question before
// a loss with each of its answers, Save As, Reopen, and what a drop means.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "commands/drop.h"
#include "commands/file_menu.h"
#include "commands/project_session.h"
#include "commands/select_dir.h"
#include "files/ini_file.h"
#include "files/recent_projects.h"
#include "files/settings_file.h"
#include "mock/dialogs.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "test_support.h"

namespace zq {
namespace {

using test::ReadFile;
using test::TempDir;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Throws;

class CharMeasure : public TextMeasure {
 public:
  int Width(const std::string& text) const override { return static_cast<int>(text.size()); }
};

class Position : public WindowPosition {
 public:
  int Top() const override { return 10; }
  int Left() const override { return 20; }
  void SetTop(int) override {}
  void SetLeft(int) override {}
};

// ---------------------------------------------------------------- the Reopen list

TEST(RecentProjectsTest, NewestFirstWithoutRepeatsAndAtMostEight) {
  RecentProjects recent;
  for (int i = 1; i <= 9; ++i) recent.Add("/p/" + std::to_string(i) + ".qln");
  EXPECT_THAT(recent.Paths(), ElementsAre("/p/9.qln", "/p/8.qln", "/p/7.qln", "/p/6.qln", "/p/5.qln", "/p/4.qln",
                                          "/p/3.qln", "/p/2.qln"));
  recent.Add("/p/5.qln");  // again: moves to the front, no second entry
  EXPECT_THAT(recent.Paths(), ElementsAre("/p/5.qln", "/p/9.qln", "/p/8.qln", "/p/7.qln", "/p/6.qln", "/p/4.qln",
                                          "/p/3.qln", "/p/2.qln"));
  recent.Remove("/p/9.qln");
  recent.Add("");
  EXPECT_EQ(recent.Paths().size(), 7u);
  EXPECT_EQ(recent.Paths()[1], "/p/8.qln");
}

TEST(RecentProjectsTest, KeptInItsOwnSectionOfTheSettingsFileAtClose) {
  TempDir dir;
  const std::string settings = dir.Write("ZIPQLN.INI", "[MainForm]\r\nForm_Top=1\r\nForm_Left=2\r\n"
                                                       "[Recent]\r\nFile#0=/old/one.qln\r\nFile#1=/old/two.qln\r\n");
  Project p;
  Position window;
  RecentProjects recent;
  LoadSettings(p, window, SettingsFiles{settings, ""}, &recent);
  EXPECT_THAT(recent.Paths(), ElementsAre("/old/one.qln", "/old/two.qln"));

  // Written with the position; a name that holds a line break cannot stand
  // in the file and is left out without a gap in the numbers.
  recent.Add("/odd/line\nbreak.qln");
  recent.Add("/new/three.qln");
  SaveSettings(p, window, settings, &recent);
  EXPECT_EQ(ReadFile(settings), "[MainForm]\r\nForm_Top=10\r\nForm_Left=20\r\n"
                                "[Recent]\r\nFile#0=/new/three.qln\r\nFile#1=/old/one.qln\r\nFile#2=/old/two.qln\r\n");

  // Without a list the section stays as it is: New reads the settings again
  // and must not put back the list of the last close.
  recent.Add("/newer.qln");
  LoadSettings(p, window, settings);
  SaveSettings(p, window, settings);
  EXPECT_NE(ReadFile(settings).find("File#0=/new/three.qln\r\n"), std::string::npos);

  // An emptied list removes the section.
  RecentProjects none;
  SaveSettings(p, window, settings, &none);
  EXPECT_EQ(ReadFile(settings).find("[Recent]"), std::string::npos);
}

TEST(RecentProjectsTest, ReadingStopsAtTheFirstMissingNumberAndSkipsRepeats) {
  TempDir dir;
  const std::string settings = dir.Write("ZIPQLN.INI", "[Recent]\r\nFile#0=/a.qln\r\nFile#1=\r\nFile#2=/a.qln\r\n"
                                                       "File#3=/b.qln\r\nFile#5=/after-the-gap.qln\r\n");
  IniFile ini(settings);
  RecentProjects recent;
  recent.Add("/replaced.qln");
  recent.Read(ini);
  EXPECT_THAT(recent.Paths(), ElementsAre("/a.qln", "/b.qln"));
}

// ---------------------------------------------------------------- the project and its questions

// Public: the tables of cases below reach into it.
class SessionTest : public ::testing::Test {
 public:
  SessionTest() {
    src = dir.Mkdir("src");
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) dir.Write(std::string("src/") + name);
    ChangeDir(dir.path());
    SetSettingsFileOverride(dir / "ZIPQLN.INI");
  }
  ~SessionTest() override { SetSettingsFileOverride(""); }

  // A project as the window starts it: the source listed, nothing changed since.
  void Start() {
    p.ClearAllLists();
    p.Appname = "";
    dirs.answer = src;
    SelectDirCommand(p, dirs);
    session.MarkUnchanged(p, "");
  }
  // One name classified.
  void Classify() {
    p.Unused.Select(0);
    p.MoveToCategory(p.Unused, p.Categories[kProgram]);
  }
  // A project file of `name` with "a.txt" in "P".
  std::string SavedProject(const std::string& name) {
    Start();
    Classify();
    files.answer = dir / name;
    EXPECT_TRUE(SaveProjectCommand(p, session, dialogs));
    return dir / name;
  }

  TempDir dir;
  std::string src;
  Project p;
  ProjectSession session;
  Position window;
  CharMeasure measure;
  mock::FileDialogs files;
  mock::DirectoryDialog dirs;
  mock::MessageBoxes boxes;
  mock::SaveChangesQuestion question;
  FileMenuDialogs dialogs{files, question, boxes, measure};
};

TEST_F(SessionTest, EveryKindOfChangeMarksTheProjectAndNothingElseDoes) {
  const struct {
    const char* what;
    bool modifies;
    std::function<void(SessionTest&)> change;
  } cases[] = {
      {"a selection", false, [](SessionTest& t) { t.p.Unused.Select(1); }},
      {"Setup with the same values", false, [](SessionTest& t) { t.p.Appname = t.p.Appname; }},
      {"Select Dir cancelled", false,
       [](SessionTest& t) {
         t.dirs.answer.reset();
         SelectDirCommand(t.p, t.dirs);
       }},
      {"a drop on a category list", true, [](SessionTest& t) { t.Classify(); }},
      {"a drop on the trash", true,
       [](SessionTest& t) {
         t.p.Unused.Select(0);
         t.p.MoveToTrash(t.p.Unused);
       }},
      {"a bulk move", true, [](SessionTest& t) { t.p.MoveShown("*.txt", t.p.Categories[kSource]); }},
      {"Select Dir", true, [](SessionTest& t) { SelectDirCommand(t.p, t.dirs); }},
      {"the application name", true, [](SessionTest& t) { t.p.Appname = "app"; }},
      {"the ZIP program", true, [](SessionTest& t) { t.p.ZIPPath = "/usr/bin/zip"; }},
      {"the destination", true, [](SessionTest& t) { t.p.DestPath = "/dist/"; }},
      {"Include subdirectories", true, [](SessionTest& t) { t.p.SetSubdirectories(true); }},
  };
  for (const auto& c : cases) {
    Start();
    ASSERT_FALSE(session.Modified(p)) << c.what;
    c.change(*this);
    EXPECT_EQ(session.Modified(p), c.modifies) << c.what;
  }

  // A move taken back still counts: the lists changed twice.
  Start();
  Classify();
  p.Undo();
  EXPECT_TRUE(session.Modified(p));
}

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

TEST_F(SessionTest, SaveAsStartsOnTheProjectFile) {
  // No file yet: as Save's dialog.
  Start();
  files.answer.reset();
  EXPECT_FALSE(SaveProjectAsCommand(p, session, dialogs));
  ASSERT_EQ(files.saved.size(), 1u);
  EXPECT_EQ(files.saved[0].initial_dir, p.Unused.Directory());
  EXPECT_EQ(files.saved[0].file_name, "");
  EXPECT_EQ(files.saved[0].filter, "ZIP Quillon files (*.qln)|*.qln|All Files|*.*");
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
  EXPECT_EQ(p.StatusText(), copy);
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
  EXPECT_EQ(p.StatusText(), one);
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

// ---------------------------------------------------------------- drops

TEST_F(SessionTest, WhatADropMeans) {
  const std::string project = dir.Write("proj.qln", "[MainForm]\r\nAppname=dropped\r\nSourcePath=" + src + "\r\n");
  const std::string upper = dir.Write("UPPER.QLN");
  const std::string text = dir.Write("notes.txt");
  const std::string folder_named_like_a_project = dir.Mkdir("folder.qln");
  const struct {
    std::vector<std::string> paths;
    DropMeaning::Action action;
  } cases[] = {
      {{src}, DropMeaning::kSourceDir},
      {{folder_named_like_a_project}, DropMeaning::kSourceDir},
      {{project}, DropMeaning::kOpenProject},
      {{upper}, DropMeaning::kOpenProject},
      {{text}, DropMeaning::kRefused},
      {{dir / "gone.qln"}, DropMeaning::kRefused},
      {{project, src}, DropMeaning::kRefused},
      {{}, DropMeaning::kRefused},  // also what anything but local files comes as
      {{""}, DropMeaning::kRefused},
  };
  for (const auto& c : cases) {
    const DropMeaning meaning = MeaningOfDrop(c.paths);
    EXPECT_EQ(meaning.action, c.action) << (c.paths.empty() ? "(none)" : c.paths[0]);
    if (c.action != DropMeaning::kRefused) {
      EXPECT_EQ(meaning.path, c.paths[0]);
    }
  }

  // A folder: as Select Dir choosing it.
  Start();
  const std::string other = dir.Mkdir("other");
  dir.Write("other/x.dat");
  DropCommand(p, session, dialogs, MeaningOfDrop({other}));
  EXPECT_EQ(p.SourcePath, other);
  EXPECT_EQ(p.StatusText(), "Source dir - " + other);
  EXPECT_THAT(p.Unused.Items(), ElementsAre("x.dat"));
  EXPECT_TRUE(session.Modified(p));

  // A project: asked first, as the project changed; Cancel keeps it.
  question.answer = SaveChangesAnswer::kCancel;
  DropCommand(p, session, dialogs, MeaningOfDrop({project}));
  EXPECT_THAT(question.asked, ElementsAre("newfile"));
  EXPECT_EQ(p.SourcePath, other);
  question.answer = SaveChangesAnswer::kDiscard;
  DropCommand(p, session, dialogs, MeaningOfDrop({project}));
  EXPECT_EQ(p.Appname, "dropped");
  EXPECT_EQ(p.ProjectFile, project);
  EXPECT_THAT(session.Recent.Paths(), ElementsAre(project));
  EXPECT_FALSE(session.Modified(p));
}

}  // namespace
}  // namespace zq
