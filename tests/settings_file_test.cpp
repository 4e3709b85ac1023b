#include "files/settings_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "commands/file_menu.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "test_support.h"

namespace zq {
namespace {

using ::testing::ThrowsMessage;

using test::ReadFile;
using test::TempDir;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The main window's position; notes whether a store was open when it was read or moved.
class FakeWindow : public WindowPosition {
 public:
  FakeWindow(const Project& p, int top, int left) : p_(p), top_(top), left_(left) {}
  int Top() const override {
    Note();
    return top_;
  }
  int Left() const override {
    Note();
    return left_;
  }
  void SetTop(int v) override {
    Note();
    top_ = v;
  }
  void SetLeft(int v) override {
    Note();
    left_ = v;
  }
  mutable std::vector<bool> active;

 private:
  void Note() const { active.push_back(p_.ActiveIni != nullptr); }
  const Project& p_;
  int top_, left_;
};

class SettingsFileTest : public ::testing::Test {
 protected:
  TempDir dir;
  Project p;
  FakeWindow window{p, 100, 200};
  std::string ini = dir / "ZIPQLN.INI";

  void SetPaths() {
    p.ZIPPath = "/usr/bin/zip";
    p.DestPath = "/dist/";
    p.SourcePath = "/work/demo";
  }
};

// ---- LoadSettings ----

TEST_F(SettingsFileTest, LoadWithoutAFileChangesNothing) {
  SetPaths();
  LoadSettings(p, window, ini);
  EXPECT_EQ(p.SettingsFile, ini);
  EXPECT_EQ(window.Top(), 100);
  EXPECT_EQ(window.Left(), 200);
  EXPECT_EQ(p.ZIPPath, "/usr/bin/zip");
  EXPECT_EQ(p.DestPath, "/dist/");
  EXPECT_EQ(p.SourcePath, "/work/demo");
  EXPECT_EQ(p.ActiveIni, nullptr);
  EXPECT_FALSE(FileExists(ini));
}

TEST_F(SettingsFileTest, LoadMovesTheWindowAndReplacesThePaths) {
  dir.Write("ZIPQLN.INI",
            "[MainForm]\r\nForm_Top=126\r\nForm_Left=233\r\nZIPPath=/tools/zip\r\n"
            "DestPath=/dist/\r\nSourcePath=/work/Demo\r\n");
  LoadSettings(p, window, ini);
  window.active.clear();
  EXPECT_EQ(window.Top(), 126);
  EXPECT_EQ(window.Left(), 233);
  EXPECT_EQ(p.ZIPPath, "/tools/zip");
  EXPECT_EQ(p.DestPath, "/dist/");
  EXPECT_EQ(p.SourcePath, "/work/Demo");
  EXPECT_EQ(p.ActiveIni, nullptr);
}

TEST_F(SettingsFileTest, LoadKeepsAnEdgeThatDoesNotParseAndDefaultsMissingPaths) {
  SetPaths();
  dir.Write("ZIPQLN.INI", "[MainForm]\r\nForm_Top=abc\r\nForm_Left=-8\r\nZIPPath=\r\n");
  LoadSettings(p, window, ini);
  // Read and moved while the store was open.
  EXPECT_THAT(window.active, ::testing::Each(true));
  EXPECT_FALSE(window.active.empty());
  EXPECT_EQ(window.Top(), 100);
  EXPECT_EQ(window.Left(), -8);
  EXPECT_EQ(p.ZIPPath, "");  // present but empty: not the default
  EXPECT_EQ(p.DestPath, "ERROR");
  EXPECT_EQ(p.SourcePath, "/");
}

// ---- SaveSettings ----

TEST_F(SettingsFileTest, SaveWritesThePositionAndThePathsOnlyWhenAsked) {
  struct Case {
    bool defaults;
    std::string expected;
  } cases[] = {
      {false, "[MainForm]\r\nForm_Top=126\r\nForm_Left=-8\r\n"},
      {true,
       "[MainForm]\r\nForm_Top=126\r\nForm_Left=-8\r\nZIPPath=/usr/bin/zip\r\nDestPath=/dist/\r\n"
       "SourcePath=/work/demo\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.defaults);
    ::unlink(ini.c_str());
    SetPaths();
    p.SaveDefaults = c.defaults;
    FakeWindow at(p, 126, -8);
    SaveSettings(p, at, ini);
    EXPECT_EQ(p.SettingsFile, ini);
    EXPECT_EQ(ReadFile(ini), c.expected);
    EXPECT_THAT(at.active, ElementsAre(true, true));
    EXPECT_EQ(p.ActiveIni, nullptr);

    // And the next start reads the position back.
    FakeWindow next(p, 0, 0);
    LoadSettings(p, next, ini);
    EXPECT_EQ(next.Top(), 126);
    EXPECT_EQ(next.Left(), -8);
  }
}

TEST_F(SettingsFileTest, SaveWithoutDefaultsKeepsTheStoredPaths) {
  dir.Write("ZIPQLN.INI",
            "[MainForm]\r\nForm_Top=1\r\nForm_Left=2\r\nZIPPath=/old/zip\r\nDestPath=/old/dist/\r\n"
            "SourcePath=/old/src\r\n[Other]\r\nx=y\r\n");
  SetPaths();
  p.SaveDefaults = false;
  SaveSettings(p, window, ini);
  EXPECT_EQ(ReadFile(ini),
            "[MainForm]\r\nForm_Top=100\r\nForm_Left=200\r\nZIPPath=/old/zip\r\nDestPath=/old/dist/\r\n"
            "SourcePath=/old/src\r\n[Other]\r\nx=y\r\n");

  p.SaveDefaults = true;
  p.ZIPPath = "ERROR";
  p.DestPath = "";
  SaveSettings(p, window, ini);
  EXPECT_EQ(ReadFile(ini),
            "[MainForm]\r\nForm_Top=100\r\nForm_Left=200\r\nZIPPath=ERROR\r\nDestPath=\r\n"
            "SourcePath=/work/demo\r\n[Other]\r\nx=y\r\n");
}

TEST_F(SettingsFileTest, SaveMakesAMissingConfigurationDirectory) {
  const std::string nested = dir / "config/zipquillon/ZIPQLN.INI";
  SaveSettings(p, window, nested);
  EXPECT_EQ(ReadFile(nested), "[MainForm]\r\nForm_Top=100\r\nForm_Left=200\r\n");
  struct stat st;
  ASSERT_EQ(::stat((dir / "config/zipquillon").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(SettingsFileTest, SaveThatCannotWriteRaisesAndLeavesTheOldFile) {
  const std::string old = "[MainForm]\r\nForm_Top=1\r\n";
  struct Case {
    const char* what;
    std::string path;
  } cases[] = {
      {"directory in its place", dir.Mkdir("dir/ZIPQLN.INI")},
      {"file with no write bits", dir.Write("ro/ZIPQLN.INI", old)},
      {"a file where the directory should be", dir.Write("plain") + "/sub/ZIPQLN.INI"},
  };
  ::chmod(cases[1].path.c_str(), 0444);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THAT([&] { SaveSettings(p, window, c.path); }, ThrowsMessage<Error>("Unable to write to " + c.path));
    EXPECT_EQ(p.SettingsFile, c.path);
    EXPECT_EQ(p.ActiveIni, nullptr);
  }
  EXPECT_EQ(ReadFile(cases[1].path), old);
}

// ---- Where the file lives ----

TEST_F(SettingsFileTest, PathIsBesideAWritableExecutableElseInTheConfigurationDirectory) {
  const std::string exe = dir.Mkdir("bin");
  const std::string nowhere = dir / "not-there";  // cannot be written, for root too
  struct Case {
    std::string exe_dir;
    const char* xdg;
    const char* home;
    std::string expected;
  } cases[] = {
      {exe, "/xdg", "/home/u", exe + "/ZIPQLN.INI"},
      {exe + "/", nullptr, "/home/u", exe + "/ZIPQLN.INI"},
      {nowhere, "/xdg", "/home/u", "/xdg/zipquillon/ZIPQLN.INI"},
      {nowhere, nullptr, "/home/u", "/home/u/.config/zipquillon/ZIPQLN.INI"},
      {nowhere, "", "/home/u", "/home/u/.config/zipquillon/ZIPQLN.INI"},
      {nowhere, "relative/xdg", "/home/u", "/home/u/.config/zipquillon/ZIPQLN.INI"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SettingsFilePath(c.exe_dir, c.xdg, c.home), c.expected) << c.exe_dir << " " << (c.xdg ? c.xdg : "unset");
}

// Beside an executable whose directory cannot be written, a settings file
// gives the starting values only: every save goes to the per-user file,
// which is read from then on. Checks itself; returns nothing.
void CheckReadOnlyExecutableDirectory() {
  TempDir dir;
  const std::string exe = dir.Mkdir("bin");
  const std::string beside = dir.Write("bin/ZIPQLN.INI", "[MainForm]\r\nForm_Top=7\r\nZIPPath=/portable/zip\r\n");
  ASSERT_EQ(::chmod(exe.c_str(), 0555), 0);
  const std::string xdg = dir / "xdg", user = xdg + "/zipquillon/ZIPQLN.INI";
  ASSERT_EQ(SettingsFilePath(exe, xdg.c_str(), "/home/u"), user);
  EXPECT_EQ(SettingsStartPath(exe, xdg.c_str(), "/home/u"), beside);
  Project p;
  FakeWindow window(p, 100, 200);
  LoadSettings(p, window, user, SettingsStartPath(exe, xdg.c_str(), "/home/u"));
  EXPECT_EQ(window.Top(), 7);
  EXPECT_EQ(p.ZIPPath, "/portable/zip");
  window.SetTop(42);
  SaveSettings(p, window, SettingsFilePath(exe, xdg.c_str(), "/home/u"));  // the close
  EXPECT_EQ(p.SettingsFile, user);
  EXPECT_EQ(ReadFile(beside), "[MainForm]\r\nForm_Top=7\r\nZIPPath=/portable/zip\r\n");
  EXPECT_EQ(SettingsStartPath(exe, xdg.c_str(), "/home/u"), user);
  Project q;
  FakeWindow again(q, 0, 0);
  LoadSettings(q, again, user, SettingsStartPath(exe, xdg.c_str(), "/home/u"));
  EXPECT_EQ(again.Top(), 42);
  ::chmod(exe.c_str(), 0755);
}

TEST(SettingsAsOrdinaryUser, ReadOnlyExecutableDirectory) {
  if (!test::OrdinaryUserDir()) GTEST_SKIP() << "run as user 65534 by SettingsFileTest.BesideAReadOnlyExecutableOnlyTheStartingValues";
  CheckReadOnlyExecutableDirectory();
}

TEST_F(SettingsFileTest, BesideAReadOnlyExecutableOnlyTheStartingValues) {
  if (::geteuid() != 0) return CheckReadOnlyExecutableDirectory();
  const int status = test::RunTestAsOrdinaryUser("SettingsAsOrdinaryUser.ReadOnlyExecutableDirectory", dir.path());
  if (status < 0) GTEST_SKIP() << "cannot run a test as user 65534 (setpriv missing)";
  EXPECT_EQ(status, 0) << "the test as user 65534 failed";
}

TEST_F(SettingsFileTest, OverridePointsLoadAndSaveAtAScratchFile) {
  SetSettingsFileOverride(ini);
  EXPECT_EQ(SettingsFilePath(), ini);
  SaveSettings(p, window);
  EXPECT_EQ(p.SettingsFile, ini);
  EXPECT_TRUE(FileExists(ini));
  SetSettingsFileOverride("");
  EXPECT_NE(SettingsFilePath(), ini);
}

// ---- New ----

TEST_F(SettingsFileTest, NewEmptiesTheListsReadsTheSettingsAndStartsNewfile) {
  dir.Write("ZIPQLN.INI", "[MainForm]\r\nForm_Top=5\r\nForm_Left=6\r\nZIPPath=/stored/zip\r\n");
  SetPaths();
  p.Appname = "Demo";
  p.ProjectFile = "/projects/demo.qln";
  p.SetStatusText("status");
  p.Categories[kProgram].Add("a.exe");
  p.TrashList.Add("b.bak");
  p.Unused.Add("c.txt");

  NewCommand(p, window, ini);

  for (auto& list : p.Categories) EXPECT_THAT(list.Items(), IsEmpty());
  EXPECT_THAT(p.TrashList.Items(), IsEmpty());
  EXPECT_THAT(p.Unused.Items(), IsEmpty());
  EXPECT_EQ(p.TrashLabel(), "Files: 0");
  EXPECT_EQ(window.Top(), 5);
  EXPECT_EQ(window.Left(), 6);
  EXPECT_EQ(p.ZIPPath, "/stored/zip");
  EXPECT_EQ(p.DestPath, "ERROR");
  EXPECT_EQ(p.SourcePath, "/");
  EXPECT_EQ(p.Appname, "newfile");
  EXPECT_EQ(p.Caption(), " Quillon - newfile");
  EXPECT_EQ(p.ProjectFile, "/projects/demo.qln");
  EXPECT_EQ(p.StatusText(), "status");
}

TEST_F(SettingsFileTest, NewWithoutASettingsFileKeepsTheProjectPaths) {
  SetPaths();
  NewCommand(p, window, ini);
  EXPECT_EQ(p.ZIPPath, "/usr/bin/zip");
  EXPECT_EQ(p.DestPath, "/dist/");
  EXPECT_EQ(p.SourcePath, "/work/demo");
  EXPECT_EQ(window.Top(), 100);
  EXPECT_EQ(p.Appname, "newfile");
  EXPECT_EQ(p.Caption(), " Quillon - newfile");
  EXPECT_FALSE(FileExists(ini));
}

}  // namespace
}  // namespace zq
