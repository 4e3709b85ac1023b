// The Reopen list and its section of the settings file.
#include "files/recent_projects.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "files/ini_file.h"
#include "files/settings_file.h"
#include "test_support.h"

namespace zq {
namespace {

using test::ReadFile;
using test::TempDir;
using ::testing::ElementsAre;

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
  test::FixedWindow window;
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

}  // namespace
}  // namespace zq
