// When the open project counts as modified.
#include "commands/project_session.h"

#include <gtest/gtest.h>

#include <functional>

#include "commands/select_dir.h"
#include "session_fixture.h"

namespace zq {
namespace {

using test::SessionTest;

// Each row begins with a fresh Start(), makes one change and compares Modified() with the row's
// flag, so no row depends on what an earlier one did to the project.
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
         // An empty answer stands for a cancelled dialog. The later "Select Dir" row needs an
         // answer again.
         t.dirs.answer.reset();
         SelectDirCommand(t.p, t.dirs);
       }},
      {"a drop on a category list", true, [](SessionTest& t) { t.Classify(); }},
      {"a drop on the trash", true,
       [](SessionTest& t) {
         // MoveToTrash works on the selected name, so one must be selected first.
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
    // Without this check a project that was already modified would let the true rows pass without
    // their change.
    ASSERT_FALSE(session.Modified(p)) << c.what;
    c.change(*this);
    EXPECT_EQ(session.Modified(p), c.modifies) << c.what;
  }

  // A move taken back still counts: the lists changed twice.
  Start();
  Classify();
  // Undo brings the names back, so Modified() can't be a plain comparison of names.
  p.Undo();
  EXPECT_TRUE(session.Modified(p));
}

}  // namespace
}  // namespace zq
