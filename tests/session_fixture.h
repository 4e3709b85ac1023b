#pragma once
// A project as the main window holds it, with its session and the dialogs of
// the File commands answered by stand-ins: for the tests of the File menu,
// of the project's mark of changes and of drops.
#include <gtest/gtest.h>

#include <string>

#include "commands/file_menu.h"
#include "commands/project_session.h"
#include "commands/select_dir.h"
#include "files/settings_file.h"
#include "mock/dialogs.h"
#include "platform/fs.h"
#include "test_support.h"

namespace zq::test {

// Every byte one unit wide.
class CharMeasure : public TextMeasure {
 public:
  int Width(const std::string& text) const override { return static_cast<int>(text.size()); }
};

// Public: the tables of cases in the tests reach into it.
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
  FixedWindow window;
  CharMeasure measure;
  mock::FileDialogs files;
  mock::DirectoryDialog dirs;
  mock::MessageBoxes boxes;
  mock::SaveChangesQuestion question;
  FileMenuDialogs dialogs{files, question, boxes, measure};
};

}  // namespace zq::test
