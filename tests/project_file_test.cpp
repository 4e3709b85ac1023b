/*
 * Checks how projects are written to and read from their files, how the Open and Save commands
 * build on that, and how long paths are shortened for the caption. Most tests use a fixture with
 * one temporary directory and one project. FillDemo fills that project and DemoText spells the
 * file it must give, so a change to one needs the matching change in the other. A typical test
 * prepares a file on disk, runs a save, load or command, then compares bytes, lists and texts.
 * Refused operations are checked twice, for their message and for what they left unchanged.
 */
#include "files/project_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>

#include "commands/caption.h"
#include "commands/file_menu.h"
#include "commands/select_dir.h"
#include "files/ini_file.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "mock/dialogs.h"
#include "test_support.h"

namespace zq {
namespace {

using ::testing::ThrowsMessage;

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempDir;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// One pixel per character, times a factor.
class FixedMeasure : public TextMeasure {
 public:
  explicit FixedMeasure(int per_char = 1) : per_char_(per_char) {}
  // Counts bytes, not characters on the screen, so widths in the tests can be worked out by hand:
  // "demo.qln" is 8 at factor 1 and 800 at factor 100.
  int Width(const std::string& text) const override { return static_cast<int>(text.size()) * per_char_; }

 private:
  int per_char_;
};

// Counts the changes of the lists and of the trash indicator.
class ChangeCount : public ListObserver, public ProjectObserver {
 public:
  // Both observer roles feed the one counter. A test attaches this object either to a list or to a
  // project, so the number it reads has a single source.
  void BeginReset() override { ++seen; }
  void TrashIndicatorChanged(TrashCan, const Message&) override { ++seen; }
  int seen = 0;
};

std::vector<std::string> Items(const NameList& list) { return list.Items(); }

class ProjectFileTest : public ::testing::Test {
 protected:
  // Has to stay declared before src: members are initialised in the order of declaration, and src
  // is made by a call on dir.
  TempDir dir;
  Project p;
  std::string src = dir.Mkdir("Demo");

  // The demonstration project: two program files, one help file, one data
  // file, one thrown away, one left over.
  void FillDemo() {
    // The file has to exist before ApplyPath lists the directory, because that listing is how
    // notes.txt gets into the unused list. The names added below are not on disk.
    dir.Write("Demo/notes.txt");
    p.Unused.ApplyPath(src);
    p.Appname = "Demo";
    p.ZIPPath = "/tools/zip";
    p.DestPath = "/dist/";
    // The same directory that the unused list already shows. A save therefore writes the list as
    // it stands instead of listing the directory again.
    p.SourcePath = src;
    // Added before demo.dll on purpose: DemoText has demo.dll as File#0, so the text matches only
    // if the category list sorts its names.
    p.Categories[kProgram].Add("demo.exe");
    p.Categories[kProgram].Add("demo.dll");
    p.Categories[kHelp].Add("demo.hlp");
    p.Categories[kData].Add("demo.dat");
    p.TrashList.Add("demo.bak");
  }

  std::string DemoText() const {
    return "[MainForm]\r\n"
           "Appname=Demo\r\n"
           "ZIPPath=/tools/zip\r\n"
           "DestPath=/dist/\r\n"
           "SourcePath=" + src + "\r\n"
           "[Program Files]\r\n"
           "File#0=demo.dll\r\n"
           "File#1=demo.exe\r\n"
           "[Help Files]\r\n"
           "File#0=demo.hlp\r\n"
           "[Data Files]\r\n"
           "File#0=demo.dat\r\n"
           "[Trash Files]\r\n"
           "File#0=demo.bak\r\n"
           "[Unused Files]\r\n"
           "File#0=notes.txt\r\n";
  }
};

// ---- SaveProject ----

TEST_F(ProjectFileTest, SaveWritesTheDemonstrationFileByteForByte) {
  FillDemo();
  p.ProjectFile = dir / "demo.qln";
  SaveProject(p);
  EXPECT_EQ(ReadFile(p.ProjectFile), DemoText());
  // Five lines for [MainForm] with its four keys, three for the program files, and two for each of
  // the four other lists: 5 + 3 + 8 = 16. The empty source list gets no section at all.
  EXPECT_EQ(test::CrLfLines(ReadFile(p.ProjectFile)).size(), 16u);

  // A second save with nothing changed gives the same bytes.
  SaveProject(p);
  EXPECT_EQ(ReadFile(p.ProjectFile), DemoText());
}

TEST_F(ProjectFileTest, RewriteKeepsOtherSectionsAndPutsListsAtTheEndInFixedOrder) {
  FillDemo();
  p.Categories[kData].Clear();  // an empty list removes its old section
  // The old file mixes three kinds of content: sections the project does not know, a [MainForm]
  // with one stale and one foreign key, and list sections standing between them. Each kind has its
  // own rule in the expected text below.
  p.ProjectFile = dir.Write("demo.qln",
                            "[Other]\r\n"
                            "a=1\r\n"
                            "[Unused Files]\r\n"
                            "File#0=gone.txt\r\n"
                            "File#1=gone2.txt\r\n"
                            "[MainForm]\r\n"
                            "Appname=Old\r\n"
                            "Custom=keep\r\n"
                            "[Data Files]\r\n"
                            "File#0=old.dat\r\n"
                            "[Zeta]\r\n"
                            "z=2\r\n");
  SaveProject(p);
  // Appname is replaced where it stood, Custom stays, and the three missing keys follow it. The
  // old list sections are taken out whole, so File#1=gone2.txt does not survive beside the shorter
  // new list, and the lists are added after [Zeta].
  EXPECT_EQ(ReadFile(p.ProjectFile),
            "[Other]\r\n"
            "a=1\r\n"
            "[MainForm]\r\n"
            "Appname=Demo\r\n"
            "Custom=keep\r\n"
            "ZIPPath=/tools/zip\r\n"
            "DestPath=/dist/\r\n"
            "SourcePath=" + src + "\r\n"
            "[Zeta]\r\n"
            "z=2\r\n"
            "[Program Files]\r\n"
            "File#0=demo.dll\r\n"
            "File#1=demo.exe\r\n"
            "[Help Files]\r\n"
            "File#0=demo.hlp\r\n"
            "[Trash Files]\r\n"
            "File#0=demo.bak\r\n"
            "[Unused Files]\r\n"
            "File#0=notes.txt\r\n");
}

// The rules come after the lists on every save, which adds the lists again
// at the end; their texts come back byte for byte.
TEST_F(ProjectFileTest, RulesFollowTheListsAndComeBackAsTheyWere) {
  FillDemo();
  // Chosen to be damaged by careless handling: a wildcard, blanks at both ends of a pattern, a
  // byte that is not valid UTF-8, and quotes that belong to the pattern itself.
  const std::vector<std::string> texts = {"U *.tmp", "P  two blanks ", "D caf\xe9/*", "S \"q\""};
  std::vector<Rule> rules;
  for (const auto& text : texts) rules.push_back(ParseRule(text));
  p.SetRules(RuleSet(rules));
  // [Rules] stands first here, so the save has to take it out and add it again at the end. A save
  // that updated it in place would leave it before [Other].
  p.ProjectFile = dir.Write("demo.qln", "[Rules]\r\nRule#0=T old\r\n[Other]\r\na=1\r\n");
  // The part of the demonstration text from the first list onwards, with the rules after it.
  // [MainForm] is left out because [Other] now comes first in the file.
  const std::string expected = DemoText().substr(DemoText().find("[Program")) +
                               "[Rules]\r\n"
                               "Rule#0=U *.tmp\r\n"
                               "Rule#1=\"P  two blanks \"\r\n"  // quoted, as any value with outer blanks
                               "Rule#2=D caf\xe9/*\r\n"
                               "Rule#3=S \"q\"\r\n";  // reading takes no quotes off it
  SaveProject(p);
  const std::string first = ReadFile(p.ProjectFile);
  EXPECT_EQ(first.substr(0, first.find("[MainForm]")), "[Other]\r\na=1\r\n");
  EXPECT_EQ(first.substr(first.find("[Program")), expected);
  // This time the file already holds the lists and the rules. The order must be stable, so
  // removing and adding them again has to give the same bytes.
  SaveProject(p);
  EXPECT_EQ(ReadFile(p.ProjectFile), first);

  Project q;
  q.ProjectFile = p.ProjectFile;
  LoadProject(q);
  std::vector<std::string> loaded;
  for (const Rule& rule : q.Rules().rules()) loaded.push_back(RuleText(rule));
  EXPECT_EQ(loaded, texts);
  EXPECT_THAT(Items(q.Categories[kProgram]), ElementsAre("demo.dll", "demo.exe"));

  // Without rules the section goes, and the file is what it always was.
  p.SetRules({});
  // An old [Rules] section is put into the file so that the save has something to remove. Writing
  // nothing would not be enough, since unknown or untouched sections are kept.
  p.ProjectFile = dir.Write("plain.qln", DemoText() + "[Rules]\r\nRule#0=T x\r\n");
  SaveProject(p);
  EXPECT_EQ(ReadFile(p.ProjectFile), DemoText());
}

TEST_F(ProjectFileTest, ARuleThatCannotBeReadRefusesTheFileByItsKey) {
  // The error names the key of the entry at fault, not its position or the section. The third case
  // shows that a key of any name is read as a rule, and that an empty value is refused here, while
  // an empty entry of a file list is skipped.
  const struct {
    const char* section;
    const char* error;
  } cases[] = {
      {"Rule#0=X *.so\r\n", "Rule#0: \"X\" is no category: a rule's category is P, H, D, S, T or U"},
      {"Rule#0=P a\r\nRule#1=H [x\r\n", "Rule#1: the pattern \"[x\" has a \"[\" without its \"]\""},
      {"Rule#0=P a\r\nMine=\r\n", "Mine: \"\" is no rule: a rule is a category letter, a blank and a pattern"},
      {"Rule#0=P\r\n", "Rule#0: \"P\" is no rule: a rule is a category letter, a blank and a pattern"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.section);
    // Everything before [Rules] is valid and differs from what q holds. If the load applied values
    // or lists before it had read the rules, Appname would be "New" and the check below would
    // fail.
    const std::string bytes = "[MainForm]\r\nAppname=New\r\nSourcePath=" + src + "\r\n[Program Files]\r\nFile#0=x\r\n[Rules]\r\n" + c.section;
    Project q;
    q.ProjectFile = dir.Write("bad.qln", bytes);
    q.Appname = "Old";
    q.Categories[kHelp].Add("kept");
    EXPECT_THAT([&] { LoadProject(q); }, ThrowsMessage<Error>(c.error));
    EXPECT_EQ(q.Appname, "Old");
    EXPECT_THAT(Items(q.Categories[kHelp]), ElementsAre("kept"));
    EXPECT_TRUE(q.Rules().empty());
    EXPECT_EQ(ReadFile(q.ProjectFile), bytes);
  }
  // A key given twice is read once, at its first place.
  Project q;
  // The second entry has the key "rule#0", which differs only in case, and a category that would
  // refuse the file. The load succeeds with two rules because that line is never parsed: keys are
  // compared without regard to case and the first one counts.
  q.ProjectFile = dir.Write("twice.qln", "[MainForm]\r\nSourcePath=" + src + "\r\n[Rules]\r\nRule#0=P a\r\nrule#0=X b\r\nRule#1=H b\r\n");
  LoadProject(q);
  ASSERT_EQ(q.Rules().size(), 2u);
  EXPECT_EQ(RuleText(q.Rules()[1]), "H b");
}

// The archives' settings come last, only the keys that are set, in a fixed
// order; without any the section goes and the file is what it always was.
TEST_F(ProjectFileTest, ArchivesSettingsComeLastOnlyWhenSetAndBackAsTheyWere) {
  FillDemo();
  ArchiveSettings s;
  s.version = " 1.4.2";  // quoted, as any value with an outer blank
  s.archive_name = "{app}-{version}-{category}.zip";
  s.keep_links = true;
  // Deliberately not in the order in which the error text lists the formats: the file must give
  // tar.zst before zip, so the chosen order is kept.
  s.formats = {ArchiveFormat::kTarZst, ArchiveFormat::kZip};
  p.SetArchives(s);
  p.SetRules(RuleSet({ParseRule("P *.exe")}));
  // The section name is in lower case and still counts as the old section: its Checksums key must
  // be gone after the save, and a single [Archives] stands at the end.
  p.ProjectFile = dir.Write("demo.qln", "[archives]\r\nChecksums=old\r\n[Other]\r\na=1\r\n");
  SaveProject(p);
  const std::string first = ReadFile(p.ProjectFile);
  // Comparing from [Rules] to the end of the file proves both that the settings follow the rules
  // and that nothing comes after them. Settings left at their defaults, such as the checksums,
  // give no line.
  EXPECT_EQ(first.substr(first.find("[Rules]")),
            "[Rules]\r\n"
            "Rule#0=P *.exe\r\n"
            "[Archives]\r\n"
            "Version=\" 1.4.2\"\r\n"
            "ArchiveName={app}-{version}-{category}.zip\r\n"
            "Links=keep\r\n"
            "Formats=tar.zst,zip\r\n");
  EXPECT_EQ(first.substr(0, first.find("[MainForm]")), "[Other]\r\na=1\r\n");
  SaveProject(p);
  EXPECT_EQ(ReadFile(p.ProjectFile), first);
  Project q;
  q.ProjectFile = p.ProjectFile;
  LoadProject(q);
  EXPECT_EQ(q.Archives(), s);
  // Loading has a side effect outside the settings: Links=keep also switches the unused list to
  // its handling of folder links.
  EXPECT_TRUE(q.Unused.FolderLinks());

  p.SetRules({});
  p.SetArchives({});
  p.ProjectFile = dir.Write("plain.qln", DemoText() + "[Archives]\r\nVersion=1\r\n");
  SaveProject(p);
  EXPECT_EQ(ReadFile(p.ProjectFile), DemoText());
}

// Settings whose templates make no names with the file's Appname, or an
// unknown Links, refuse the file by their key; nothing changes.
TEST_F(ProjectFileTest, ArchivesSettingsThatMakeNoNamesRefuseTheFileByTheirKey) {
  // The templates are tried out with the file's own values, which is why Appname belongs to each
  // case: "{app}.zip" is refused because both the "P" and the "H" archive would be "New.zip", and
  // "{app}-{letter}.zip" only because "a/b" brings a slash into the name.
  const struct {
    const char* appname;
    const char* section;
    const char* error;
  } cases[] = {
      {"New", "ArchiveName={app}.zip\r\n",
       "ArchiveName: \"{app}.zip\" makes the same name \"New.zip\" for \"P\" Files and \"H\" Files"},
      {"a/b", "ArchiveName={app}-{letter}.zip\r\n",
       "ArchiveName: \"{app}-{letter}.zip\" makes \"a/b-p.zip\", which holds \"/\", \"\\\" or a control character"},
      {"New", "RootFolder={version}\r\n", "RootFolder: \"{version}\" makes an empty name"},
      {"New", "Links=follow\r\n", "Links: \"follow\" is no setting of links: the one setting is \"keep\""},
      {"New", "Formats=zip,rar\r\n",
       "Formats: \"rar\" is no archive format: the formats are zip, tar.gz, tar.xz and tar.zst"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.section);
    const std::string bytes = "[MainForm]\r\nAppname=" + std::string(c.appname) + "\r\nSourcePath=" + src +
                              "\r\n[Program Files]\r\nFile#0=x\r\n[Archives]\r\n" + c.section;
    Project q;
    q.ProjectFile = dir.Write("bad.qln", bytes);
    q.Appname = "Old";
    q.Categories[kHelp].Add("kept");
    EXPECT_THAT([&] { LoadProject(q); }, ThrowsMessage<ArchiveSettingsError>(c.error));
    // The message speaks of "New", the name in the file, while the project must still be called
    // "Old": the check runs on the values read before they are taken over.
    EXPECT_EQ(q.Appname, "Old");
    EXPECT_THAT(Items(q.Categories[kHelp]), ElementsAre("kept"));
    EXPECT_FALSE(q.Archives().Any());
  }
}

TEST_F(ProjectFileTest, ARuleWithALineBreakIsNotSaved) {
  FillDemo();
  p.ProjectFile = dir.Write("demo.qln", "old");
  // The file holds one rule per line, so "P a\nb" would come back as a broken rule and a stray
  // line. The save has to refuse it before the old file is touched.
  p.SetRules(RuleSet({ParseRule("P a\nb")}));
  EXPECT_THAT([&] { SaveProject(p); }, ThrowsMessage<Error>(StartsWith("Unable to write to " + p.ProjectFile)));
  EXPECT_EQ(ReadFile(p.ProjectFile), "old");
}

TEST_F(ProjectFileTest, SaveListsSourcePathAfreshWhenTheListShowsAnotherDirectory) {
  dir.Write("Demo/a.txt");
  dir.Write("Demo/b.txt");
  dir.Write("elsewhere/x.txt");
  // The list shows another directory than SourcePath names. That difference is what makes
  // SaveProject list the source directory before writing.
  p.Unused.ApplyPath(dir / "elsewhere");
  p.SourcePath = src;
  p.Categories[kProgram].Add("a.txt");
  p.ProjectFile = dir / "demo.qln";

  ChangeCount watch;
  p.Unused.SetObserver(&watch);
  SaveProject(p);
  // watch is a local and p belongs to the fixture, which outlives it, so the list must not keep
  // the pointer.
  p.Unused.SetObserver(nullptr);

  EXPECT_EQ(p.Unused.Directory(), src);
  EXPECT_THAT(Items(p.Unused), ElementsAre("a.txt", "b.txt"));  // classified ones included
  EXPECT_GT(watch.seen, 0);

  IniFile ini(p.ProjectFile);
  std::vector<std::string> lines;
  // The file must hold the fresh listing and not x.txt, so the list has to be refreshed before its
  // section is written. a.txt appears here although it is also a program file.
  ini.ReadSectionValues("Unused Files", lines);
  EXPECT_THAT(lines, ElementsAre("File#0=a.txt", "File#1=b.txt"));
}

// Whatever stops a save, the old file stays exactly as it was.
TEST_F(ProjectFileTest, FailedSaveLeavesTheOldFileUntouched) {
  const std::string old = "[MainForm]\r\nAppname=Old\r\n";
  // setup runs after FillDemo in every round, so a case can spoil the filled project as well as
  // the disk.
  struct Case {
    const char* what;
    std::function<std::string()> setup;  // returns ProjectFile
    bool file_there;
  };
  std::vector<Case> cases = {
      {"missing directory", [&] { return dir / "no/such/dir/x.qln"; }, false},
      {"directory in its place", [&] { return dir.Mkdir("isdir.qln"); }, false},
      {"pipe in its place",
       [&] {
         ::mkfifo((dir / "fifo.qln").c_str(), 0644);
         // file_there is false for the pipe because reading it back would block: opening a pipe
         // for reading waits for a writer.
         return dir / "fifo.qln";
       },
       false},
      {"file with no write bits",
       [&] {
         // Expected to fail for root as well, whom the mode bits do not stop from opening the
         // file. The save therefore has to look at the bits and cannot rely on the open being
         // refused.
         std::string f = dir.Write("ro.qln", old);
         ::chmod(f.c_str(), 0444);
         return f;
       },
       true},
      {"name that holds a line break",
       [&] {
         // Here the disk is in order and the project is at fault. A name with a line break would
         // take two lines in the file and could not be read back as one entry.
         p.Categories[kSource].Add("bad\nname.c");
         return dir.Write("linebreak.qln", old);
       },
       true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    FillDemo();
    p.ProjectFile = c.setup();
    // All causes give the same opening words and the full path, so the user learns which file was
    // not written whatever went wrong.
    EXPECT_THAT([&] { SaveProject(p); }, ThrowsMessage<Error>(StartsWith("Unable to write to " + p.ProjectFile)));
    if (c.file_there) {
      EXPECT_EQ(ReadFile(p.ProjectFile), old);
    }
    // FillDemo adds to the lists and does not replace them, so each round has to start from empty
    // ones.
    p.ClearAllLists();
  }
  // A save into a missing directory must not create the directories on the way.
  EXPECT_FALSE(FileExists(dir / "no"));
}

// Run as the ordinary user by the test below: opens and saves each project
// file that `dir` holds.
void SaveProjectsIn(const std::string& dir) {
  for (const char* name : {"closed/mine.qln", "sticky/shared.qln", "linked/a.qln"}) {
    // The sticky case exists only when root prepared the directory, so a file that is not there is
    // passed over and is no failure.
    if (!FileExists(dir + "/" + name)) continue;
    Project p;
    mock::FileDialogs dialogs;
    dialogs.answer = dir + "/" + name;
    OpenCommand(p, dialogs);
    // The new value makes the write visible: the caller compares the files with a text that holds
    // "Saved", which an untouched file cannot match.
    p.Appname = "Saved";
    SaveProject(p);
  }
}

TEST(ProjectFileAsOrdinaryUser, SavesIntoClosedPlaces) {
  // The directory is handed over by the test that starts this one in a process of its own. In a
  // normal run there is none, and the test skips itself.
  const char* dir = test::OrdinaryUserDir();
  if (!dir) GTEST_SKIP() << "run as user 65534 by ProjectFileTest.WritableProjectFileIsSavedWhateverItsDirectory";
  SaveProjectsIn(dir);
}

// A project file the user may write is saved in place where a rename would
// change what the user owns: in a directory the user may not write, in a
// sticky directory where it belongs to another user, or with a second name.
TEST_F(ProjectFileTest, WritableProjectFileIsSavedWhateverItsDirectory) {
  // Root is not bound by permission bits, so the saves must run as another user to mean anything.
  // Without root no file of a second owner can be made, so the sticky case is left out.
  const bool root = ::geteuid() == 0;
  const std::string text = "[MainForm]\r\nAppname=Old\r\nSourcePath=src\r\n[Program Files]\r\nFile#0=a.exe\r\n";
  dir.Mkdir("closed/src");
  dir.Mkdir("linked/src");
  dir.Write("closed/mine.qln", text);
  dir.Write("linked/a.qln", text);
  // Two names for one file. Replacing a.qln by a rename would give it a new file and leave b.qln
  // with the old text, so b.qln is compared as well.
  fs::create_hard_link(dir / "linked/a.qln", dir / "linked/b.qln");
  if (root) {
    dir.Mkdir("sticky/src");
    dir.Write("sticky/shared.qln", text);  // root's file, anyone may write it
    ::chmod((dir / "sticky/shared.qln").c_str(), 0666);
    ::chmod((dir / "sticky").c_str(), 01777);
    // The directory "closed" is not in this list and stays root's, while "linked" goes to the
    // user. In "linked" a rename would be allowed, so the second name is the only reason left
    // there to write in place.
    for (const char* own : {"closed/mine.qln", "linked", "linked/a.qln"})
      ASSERT_EQ(::chown((dir / own).c_str(), test::kOrdinaryUid, test::kOrdinaryUid), 0);
    ::chmod(dir.path().c_str(), 0755);
  }
  ::chmod((dir / "closed").c_str(), 0555);
  // Taken before the save: the inode number tells a file written in place from a new one that was
  // renamed over it.
  struct stat before {};
  ASSERT_EQ(::stat((dir / "closed/mine.qln").c_str(), &before), 0);
  if (root) {
    const int status = test::RunTestAsOrdinaryUser("ProjectFileAsOrdinaryUser.SavesIntoClosedPlaces", dir.path());
    // A negative status means that the other user's run could not be started, which is no verdict
    // on the code. A positive one is a real failure.
    if (status < 0) GTEST_SKIP() << "cannot run a test as user 65534 (setpriv missing)";
    ASSERT_EQ(status, 0) << "the test as user 65534 failed";
  } else {
    SaveProjectsIn(dir.path());
  }
  // ZIPPath and DestPath are missing in the old file, are loaded as the default "ERROR" and so are
  // written back as that, after the keys that were there. No [Unused Files] appears because the
  // loaded list is empty and already shows the source directory.
  const std::string saved = "[MainForm]\r\nAppname=Saved\r\nSourcePath=src\r\nZIPPath=ERROR\r\nDestPath=ERROR\r\n"
                            "[Program Files]\r\nFile#0=a.exe\r\n";
  std::vector<std::string> files = {"closed/mine.qln", "linked/a.qln", "linked/b.qln"};
  if (root) files.push_back("sticky/shared.qln");
  for (const std::string& f : files) EXPECT_EQ(ReadFile(dir / f), saved) << f;
  struct stat after {};
  ASSERT_EQ(::stat((dir / "closed/mine.qln").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_uid, before.st_uid);
  if (root) {
    ASSERT_EQ(::stat((dir / "sticky/shared.qln").c_str(), &after), 0);
    // The file is still root's. A replacement made by the ordinary user would belong to that user.
    EXPECT_EQ(after.st_uid, 0u);
  }
}

TEST_F(ProjectFileTest, SaveWithASourcePathThatCannotBeEnteredWritesNothing) {
  FillDemo();
  p.SourcePath = dir / "vanished";
  p.ProjectFile = dir.Write("demo.qln", "[MainForm]\r\nAppname=Old\r\n");
  // The directory is entered before anything is written, and its error comes through as it is,
  // without the "Unable to write to" text that other failures of a save get.
  EXPECT_THAT([&] { SaveProject(p); }, ThrowsMessage<IoError>("File not found"));
  EXPECT_EQ(ReadFile(p.ProjectFile), "[MainForm]\r\nAppname=Old\r\n");
}

// ---- LoadProject ----

TEST_F(ProjectFileTest, LoadReplacesValuesAndEveryList) {
  dir.Write("Demo/on-disk.txt");
  p.ProjectFile = dir.Write("demo.qln",
                            "[MainForm]\r\n"
                            "Appname=Demo\r\n"
                            "ZIPPath=/tools/zip\r\n"
                            "DestPath=/dist/\r\n"
                            "SourcePath=" + src + "\r\n"
                            "[Program Files]\r\n"
                            "File#0=zeta.exe\r\n"   // out of order by hand:
                            "File#1=Alpha.dll\r\n"  // the list sorts itself
                            "[Help Files]\r\n"
                            "File#0=first.hlp\r\n"  // a repeated key reads as its first entry,
                            "file#0=second.hlp\r\n"  // and the two lines are one name
                            "[Data Files]\r\n"
                            "File#0=a=b.txt\r\n"  // only the key is taken off
                            "File#1=\r\n"         // an empty value loads nothing
                            "File#2=shared.dat\r\n"
                            "[Source Files]\r\n"
                            "[Trash Files]\r\n"
                            "File#0=z.bak\r\n"  // the trash keeps file order
                            "File#1=a.bak\r\n"
                            "[Unused Files]\r\n"
                            "File#0=notes.txt\r\n"
                            "File#1=shared.dat\r\n");
  // Three old entries, one for each way a list can be replaced: the source section is there but
  // empty, the help and trash sections bring other names. None of the old names may remain.
  p.Categories[kSource].Add("old.c");
  p.Categories[kHelp].Add("old.hlp");
  p.TrashList.Add("old.bak");
  p.SetCaption("before");

  ChangeCount watch;
  p.SetObserver(&watch);
  LoadProject(p);
  p.SetObserver(nullptr);

  EXPECT_EQ(p.Appname, "Demo");
  EXPECT_EQ(p.ZIPPath, "/tools/zip");
  EXPECT_EQ(p.DestPath, "/dist/");
  EXPECT_EQ(p.SourcePath, src);
  EXPECT_EQ(p.Unused.Directory(), src);
  EXPECT_THAT(Items(p.Categories[kProgram]), ElementsAre("Alpha.dll", "zeta.exe"));
  EXPECT_THAT(Items(p.Categories[kHelp]), ElementsAre("first.hlp"));
  EXPECT_THAT(Items(p.Categories[kData]), ElementsAre("a=b.txt", "shared.dat"));
  EXPECT_THAT(Items(p.Categories[kSource]), IsEmpty());
  EXPECT_THAT(Items(p.TrashList), ElementsAre("z.bak", "a.bak"));
  // on-disk.txt lies in the source directory and must not appear: the file's list replaces
  // whatever the directory holds.
  EXPECT_THAT(Items(p.Unused), ElementsAre("notes.txt", "shared.dat"));  // not the listing
  EXPECT_EQ(p.TrashPicture(), 1);
  EXPECT_EQ(p.TrashLabel().English(), "Files: 2");
  EXPECT_EQ(p.Caption(), "before");  // the Open command sets it
  // Cleared (empty can) and again after the trash.
  EXPECT_EQ(watch.seen, 2);
}

TEST_F(ProjectFileTest, LoadUsesDefaultsForMissingKeysButKeepsEmptyValues) {
  p.ProjectFile = dir.Write("demo.qln",
                            "[MainForm]\r\n"
                            "ZIPPath=\r\n"
                            "[Program Files]\r\n"
                            "File#0=x.exe\r\n");
  // Starts the list in a different directory, so that the "/" checked below can only come from the
  // default for SourcePath.
  p.Unused.ApplyPath(src);
  LoadProject(p);
  EXPECT_EQ(p.Appname, "ERROR");
  EXPECT_EQ(p.ZIPPath, "");
  EXPECT_EQ(p.DestPath, "ERROR");
  EXPECT_EQ(p.SourcePath, "/");
  EXPECT_EQ(p.Unused.Directory(), "/");  // applied before the lists are loaded
  // A missing section empties the list. Names from a listing of "/" must not be left in it.
  EXPECT_THAT(Items(p.Unused), IsEmpty());
  EXPECT_THAT(Items(p.Categories[kProgram]), ElementsAre("x.exe"));
}

// An editor's byte order mark is no part of the first section: the load
// sees every value and list, and the save puts the mark back, once.
TEST_F(ProjectFileTest, ByteOrderMarkIsReadAsAbsentAndKeptOnSave) {
  FillDemo();
  const std::string bom = "\xEF\xBB\xBF";
  p.ProjectFile = dir.Write("demo.qln", bom + DemoText());
  Project q;
  q.ProjectFile = p.ProjectFile;
  LoadProject(q);
  EXPECT_EQ(q.Appname, "Demo");
  EXPECT_EQ(q.SourcePath, src);
  EXPECT_THAT(Items(q.Categories[kProgram]), ElementsAre("demo.dll", "demo.exe"));
  EXPECT_THAT(Items(q.Unused), ElementsAre("notes.txt"));
  // q has to write the mark although it is no part of any value it loaded. Comparing the whole
  // file shows that the mark is neither lost nor doubled.
  SaveProject(q);
  EXPECT_EQ(ReadFile(p.ProjectFile), bom + DemoText());
}

// What tells a project file from any other: a [MainForm] section line, read
// as the store reads section lines, wherever it stands in the file.
TEST_F(ProjectFileTest, IsProjectFileLooksForTheMainFormSection) {
  const std::string filler = "k=" + std::string(100, 'x') + "\r\n";
  // Lines of 104 bytes are added until 204,800 is reached, which takes 1,970 lines or 204,880
  // bytes. A search that looked only at the start of the file would miss the section behind them.
  std::string far;  // past the first pieces that the file is read in
  while (far.size() < 200 * 1024) far += filler;
  // 65,531 letters and a line end put the bracket at offset 65,533, so "[Ma" lies before the 64
  // KiB mark and "inForm]" after it. A search that treats pieces separately finds neither half.
  std::string split = std::string(64 * 1024 - 5, 'y') + "\r\n[MainForm]\r\n";  // the line cut by a piece's end
  struct Case {
    const char* what;
    std::string bytes;
    bool project;
  } cases[] = {
      {"first", "[MainForm]\r\nAppname=a\r\n", true},
      {"with no keys, last, LF ends", "[Program Files]\nFile#0=a\n[MainForm]", true},
      {"any case, blanks, a lone CR before", "x\r \t[ mainform ]\r\n", true},
      {"after a byte order mark", "\xEF\xBB\xBF[MainForm]\r\n", true},
      {"far into the file", "[Other]\r\n" + far + "[MainForm]\r\n", true},
      {"across the end of a piece", split, true},
      {"empty", "", false},
      {"a byte order mark alone", "\xEF\xBB\xBF", false},
      {"a makefile", "all:\n\tcc -o app app.c\n", false},
      {"lists only", "[Program Files]\r\nFile#0=a.exe\r\n", false},
      {"inside a value", "k=[MainForm]\r\n", false},
      {"in a comment", "; [MainForm]\r\n", false},
      {"no closing bracket", "[MainForm\r\n", false},
      {"another name", "[MainForms]\r\n[Main Form]\r\n", false},
      {"long, without it", far, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsProjectFile(dir.Write("f.qln", c.bytes)), c.project) << c.what;
  // A file that cannot be opened is an error and not the answer "no", so a caller can tell a
  // missing file from a foreign one.
  EXPECT_THAT([&] { IsProjectFile(dir / "missing.qln"); },
              ThrowsMessage<Error>(StartsWith("Cannot open file " + dir / "missing.qln")));
}

TEST_F(ProjectFileTest, LoadWithoutAFileChangesNothing) {
  FillDemo();
  // A pipe would block a reader for ever: it is no project file either.
  ASSERT_EQ(::mkfifo((dir / "pipe.qln").c_str(), 0644), 0);
  // Three paths that hold no regular file. Loading them returns quietly, without an error, and
  // leaves all values and lists in place.
  for (const std::string& path : {dir / "none.qln", dir.Mkdir("folder.qln"), dir / "pipe.qln"}) {
    p.ProjectFile = path;
    LoadProject(p);
    EXPECT_EQ(p.Appname, "Demo");
    EXPECT_EQ(p.SourcePath, src);
    EXPECT_THAT(Items(p.Categories[kProgram]), ElementsAre("demo.dll", "demo.exe"));
    EXPECT_THAT(Items(p.TrashList), ElementsAre("demo.bak"));
    EXPECT_THAT(Items(p.Unused), ElementsAre("notes.txt"));
  }
  EXPECT_FALSE(FileExists(dir / "none.qln"));
}

TEST_F(ProjectFileTest, LoadStopsAtASourcePathThatCannotBeEntered) {
  FillDemo();
  p.ProjectFile = dir.Write("demo.qln",
                            "[MainForm]\r\n"
                            "Appname=Other\r\n"
                            "ZIPPath=/z\r\n"
                            "DestPath=/d/\r\n"
                            "SourcePath=" + (dir / "vanished") + "\r\n"
                            "[Program Files]\r\n"
                            "File#0=new.exe\r\n");
  // Unlike a bad rule, which is refused before anything changes, this error comes midway: the four
  // values are already replaced and the lists are not. A caller that needs all or nothing must
  // restore the project itself, as the tests of the Open command expect.
  EXPECT_THAT([&] { LoadProject(p); }, ThrowsMessage<IoError>("File not found"));
  EXPECT_EQ(p.Appname, "Other");
  EXPECT_EQ(p.ZIPPath, "/z");
  EXPECT_EQ(p.DestPath, "/d/");
  EXPECT_EQ(p.SourcePath, dir / "vanished");
  EXPECT_THAT(Items(p.Categories[kProgram]), ElementsAre("demo.dll", "demo.exe"));
  EXPECT_THAT(Items(p.TrashList), ElementsAre("demo.bak"));
  EXPECT_EQ(p.Unused.Directory(), src);
}

// Far beyond what the original store could read back (1,749 entries a list).
TEST_F(ProjectFileTest, HundredThousandNamesSurviveSaveAndReload) {
  // One set of names for each list: the categories take theirs by index, number 4 is for the trash
  // and number 5 for the unused files.
  std::vector<std::vector<std::string>> names(6);
  const std::vector<std::string> odd = {"a=b.txt", " spaced ", "\"quoted\"", "'single'",
                                        "\xff\xfe.bin", "[bracket].txt", ";semi", "Mixed.CASE"};
  for (int i = 0; i < 100000; ++i) {
    char buf[32];
    // 7919 and 100003 have no common factor and i stays below 100003, so no number occurs twice,
    // and the order is scrambled: 0, 7919, 15838 and so on. The largest product is about 792
    // million, which fits in an int.
    std::snprintf(buf, sizeof buf, "file%06d.%s", (i * 7919) % 100003, (i % 2) ? "dat" : "EXE");
    names[static_cast<size_t>(i % 6)].push_back(buf);
  }
  for (size_t i = 0; i < odd.size(); ++i) names[i % 6].push_back(odd[i]);

  // The list must show the source directory before the names are added. Otherwise the save would
  // list the empty directory afresh and drop them.
  p.Unused.ApplyPath(src);
  p.SourcePath = src;
  p.Appname = "Big";
  for (int s = 0; s < kCategoryCount; ++s) p.Categories[static_cast<size_t>(s)].AddMany(names[static_cast<size_t>(s)]);
  p.TrashList.AddMany(names[4]);
  p.Unused.AddMany(names[5]);
  p.ProjectFile = dir / "big.qln";
  SaveProject(p);

  Project q;
  q.ProjectFile = p.ProjectFile;
  LoadProject(q);
  EXPECT_EQ(q.Appname, "Big");
  for (size_t s = 0; s < kCategoryCount; ++s) EXPECT_EQ(Items(q.Categories[s]), Items(p.Categories[s])) << s;
  EXPECT_EQ(Items(q.TrashList), names[4]);  // file order, not sorted
  EXPECT_EQ(Items(q.Unused), Items(p.Unused));
  int total = q.TrashList.Count() + q.Unused.Count();
  for (auto& list : q.Categories) total += list.Count();
  // Comparing the lists pairwise would not notice a name dropped on both sides, for example one
  // taken for a duplicate. The sum does.
  EXPECT_EQ(total, 100000 + static_cast<int>(odd.size()));
}

// ---- Open command ----

TEST_F(ProjectFileTest, OpenAsksThenLoadsAndShowsTheAppname) {
  FillDemo();
  p.ProjectFile = dir / "demo.qln";
  SaveProject(p);
  const std::string file = p.ProjectFile;

  Project q;
  // A directory unlike both the project's and the source directory, so that the starting directory
  // of the dialog can be traced to the unused list.
  q.Unused.ApplyPath(dir.Mkdir("start"));
  mock::FileDialogs dialogs;
  dialogs.answer = file;
  OpenCommand(q, dialogs);

  ASSERT_EQ(dialogs.opened.size(), 1u);
  EXPECT_EQ(dialogs.opened[0].initial_dir, dir / "start");
  EXPECT_EQ(mock::FilterText(dialogs.opened[0]), "ZIP Quillon files (*.qln)|*.qln");
  EXPECT_EQ(dialogs.opened[0].default_ext, "qln");
  EXPECT_EQ(q.ProjectFile, file);
  EXPECT_EQ(q.StatusText().English(), file);
  EXPECT_EQ(q.Caption(), " Quillon - Demo");
  EXPECT_THAT(Items(q.Categories[kProgram]), ElementsAre("demo.dll", "demo.exe"));
  EXPECT_EQ(q.Unused.Directory(), src);
}

// Every state the unused list passes through while a project is opened: a
// listing of the project's or the source directory would show a name that
// only the disk holds.
class ShownNames : public ListObserver {
 public:
  explicit ShownNames(const NameList& list) : list_(list) {}
  std::vector<std::string> seen;
  // Appends instead of replacing, so a listing that was shown only for a moment and then
  // overwritten still leaves its names here.
  void EndReset() override { seen.insert(seen.end(), list_.Items().begin(), list_.Items().end()); }
  void EndInsert() override { EndReset(); }

 private:
  const NameList& list_;
};

TEST_F(ProjectFileTest, OpenListsNoDirectoryWhoseNamesItReplaces) {
  // notes.txt stands only in the project file and only-on-disk.txt only in the two directories, so
  // each recorded name tells where it came from.
  dir.Write("p/demo.qln", DemoText());
  dir.Write("p/only-on-disk.txt");
  dir.Write("Demo/only-on-disk.txt");
  Project q;
  q.Unused.ApplyPath(dir.Mkdir("start"));
  ShownNames shown(q.Unused);
  q.Unused.SetObserver(&shown);
  mock::FileDialogs dialogs;
  dialogs.answer = dir / "p/demo.qln";
  OpenCommand(q, dialogs);
  q.Unused.SetObserver(nullptr);
  EXPECT_THAT(shown.seen, ElementsAre("notes.txt"));
  EXPECT_EQ(q.Unused.Directory(), src);
  // Opening also moves the process into the source directory, not just the list.
  EXPECT_EQ(CurrentDir(), src);

  // Saved again: the list shows SourcePath already, so the loaded names are written.
  SaveProject(q);
  EXPECT_EQ(ReadFile(q.ProjectFile), DemoText());
}

TEST_F(ProjectFileTest, OpenCancelledChangesNothing) {
  FillDemo();
  p.ProjectFile = "/before.qln";
  p.SetStatusText(Message(msg::kVerbatim, std::string("status")));
  p.SetCaption("caption");
  mock::FileDialogs dialogs;
  // The dialog has no answer set, which stands for a cancel. It must still have been shown once.
  OpenCommand(p, dialogs);
  EXPECT_EQ(dialogs.opened.size(), 1u);
  EXPECT_EQ(p.ProjectFile, "/before.qln");
  EXPECT_EQ(p.StatusText().English(), "status");
  EXPECT_EQ(p.Caption(), "caption");
  EXPECT_EQ(p.Unused.Directory(), src);
  EXPECT_THAT(Items(p.Unused), ElementsAre("notes.txt"));
}

TEST_F(ProjectFileTest, OpenOfAMissingFileMovesTheListButKeepsTheProject) {
  FillDemo();
  dir.Write("other/here.txt");
  mock::FileDialogs dialogs;
  // The directory exists and the file does not. The command therefore succeeds: it takes over the
  // path and lists the directory, while the load finds nothing and keeps the project's values and
  // lists.
  dialogs.answer = dir / "other/new.qln";
  OpenCommand(p, dialogs);
  EXPECT_EQ(p.ProjectFile, dir / "other/new.qln");
  EXPECT_EQ(p.StatusText().English(), dir / "other/new.qln");
  EXPECT_EQ(p.Unused.Directory(), dir / "other");
  EXPECT_THAT(Items(p.Unused), ElementsAre("here.txt"));  // the directory's listing
  EXPECT_EQ(p.Appname, "Demo");
  EXPECT_THAT(Items(p.Categories[kProgram]), ElementsAre("demo.dll", "demo.exe"));
  EXPECT_EQ(p.Caption(), " Quillon - Demo");
  EXPECT_FALSE(FileExists(p.ProjectFile));
}

// With one project open, an Open that fails at any step leaves every value,
// list, name and text as it was, and the error tells why.
TEST_F(ProjectFileTest, FailedOpenLeavesTheOpenProjectAsItWas) {
  FillDemo();
  p.ProjectFile = dir / "a.qln";
  SaveProject(p);
  // A selection is easily lost when lists are copied and put back, so one is set to be checked
  // after every failure.
  p.Categories[kHelp].Select(0);
  // Set after the save, so a.qln holds no rules and this rule lives only in memory. A rollback
  // that read the file again would lose it.
  p.SetRules(RuleSet({ParseRule("T *.bak")}));
  p.SetCaption("caption");
  p.SetStatusText(Message(msg::kVerbatim, std::string("status")));
  p.UpdateTrashIndicator();
  const std::string huge = dir.Write("huge.qln");
  // One byte more than 1 GiB, the smallest size over the limit. truncate only sets the length, so
  // hardly any disk space is used.
  ASSERT_EQ(::truncate(huge.c_str(), (1 << 30) + 1), 0);
  struct Case {
    std::string file;
    std::string error;
  } cases[] = {
      {dir.Write("b.qln", "[MainForm]\r\nAppname=B\r\nZIPPath=/zb\r\nSourcePath=" + (dir / "gone") +
                              "\r\n[Program Files]\r\nFile#0=b.exe\r\n"),
       "File not found"},
      {dir.Write("rel.qln", "[MainForm]\r\nAppname=R\r\nSourcePath=missing/src\r\n"), "File not found"},
      {huge, "File " + huge + " is larger than 1 GiB and was not read"},
      {dir / "gone/c.qln", "File not found"},  // its directory cannot be entered
      {dir.Write("rule.qln", "[MainForm]\r\nAppname=R\r\nSourcePath=" + src + "\r\n[Program Files]\r\nFile#0=r.exe\r\n"
                             "[Rules]\r\nRule#0=P bin/*\r\nRule#1=D [a-\r\n"),
       "Rule#1: the pattern \"[a-\" has a \"[\" without its \"]\""},
  };
  // The cases run on the same project without refilling it, so whatever one failure leaves behind
  // also shows in the rounds after it.
  for (const Case& c : cases) {
    mock::FileDialogs dialogs;
    dialogs.answer = c.file;
    EXPECT_THAT([&] { OpenCommand(p, dialogs); }, ThrowsMessage<Error>(c.error)) << c.file;
    EXPECT_EQ(p.ProjectFile, dir / "a.qln");
    EXPECT_EQ(p.Appname, "Demo");
    EXPECT_EQ(p.ZIPPath, "/tools/zip");
    EXPECT_EQ(p.DestPath, "/dist/");
    EXPECT_EQ(p.SourcePath, src);
    EXPECT_EQ(p.Caption(), "caption");
    EXPECT_EQ(p.StatusText().English(), "status");
    EXPECT_EQ(p.TrashLabel().English(), "Files: 1");
    EXPECT_THAT(Items(p.Categories[kProgram]), ElementsAre("demo.dll", "demo.exe"));
    EXPECT_EQ(p.Categories[kHelp].Selected(), 0);
    EXPECT_THAT(Items(p.TrashList), ElementsAre("demo.bak"));
    EXPECT_THAT(Items(p.Unused), ElementsAre("notes.txt"));
    EXPECT_EQ(p.Unused.Directory(), src);
    // The current directory is part of what must be restored, because an open enters directories
    // before it can fail.
    EXPECT_EQ(CurrentDir(), src);
    ASSERT_EQ(p.Rules().size(), 1u);
    EXPECT_EQ(RuleText(p.Rules()[0]), "T *.bak");
  }
  // A save now writes A's project into A, and B keeps its classification.
  p.SetRules({});
  SaveProject(p);
  // Clearing the rules first brings the project back to what DemoText describes. The match shows
  // that ProjectFile still leads to A and that nothing of the refused files got into the project.
  EXPECT_EQ(ReadFile(dir / "a.qln"), DemoText());
  EXPECT_THAT(ReadFile(dir / "b.qln"), ::testing::HasSubstr("File#0=b.exe"));
}

// A relative source directory means the project file's directory's
// subdirectory at every use, whatever the current directory, and is written
// back as it was read.
TEST_F(ProjectFileTest, RelativeSourcePathIsTheProjectDirectorysAtEveryUse) {
  dir.Write("proj/src/one.txt");
  dir.Write("proj/src/src/decoy.txt");  // where a second application would lead
  dir.Write("elsewhere/src/wrong.txt");
  const std::string file = dir.Write("proj/r.qln", "[MainForm]\r\nAppname=R\r\nSourcePath=src\r\n");
  // Another directory with a src of its own. Resolving "src" against the current directory would
  // find wrong.txt instead of failing, which the checks would show.
  ChangeDir(dir / "elsewhere");
  mock::FileDialogs dialogs;
  dialogs.answer = file;
  OpenCommand(p, dialogs);
  EXPECT_EQ(p.SourcePath, "src");
  EXPECT_EQ(p.Unused.Directory(), dir / "proj/src");
  EXPECT_THAT(Items(p.Unused), IsEmpty());  // the file's own (empty) list
  // By now the current directory may be the source directory itself, where "src" would lead on to
  // decoy.txt. Saving twice shows that the path is not applied on top of itself. The list stays
  // empty only if the save compares the resolved directory: the bare "src" differs from the
  // absolute path and would cause a fresh listing with one.txt.
  for (int round = 0; round < 2; ++round) {
    SaveProject(p);
    EXPECT_EQ(p.Unused.Directory(), dir / "proj/src");
    EXPECT_THAT(Items(p.Unused), IsEmpty());
    EXPECT_THAT(ReadFile(file), ::testing::HasSubstr("SourcePath=src\r\n"));
  }
  // An explicit request does list the directory, in contrast to the saves above. The status shows
  // the path as written, not as resolved.
  ApplySourceDir(p);
  EXPECT_EQ(p.Unused.Directory(), dir / "proj/src");
  EXPECT_THAT(Items(p.Unused), ElementsAre("one.txt"));
  EXPECT_EQ(p.StatusText().English(), "Source dir - src");
}

// ---- Save command ----

TEST_F(ProjectFileTest, SaveAsksShowsThePathThenSaves) {
  FillDemo();
  mock::FileDialogs dialogs;
  dialogs.answer = dir / "demo.qln";
  SaveCommand(p, dialogs, FixedMeasure(1), src);
  ASSERT_EQ(dialogs.saved.size(), 1u);
  // The directory passed in by the caller is where the dialog starts.
  EXPECT_EQ(dialogs.saved[0].initial_dir, src);
  EXPECT_EQ(mock::FilterText(dialogs.saved[0]), "ZIP Quillon files (*.qln)|*.qln|All Files|*.*");
  EXPECT_EQ(dialogs.saved[0].default_ext, "qln");
  EXPECT_EQ(p.ProjectFile, dir / "demo.qln");
  EXPECT_EQ(p.StatusText().English(), dir / "demo.qln");
  EXPECT_EQ(p.Caption(), " Quillon - " + (dir / "demo.qln"));  // fits in 250 pixels
  EXPECT_EQ(ReadFile(dir / "demo.qln"), DemoText());
}

TEST_F(ProjectFileTest, SaveShowsOnlyTheNameWhenNothingElseFits) {
  FillDemo();
  mock::FileDialogs dialogs;
  dialogs.answer = dir / "demo.qln";
  SaveCommand(p, dialogs, FixedMeasure(100), src);  // even "demo.qln" is 800 pixels
  EXPECT_EQ(p.Caption(), " Quillon - demo.qln");
  // Only the caption is shortened. The status keeps the full path.
  EXPECT_EQ(p.StatusText().English(), dir / "demo.qln");
}

TEST_F(ProjectFileTest, SaveCancelledChangesNothing) {
  FillDemo();
  p.SetCaption("caption");
  mock::FileDialogs dialogs;
  SaveCommand(p, dialogs, FixedMeasure(), src);
  EXPECT_EQ(dialogs.saved.size(), 1u);
  EXPECT_EQ(p.ProjectFile, "");
  EXPECT_EQ(p.Caption(), "caption");
  EXPECT_EQ(p.StatusText().English(), "");
}

TEST_F(ProjectFileTest, FailedSaveCommandStillShowsTheNewPath) {
  FillDemo();
  mock::FileDialogs dialogs;
  dialogs.answer = dir / "missing/demo.qln";
  // Path, status and caption are set before the file is written and are not taken back when that
  // fails. This differs from a failed Open, which restores them.
  EXPECT_THAT([&] { SaveCommand(p, dialogs, FixedMeasure(), src); },
              ThrowsMessage<Error>("Unable to write to " + (dir / "missing/demo.qln")));
  EXPECT_EQ(p.ProjectFile, dir / "missing/demo.qln");
  EXPECT_EQ(p.StatusText().English(), dir / "missing/demo.qln");
  EXPECT_EQ(p.Caption(), " Quillon - " + (dir / "missing/demo.qln"));
}

// ---- Shortening ----

TEST(ShortenPathTest, DropsLeadingDirectoriesOneAtATime) {
  // One pixel per byte, so each width below is also the number of bytes that fit.
  const FixedMeasure px;
  const std::string path = "/alpha/beta/gamma/demo.qln";  // 26 characters
  struct Case {
    int width;
    const char* expected;
  } cases[] = {
      {26, "/alpha/beta/gamma/demo.qln"},
      {25, "/.../beta/gamma/demo.qln"},
      {24, "/.../beta/gamma/demo.qln"},
      {23, "/.../gamma/demo.qln"},
      {18, "/.../demo.qln"},
      {13, "/.../demo.qln"},
      {12, ".../demo.qln"},
      {11, "demo.qln"},
      {3, "demo.qln"},  // the name alone, even when it does not fit
  };
  for (const auto& c : cases) EXPECT_EQ(ShortenPath(path, c.width, px), c.expected) << c.width;
}

TEST(ShortenPathTest, OtherShapes) {
  const FixedMeasure px;
  struct Case {
    const char* path;
    int width;
    const char* expected;
  } cases[] = {
      {"/demo.qln", 3, "demo.qln"},
      {"relative/dir/demo.qln", 20, ".../dir/demo.qln"},
      {"relative/dir/demo.qln", 15, ".../demo.qln"},
      {"relative/dir/demo.qln", 11, "demo.qln"},
      // A hidden directory is a directory like any other, not an earlier "...":
      // never "/demo.qln", which would name another file.
      {"/.x/demo.qln", 11, "demo.qln"},
      {"/home/u/.config/demo.qln", 21, "/.../.config/demo.qln"},
      {"", 0, ""},
  };
  // In the case of width 21, dropping "home" gives 23 bytes, still too many, and dropping "u" as
  // well gives exactly 21, so a form that just fills the width is accepted. "/.x/demo.qln" has 12
  // bytes and its dotted forms 13 and 12, so at 11 only the name remains.
  for (const auto& c : cases) EXPECT_EQ(ShortenPath(c.path, c.width, px), c.expected) << c.path << " " << c.width;
}

}  // namespace
}  // namespace zq
