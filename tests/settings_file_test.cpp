#include "files/settings_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "commands/file_menu.h"
#include "core/sections.h"
#include "files/stored_names.h"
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
  // Sets the edges directly, without SetTop or SetLeft, so the count of calls starts at zero.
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
  // Mutable because the const getters count as well. An assertion that calls Top() or Left()
  // raises it too, so a test has to look at it before checking the position.
  mutable int calls = 0;  // reads and moves of the position

 private:
  void Note() const { ++calls; }
  const Project& p_;
  int top_, left_;
};

// A new fixture is built for each test, so each begins with its own directory. The member ini is
// just a path at first: no file is there until a test or a save makes one.
class SettingsFileTest : public ::testing::Test {
 protected:
  TempDir dir;
  Project p;
  // Members are built in the order they are declared: the window needs p, whose reference it
  // keeps, and ini needs dir, whose path it extends. Keep both after what they use.
  FakeWindow window{p, 100, 200};
  std::string ini = dir / kSettingsFileName;

  // These values differ from those a load puts in for missing keys ("ERROR" and "/"), so a test
  // can tell a path left alone from one that was defaulted.
  void SetPaths() {
    p.ZIPPath = "/usr/bin/zip";
    p.DestPath = "/dist/";
    p.SourcePath = "/work/demo";
  }
};

// ---- LoadSettings ----

TEST_F(SettingsFileTest, LoadWithoutAFileChangesNothing) {
  SetPaths();
  // A missing file is not the same as a file without keys: no path becomes "ERROR" or "/" here.
  // The project still learns the file's name, and loading does not create it.
  LoadSettings(p, window, ini);
  EXPECT_EQ(p.SettingsFile, ini);
  EXPECT_EQ(window.Top(), 100);
  EXPECT_EQ(window.Left(), 200);
  EXPECT_EQ(p.ZIPPath, "/usr/bin/zip");
  EXPECT_EQ(p.DestPath, "/dist/");
  EXPECT_EQ(p.SourcePath, "/work/demo");
  EXPECT_FALSE(FileExists(ini));
}

TEST_F(SettingsFileTest, LoadMovesTheWindowAndReplacesThePaths) {
  dir.Write(kSettingsFileName,
            "[MainForm]\r\nForm_Top=126\r\nForm_Left=233\r\nZIPPath=/tools/zip\r\n"
            "DestPath=/dist/\r\nSourcePath=/work/Demo\r\n");
  // The fixture's position 100, 200 must give way to 126, 233. SourcePath keeps its capital D, so
  // values are taken as written.
  LoadSettings(p, window, ini);
  window.calls = 0;
  EXPECT_EQ(window.Top(), 126);
  EXPECT_EQ(window.Left(), 233);
  EXPECT_EQ(p.ZIPPath, "/tools/zip");
  EXPECT_EQ(p.DestPath, "/dist/");
  EXPECT_EQ(p.SourcePath, "/work/Demo");
}

TEST_F(SettingsFileTest, LoadKeepsAnEdgeThatDoesNotParseAndDefaultsMissingPaths) {
  SetPaths();
  // The edges are parsed separately: "abc" leaves Top at 100, while the negative -8 is a proper
  // value for Left. DestPath and SourcePath are missing from a file that exists, so they lose what
  // SetPaths gave them.
  dir.Write(kSettingsFileName, "[MainForm]\r\nForm_Top=abc\r\nForm_Left=-8\r\nZIPPath=\r\n");
  LoadSettings(p, window, ini);
  // Stands before the position checks, since those would raise the count themselves and make this
  // pass for nothing.
  EXPECT_GT(window.calls, 0);
  EXPECT_EQ(window.Top(), 100);
  EXPECT_EQ(window.Left(), -8);
  EXPECT_EQ(p.ZIPPath, "");  // present but empty: not the default
  EXPECT_EQ(p.DestPath, "ERROR");
  EXPECT_EQ(p.SourcePath, "/");
}

TEST_F(SettingsFileTest, ByteOrderMarkIsReadAsAbsentAndKeptOnSave) {
  const std::string bom = "\xEF\xBB\xBF";
  // The mark stands directly before "[MainForm]". If it were taken as part of that line, the
  // section would not be found and the position would stay 100, 200.
  dir.Write(kSettingsFileName, bom + "[MainForm]\r\nForm_Top=126\r\nForm_Left=233\r\nZIPPath=/tools/zip\r\n");
  LoadSettings(p, window, ini);
  EXPECT_EQ(window.Top(), 126);
  EXPECT_EQ(window.Left(), 233);
  EXPECT_EQ(p.ZIPPath, "/tools/zip");
  window.SetTop(5);
  // Just the top edge changed, so the rest of the file must come back byte for byte, with the
  // three bytes of the mark at the front once. SaveDefaults was not set, and no DestPath or
  // SourcePath line is added.
  SaveSettings(p, window, ini);
  EXPECT_EQ(ReadFile(ini), bom + "[MainForm]\r\nForm_Top=5\r\nForm_Left=233\r\nZIPPath=/tools/zip\r\n");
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
    // The file of the previous case has just been removed. Each expected text is therefore a file
    // made from nothing, which fixes the order of the keys as well as their values.
    SetPaths();
    p.SaveDefaults = c.defaults;
    FakeWindow at(p, 126, -8);
    SaveSettings(p, at, ini);
    EXPECT_EQ(p.SettingsFile, ini);
    EXPECT_EQ(ReadFile(ini), c.expected);
    // Two calls are one read of Top and one of Left: the save does not move the window or read an
    // edge twice.
    EXPECT_EQ(at.calls, 2);

    // And the next start reads the position back.
    FakeWindow next(p, 0, 0);
    // Starts at 0, 0, so 126 and -8 can have come from nowhere but the file.
    LoadSettings(p, next, ini);
    EXPECT_EQ(next.Top(), 126);
    EXPECT_EQ(next.Left(), -8);
  }
}

// The window's size and its tree view: kept once they differ from the
// design's, and read back only at the window's first show (with the Reopen
// list), never by New, which reads the settings again.
class SizedWindow : public WindowPosition {
 public:
  int Top() const override { return 10; }
  int Left() const override { return 20; }
  void SetTop(int) override {}
  void SetLeft(int) override {}
  int Width() const override { return width; }
  int Height() const override { return height; }
  bool AtDesignSize() const override { return width == 575 && height == 376; }
  void Resize(int w, int h) override {
    width = w;
    height = h;
  }
  bool TreeView() const override { return tree; }
  void SetTreeView(bool on) override { tree = on; }
  int width = 575, height = 376;
  bool tree = false;
};

TEST_F(SettingsFileTest, SizeAndTreeViewAreKeptOnlyOnceTheyDifferFromTheDesign) {
  const std::string position = "[MainForm]\r\nForm_Top=10\r\nForm_Left=20\r\n";
  SizedWindow as_designed;
  SaveSettings(p, as_designed, ini);
  EXPECT_EQ(ReadFile(ini), position);  // as it always was

  SizedWindow grown;
  grown.Resize(1200, 800);
  grown.SetTreeView(true);
  SaveSettings(p, grown, ini);
  EXPECT_EQ(ReadFile(ini), position + "Form_Width=1200\r\nForm_Height=800\r\nTree_View=1\r\n");

  RecentProjects recent;
  SizedWindow next;
  LoadSettings(p, next, SettingsFiles{ini, ""}, &recent);
  EXPECT_EQ(next.Width(), 1200);
  EXPECT_EQ(next.Height(), 800);
  EXPECT_TRUE(next.tree);
  SizedWindow by_new;
  LoadSettings(p, by_new, ini);
  EXPECT_TRUE(by_new.AtDesignSize());
  EXPECT_FALSE(by_new.tree);

  // Back at the design size and flat: written so, for the next start to take.
  SaveSettings(p, as_designed, ini);
  EXPECT_EQ(ReadFile(ini), position + "Form_Width=575\r\nForm_Height=376\r\nTree_View=0\r\n");
  // One number that does not parse, or only one of the two: the size stays.
  dir.Write(kSettingsFileName, position + "Form_Width=wide\r\nForm_Height=800\r\n");
  SizedWindow kept;
  LoadSettings(p, kept, SettingsFiles{ini, ""}, &recent);
  EXPECT_TRUE(kept.AtDesignSize());
}

TEST_F(SettingsFileTest, SaveWithoutDefaultsKeepsTheStoredPaths) {
  // The stored paths differ from those of SetPaths, so a path written unasked would show. The
  // section [Other] stands for content the settings do not use, which a save has to carry over.
  dir.Write(kSettingsFileName,
            "[MainForm]\r\nForm_Top=1\r\nForm_Left=2\r\nZIPPath=/old/zip\r\nDestPath=/old/dist/\r\n"
            "SourcePath=/old/src\r\n[Other]\r\nx=y\r\n");
  SetPaths();
  p.SaveDefaults = false;
  SaveSettings(p, window, ini);
  EXPECT_EQ(ReadFile(ini),
            "[MainForm]\r\nForm_Top=100\r\nForm_Left=200\r\nZIPPath=/old/zip\r\nDestPath=/old/dist/\r\n"
            "SourcePath=/old/src\r\n[Other]\r\nx=y\r\n");

  p.SaveDefaults = true;
  // "ERROR" is stored like other text. The empty DestPath keeps its key with nothing after the
  // sign, and a later load reads that as empty, not as missing.
  p.ZIPPath = "ERROR";
  p.DestPath = "";
  SaveSettings(p, window, ini);
  EXPECT_EQ(ReadFile(ini),
            "[MainForm]\r\nForm_Top=100\r\nForm_Left=200\r\nZIPPath=ERROR\r\nDestPath=\r\n"
            "SourcePath=/work/demo\r\n[Other]\r\nx=y\r\n");
}

TEST_F(SettingsFileTest, SaveMakesAMissingConfigurationDirectory) {
  // Both directories above the file are missing, so the save has to make a chain and not just the
  // last one.
  const std::string nested = dir / "config/zipquillon/ZIPQLN.INI";
  SaveSettings(p, window, nested);
  EXPECT_EQ(ReadFile(nested), "[MainForm]\r\nForm_Top=100\r\nForm_Left=200\r\n");
  struct stat st;
  ASSERT_EQ(::stat((dir / "config/zipquillon").c_str(), &st), 0);
  // The mask 0777 drops the file type from st_mode. What remains must be 0700: the new directory
  // is open to its owner and to nobody else.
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
  // The write bits go after the table is built, because dir.Write has to fill the file first. The
  // test makes no exception for root, whom the kernel would let open such a file, so the refusal
  // cannot rest on a failed open alone.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_THAT([&] { SaveSettings(p, window, c.path); }, ThrowsMessage<Error>("Unable to write to " + c.path));
    // The name is recorded even when the write fails, so SettingsFile does not prove that a file
    // was written.
    EXPECT_EQ(p.SettingsFile, c.path);
  }
  EXPECT_EQ(ReadFile(cases[1].path), old);
}

// ---- Where the file lives ----

TEST_F(SettingsFileTest, BesideTheExecutableOnlyWhenAWritableFileIsThereElsePerUser) {
  // One executable directory for each state of the file beside the program: writable, absent,
  // without write bits, and a directory under the file's name.
  const std::string exe = dir.Mkdir("bin"), bare = dir.Mkdir("bare"), locked = dir.Mkdir("locked"),
                    odd = dir.Mkdir("odd");
  const std::string portable = dir.Write("bin/ZIPQLN.INI", "[MainForm]\r\n");
  const std::string read_only = dir.Write("locked/ZIPQLN.INI", "[MainForm]\r\n");
  ::chmod(read_only.c_str(), 0444);  // refused for root too
  dir.Mkdir("odd/ZIPQLN.INI");
  // The fields xdg and home are values of the environment, null when unset. The expected file is
  // the one to read and write; defaults is the one read beneath it. It is empty for a portable
  // copy, but names the path beside the executable in the other cases, even where nothing is
  // there.
  struct Case {
    const char* what;
    std::string exe_dir;
    const char* xdg;
    const char* home;
    std::string file, defaults;
  } cases[] = {
      {"a portable copy", exe, "/xdg", "/home/u", portable, ""},
      {"a portable copy, trailing slash", exe + "/", nullptr, "/home/u", portable, ""},
      {"no file beside: never made there", bare, "/xdg", "/home/u", "/xdg/zipquillon/ZIPQLN.INI",
       bare + "/ZIPQLN.INI"},
      {"a file that may not be written", locked, nullptr, "/home/u", "/home/u/.config/zipquillon/ZIPQLN.INI",
       read_only},
      {"a directory of that name", odd, "", "/home/u", "/home/u/.config/zipquillon/ZIPQLN.INI", odd + "/ZIPQLN.INI"},
      {"a relative XDG_CONFIG_HOME", bare, "relative/xdg", "/home/u", "/home/u/.config/zipquillon/ZIPQLN.INI",
       bare + "/ZIPQLN.INI"},
      {"no home known", bare, nullptr, nullptr, "", bare + "/ZIPQLN.INI"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Examples from the table: "bin/" gives the same path as "bin", without a doubled slash. An
    // empty or relative xdg falls back to .config under home. With neither known, file is empty.
    const SettingsFiles place = SettingsPlace(c.exe_dir, c.xdg, c.home);
    EXPECT_EQ(place.file, c.file);
    EXPECT_EQ(place.defaults, c.defaults);
  }
}

// The per-user file is read over the executable's key by key, and is the
// one written: the executable's directory gets no file, and an existing one
// there is left as it was.
TEST_F(SettingsFileTest, PerUserFileOverTheInstallationsDefaultsKeyByKey) {
  const std::string exe = dir.Mkdir("bin");
  const std::string xdg = dir / "xdg";
  // The executable's directory is writable here but holds no file, and that alone decides for the
  // per-user path.
  SettingsFiles place = SettingsPlace(exe, xdg.c_str(), "/home/u");
  ASSERT_EQ(place.file, xdg + "/zipquillon/ZIPQLN.INI");

  // First start, first close: the per-user file is made, nothing beside.
  LoadSettings(p, window, place);
  EXPECT_EQ(p.SettingsFile, place.file);
  EXPECT_EQ(window.Top(), 100);
  // Neither xdg nor the directory inside it exists yet, so this save makes both on the way.
  SaveSettings(p, window, place.file);
  EXPECT_EQ(ReadFile(place.file), "[MainForm]\r\nForm_Top=100\r\nForm_Left=200\r\n");
  EXPECT_FALSE(FileExists(exe + "/ZIPQLN.INI"));

  // An installation's defaults, read-only, fill the keys the user's file lacks.
  const std::string installed = dir.Write("bin/ZIPQLN.INI",
                                          "[MainForm]\r\nForm_Top=7\r\nForm_Left=8\r\nZIPPath=/opt/zip\r\n"
                                          "SourcePath=/srv/src\r\n");
  ::chmod(installed.c_str(), 0444);
  dir.Write("xdg/zipquillon/ZIPQLN.INI", "[MainForm]\r\nForm_Top=abc\r\nSourcePath=\r\n");
  // Asked again because a file now lies beside the executable. This must follow the chmod: with
  // its write bits the same file would count as a portable copy and become place.file.
  place = SettingsPlace(exe, xdg.c_str(), "/home/u");
  ASSERT_EQ(place.defaults, installed);
  // A fresh project and window, so nothing from the first start can pass for a loaded value.
  Project q;
  FakeWindow next(q, 1, 2);
  LoadSettings(q, next, place);
  EXPECT_EQ(next.Top(), 1);    // the user's own value, though it does not parse
  EXPECT_EQ(next.Left(), 8);   // from the installation
  EXPECT_EQ(q.ZIPPath, "/opt/zip");
  EXPECT_EQ(q.DestPath, "ERROR");  // in neither file
  EXPECT_EQ(q.SourcePath, "");     // the user's empty value wins
  next.SetTop(42);
  SaveSettings(q, next, place.file);
  // Form_Top is replaced where it stood, and Form_Left, which this file lacked, goes to the end of
  // the section. The ZIPPath that came from the installation is not copied in, so later changes to
  // the installed default still reach this user.
  EXPECT_EQ(ReadFile(place.file), "[MainForm]\r\nForm_Top=42\r\nSourcePath=\r\nForm_Left=8\r\n");
  EXPECT_EQ(ReadFile(installed),
            "[MainForm]\r\nForm_Top=7\r\nForm_Left=8\r\nZIPPath=/opt/zip\r\nSourcePath=/srv/src\r\n");

  // The installation's file alone, before the user has one.
  ::unlink(place.file.c_str());
  Project r;
  FakeWindow third(r, 0, 0);
  LoadSettings(r, third, place);
  EXPECT_EQ(third.Top(), 7);
  EXPECT_EQ(r.SourcePath, "/srv/src");
  // The values came from the installation's file, yet the recorded name is the per-user one, where
  // the next save belongs.
  EXPECT_EQ(r.SettingsFile, place.file);

  // With no home known there is nothing to write, and nothing is written.
  const SettingsFiles nowhere = SettingsPlace(exe, nullptr, nullptr);
  Project s;
  FakeWindow fourth(s, 0, 0);
  // Having no per-user file does not stop the installed defaults: Left becomes 8.
  LoadSettings(s, fourth, nowhere);
  EXPECT_EQ(fourth.Left(), 8);
  // An empty path makes the save do nothing instead of raising. The per-user file was unlinked
  // above and not saved since, so if it existed now, this call would have made it.
  SaveSettings(s, fourth, nowhere.file);
  EXPECT_EQ(s.SettingsFile, "");
  EXPECT_FALSE(FileExists(place.file));
}

// A portable copy: the file beside a writable executable is read and written
// as the only settings file; the per-user file is neither read nor made.
TEST_F(SettingsFileTest, PortableCopyUsesItsOwnFileAlone) {
  const std::string exe = dir.Mkdir("bin");
  const std::string portable = dir.Write("bin/ZIPQLN.INI", "[MainForm]\r\nForm_Top=7\r\n");
  // These two keys are absent from the portable file, so a merge would show at once: Left would be
  // 9 instead of the window's 200, and ZIPPath would not be "ERROR".
  dir.Write("xdg/zipquillon/ZIPQLN.INI", "[MainForm]\r\nForm_Left=9\r\nZIPPath=/user/zip\r\n");
  const std::string xdg = dir / "xdg";
  const SettingsFiles place = SettingsPlace(exe, xdg.c_str(), "/home/u");
  LoadSettings(p, window, place);
  EXPECT_EQ(window.Top(), 7);
  EXPECT_EQ(window.Left(), 200);
  EXPECT_EQ(p.ZIPPath, "ERROR");
  window.SetLeft(3);
  SaveSettings(p, window, place.file);
  EXPECT_EQ(ReadFile(portable), "[MainForm]\r\nForm_Top=7\r\nForm_Left=3\r\n");
  EXPECT_EQ(ReadFile(xdg + "/zipquillon/ZIPQLN.INI"), "[MainForm]\r\nForm_Left=9\r\nZIPPath=/user/zip\r\n");
}

// An installed program as an ordinary user: the installation's file (root's,
// in a directory the user may not write) gives the defaults; the close
// writes the per-user file; the installation's file stays as it was.
// Checks itself; returns nothing.
void CheckInstalledIn(const std::string& dir) {
  // The caller must have put Form_Top=7 and ZIPPath=/installed/zip in bin/ZIPQLN.INI, made that
  // file or its directory unwritable, and left xdg creatable or writable for the current user.
  const std::string exe = dir + "/bin", xdg = dir + "/xdg", user = xdg + "/zipquillon/ZIPQLN.INI";
  const SettingsFiles place = SettingsPlace(exe, xdg.c_str(), "/home/u");
  // A failed ASSERT returns from this function and not from the test that called it, and it
  // compiles just in functions that return void.
  ASSERT_EQ(place.file, user);
  Project p;
  FakeWindow window(p, 100, 200);
  LoadSettings(p, window, place);
  EXPECT_EQ(window.Top(), 7);
  EXPECT_EQ(p.ZIPPath, "/installed/zip");
  window.SetTop(42);
  SaveSettings(p, window, place.file);  // the close
  EXPECT_EQ(p.SettingsFile, user);
  Project q;
  FakeWindow again(q, 0, 0);
  // The second start asks for the place anew. Top is 42 from the user's file, over the
  // installation's 7, while ZIPPath still comes from the installation because the close did not
  // store it.
  LoadSettings(q, again, SettingsPlace(exe, xdg.c_str(), "/home/u"));
  EXPECT_EQ(again.Top(), 42);
  EXPECT_EQ(q.ZIPPath, "/installed/zip");
}

// Without a directory handed over, this skips. The test below starts it by its full name in a
// string, so a new name has to be changed there too.
TEST(SettingsAsOrdinaryUser, InstalledProgram) {
  const char* dir = test::OrdinaryUserDir();
  if (!dir) GTEST_SKIP() << "run as user 65534 by SettingsFileTest.InstalledProgramForAnOrdinaryUser";
  CheckInstalledIn(dir);
}

TEST_F(SettingsFileTest, InstalledProgramForAnOrdinaryUser) {
  // Permission bits do not stop root, so as root the check has to run under another user id to
  // mean anything.
  const bool root = ::geteuid() == 0;
  const std::string installed = "[MainForm]\r\nForm_Top=7\r\nZIPPath=/installed/zip\r\n";
  const std::string beside = dir.Write("bin/ZIPQLN.INI", installed);
  ::chmod((dir / "bin").c_str(), 0555);
  if (root) {
    // The other user needs a directory of its own for the per-user file, and leave to enter the
    // temporary directory, which the 0755 below gives.
    ASSERT_EQ(::chown(dir.Mkdir("xdg").c_str(), test::kOrdinaryUid, test::kOrdinaryUid), 0);
    ::chmod(dir.path().c_str(), 0755);
    // A negative status means the test could not be started, which is a skip; another value than 0
    // means it ran and failed.
    const int status = test::RunTestAsOrdinaryUser("SettingsAsOrdinaryUser.InstalledProgram", dir.path());
    if (status < 0) GTEST_SKIP() << "cannot run a test as user 65534 (setpriv missing)";
    EXPECT_EQ(status, 0) << "the test as user 65534 failed";
  } else {
    ::chmod(beside.c_str(), 0444);  // the user's own file: refused only without write bits
    CheckInstalledIn(dir.path());
  }
  // Checked after either branch. The listing also catches a temporary file left beside the
  // settings. The write bit is then given back, since an ordinary user cannot delete entries from
  // a directory without it.
  EXPECT_EQ(ReadFile(beside), installed);
  EXPECT_THAT(test::DirectoryEntries(dir / "bin"), ElementsAre("ZIPQLN.INI"));
  ::chmod((dir / "bin").c_str(), 0755);
}

TEST_F(SettingsFileTest, OverridePointsLoadAndSaveAtAScratchFile) {
  SetSettingsFileOverride(ini);
  EXPECT_EQ(SettingsFilePath(), ini);
  // Called without a path, the save goes to the file that SettingsFilePath() names.
  SaveSettings(p, window);
  EXPECT_EQ(p.SettingsFile, ini);
  EXPECT_TRUE(FileExists(ini));
  // The override is not part of the fixture and would outlast it, sending later tests in this
  // process to a directory that is gone.
  SetSettingsFileOverride("");
  EXPECT_NE(SettingsFilePath(), ini);
}

// ---- New ----

// The machine's packing threads: read whatever the paths, written once set.
TEST_F(SettingsFileTest, PackThreadsAreReadAsANumberAndWrittenOnceSet) {
  const struct {
    const char* stored;  // nullptr: no key
    int threads;
  } reads[] = {{nullptr, 0}, {"4", 4}, {"0", 0}, {"-3", 0}, {"x", 0}, {"5000", kMaxPackThreads}};
  for (const auto& r : reads) {
    dir.Write(kSettingsFileName, std::string("[MainForm]\r\nForm_Top=100\r\n") +
                                     (r.stored ? std::string("PackThreads=") + r.stored + "\r\n" : ""));
    p.PackThreads = 7;
    LoadSettings(p, window, ini);
    EXPECT_EQ(p.PackThreads, r.threads) << (r.stored ? r.stored : "none");
  }

  // Never set: the file stays as it was written before.
  const std::string plain = "[MainForm]\r\nForm_Top=100\r\nForm_Left=200\r\n";
  dir.Write(kSettingsFileName, "");
  p.PackThreads = 0;
  SaveSettings(p, window, ini);
  EXPECT_EQ(ReadFile(ini), plain);
  p.PackThreads = 6;
  SaveSettings(p, window, ini);
  EXPECT_EQ(ReadFile(ini), plain + "PackThreads=6\r\n");
  p.PackThreads = 0;  // back to every core: kept, over whatever the defaults say
  SaveSettings(p, window, ini);
  EXPECT_EQ(ReadFile(ini), plain + "PackThreads=0\r\n");

  // New keeps the setting of this run.
  p.PackThreads = 5;
  NewCommand(p, window, ini);
  EXPECT_EQ(p.PackThreads, 5);
}

TEST_F(SettingsFileTest, NewEmptiesTheListsReadsTheSettingsAndStartsNewfile) {
  dir.Write(kSettingsFileName, "[MainForm]\r\nForm_Top=5\r\nForm_Left=6\r\nZIPPath=/stored/zip\r\n");
  SetPaths();
  p.Appname = "Demo";
  p.ProjectFile = "/projects/demo.qln";
  p.SetStatusText(Message(msg::kVerbatim, std::string("status")));
  p.Categories[kProgram].Add("a.exe");
  p.TrashList.Add("b.bak");
  p.Unused.Add("c.txt");

  NewCommand(p, window, ini);

  for (auto& list : p.Categories) EXPECT_THAT(list.Items(), IsEmpty());
  EXPECT_THAT(p.TrashList.Items(), IsEmpty());
  EXPECT_THAT(p.Unused.Items(), IsEmpty());
  EXPECT_EQ(p.TrashLabel().English(), "Files: 0");
  EXPECT_EQ(window.Top(), 5);
  EXPECT_EQ(window.Left(), 6);
  EXPECT_EQ(p.ZIPPath, "/stored/zip");
  EXPECT_EQ(p.DestPath, "ERROR");
  EXPECT_EQ(p.SourcePath, "/");
  EXPECT_EQ(p.Appname, "newfile");
  EXPECT_EQ(p.Caption(), " Quillon - newfile");
  EXPECT_EQ(p.ProjectFile, "/projects/demo.qln");
  EXPECT_EQ(p.StatusText().English(), "status");
}

TEST_F(SettingsFileTest, NewWithoutASettingsFileKeepsTheProjectPaths) {
  SetPaths();
  // Same rule as for a plain load: without a file the paths stay. New resets the name all the same
  // and writes no settings.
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
