// Files dropped on the main window: what they mean and what the drop does.
#include "commands/drop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session_fixture.h"

namespace zq {
namespace {

using test::SessionTest;
using ::testing::ElementsAre;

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
  EXPECT_EQ(p.StatusText().English(), "Source dir - " + other);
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
