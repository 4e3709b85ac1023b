/*
 * Checks the shell script made from a project in two ways: as text compared with exact lines, and
 * as a program run by sh whose archives are read back with unzip. The text tests fill a Project
 * and pass ShellScriptText a fixed clock, so the date line can be compared. The run tests work in
 * a temporary directory made current beforehand, create the input files there, let MakeShellScript
 * write the script beside them, and then look at its exit status, its log and the archives. The
 * project has to be filled before either call, and the listed files have to exist before sh runs.
 */
#include "output/shell_script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/fs.h"
#include "platform/replace_file.h"
#include "test_support.h"

namespace zq {
namespace {

using ::testing::ThrowsMessage;

using test::Fill;
using test::kClock;
using test::ReadFile;
using test::ShellOutput;
using test::TempDir;

// A category's letter (p, h, d or s) ends its archive's name. The third list is empty, so its
// heading stays but no zip command follows. The name -rf is written as ./-rf, because zip would
// otherwise read it as options.
TEST(ShellScriptText, SectionsCommentsAndQuotingInTheBatchFilesOrder) {
  Project project;
  Fill(project, "demo", "/usr/bin/zip", "dist/",
       {{{"DEMO.EXE", "demo.ini"}, {"it's"}, {}, {"-rf", "read me.txt"}}});
  EXPECT_EQ(ShellScriptText(project, kClock),
            "#!/bin/sh\n"
            "set -e\n"
            "case $0 in */*) CDPATH= cd -- \"${0%/*}/\" ;; esac\n"
            "mkdir -p -- 'dist/'\n"
            "# batch file for Halbrook\n"
            "# Made: 07.03.2024 -- 14:05:09\n"
            " \n"
            "# The program Files\n"
            "'/usr/bin/zip' 'dist/demop.zip' 'DEMO.EXE'\n"
            "'/usr/bin/zip' 'dist/demop.zip' 'demo.ini'\n"
            "\n"
            "# The Help Files\n"
            "'/usr/bin/zip' 'dist/demoh.zip' 'it'\\''s'\n"
            "\n"
            "# The Data Files\n"
            "\n"
            "# The Source Files\n"
            "'/usr/bin/zip' 'dist/demos.zip' './-rf'\n"
            "'/usr/bin/zip' 'dist/demos.zip' 'read me.txt'\n"
            " \n"
            "# ----------- end of Batch File ----------\n");
}

TEST(ShellScriptText, EmptyZipProgramAndLeadingDashInTheArchivePath) {
  Project project;
  Fill(project, "-x", "", "", {{{"a"}, {}, {}, {}}});
  const std::string text = ShellScriptText(project, kClock);
  // An empty zip program falls back to zip. With no destination the archive's name comes first in
  // its argument, so the app name's leading dash needs the ./ prefix too, or zip would take the
  // path for an option.
  EXPECT_NE(text.find("\n'zip' './-xp.zip' 'a'\n"), std::string::npos) << text;
}

// The directory is made only where an archive goes, outside the script's own.
TEST(ShellScriptText, DestinationDirectoryIsMadeBeforeTheFirstArchive) {
  // `names` says whether the last category gets a name. Without one there is no archive to write,
  // so the last case expects no mkdir although its destination is the same as the first's.
  struct Case {
    const char* dest;
    bool names;
    const char* line;  // the line after the cd line
  } cases[] = {
      {"dist/", true, "mkdir -p -- 'dist/'"},
      {"/abs/o'k dir/", true, "mkdir -p -- '/abs/o'\\''k dir/'"},
      {"-d/", true, "mkdir -p -- '-d/'"},
      {"", true, "# batch file for Halbrook"},
      {"D:\\Dist\\", true, "# batch file for Halbrook"},  // no directory here
      {"dist/", false, "# batch file for Halbrook"},
  };
  for (const Case& c : cases) {
    Project project;
    Fill(project, "demo", "zip", c.dest, {{{}, {}, {}, c.names ? std::vector<std::string>{"a"} : std::vector<std::string>{}}});
    const std::string text = ShellScriptText(project, kClock);
    // The 5 skips the length of "esac" and its newline, so `start` is the first character of the
    // next line, and the second find ends that line.
    const size_t start = text.find("esac\n") + 5;
    EXPECT_EQ(text.substr(start, text.find('\n', start) - start), c.line) << c.dest;
  }
}

TEST(ShellQuote, EveryByteStandsForItself) {
  // Single quotes keep every byte literal except the single quote itself, which has to close the
  // word, add an escaped quote and open it again: a'b becomes 'a'\''b'. An empty word still needs
  // '' or the argument would vanish.
  const std::pair<std::string, std::string> cases[] = {
      {"", "''"},
      {"plain", "'plain'"},
      {"'", "''\\'''"},
      {"a'b''c", "'a'\\''b'\\'''\\''c'"},
      {"$HOME `id` \"q\" %P% \\ *", "'$HOME `id` \"q\" %P% \\ *'"},
      {"line\nbreak", "'line\nbreak'"},
  };
  for (const auto& [word, quoted] : cases) EXPECT_EQ(ShellQuote(word), quoted) << word;
}

class ShellScriptTest : public ::testing::Test {
 protected:
  // MakeShellScript writes into the current directory, so each test moves into its own temporary
  // one first.
  void SetUp() override { ChangeDir(dir.path()); }
  TempDir dir;
  Project project;
};

// How unzip -Z1 shows a name: a control character as "^" and its letter.
std::string AsListed(const std::string& name) {
  std::string out;
  for (char c : name) {
    // The cast matters where char is signed: a byte such as 0xff would be negative there and pass
    // for a control character.
    if (static_cast<unsigned char>(c) < 0x20) {
      out += '^';
      // A newline is 10, and 10 + 64 is 74, the letter J, so it is shown as ^J.
      out += static_cast<char>(c + 64);
    } else {
      out += c;
    }
  }
  return out;
}

TEST_F(ShellScriptTest, RunBySh_ZipGetsEveryHostileNameAsOneArgument) {
  const std::array<std::vector<std::string>, kCategoryCount> lists = {{
      {"it's", "$HOME", "`id`", "-rf", "--", "a b  c"},
      {"%P%", "\"q\"", "a*", "[x]", "semi;colon&"},
      {},
      {"line\nbreak", "bad\xff\xfe", "back\\slash", "-", " lead"},
  }};
  for (const auto& list : lists)
    for (const std::string& name : list) dir.Write(name, "data of " + name);
  dir.Write("b c", "a decoy that a glob or a split name would catch");
  dir.Mkdir("out $dir 'x'");
  Fill(project, "it's", "", "out $dir 'x'/", lists);
  dir.Write("it'sd.zip", "an old archive of an empty category stays as it is");

  MakeShellScript(project, kClock);

  struct stat st;
  // lstat does not follow links, so a link left at the script's name would fail the check below.
  ASSERT_EQ(::lstat((dir / "it'sZIP.sh").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  // The mode follows the umask: 022 leaves 0755, while 077 leaves 0700.
  EXPECT_EQ(st.st_mode & 07777, 0755 & ~ProcessUmask());

  // Run from elsewhere, by its full path: the script finds its own directory.
  int status = -1;
  const std::string log = ShellOutput("cd / && sh " + ShellQuote(dir / "it'sZIP.sh") + " 2>&1", &status);
  ASSERT_EQ(status, 0) << log;

  const char letters[] = "phds";
  for (int c = 0; c < kCategoryCount; ++c) {
    // The letters stand in category order, so index 1 gives the archive it'sh.zip in the
    // destination directory.
    const std::string archive = dir / ("out $dir 'x'/it's" + std::string(1, letters[c]) + ".zip");
    if (lists[c].empty()) {
      EXPECT_FALSE(FileExists(archive)) << archive;
      continue;
    }
    std::string expected;
    // The expected order is taken from the project's own list, not from `lists`, because that is
    // what the script is written from.
    for (const Name& name : project.Categories[c].Items()) expected += AsListed(name.str()) + "\n";
    std::string listed = ShellOutput("unzip -Z1 " + ShellQuote(archive), &status);
    ASSERT_EQ(status, 0) << archive;
    // unzip lists in archive order, which is the list's order: zip was called in it.
    EXPECT_EQ(listed, expected) << archive;
  }
  EXPECT_EQ(ReadFile(dir / "it'sd.zip"), "an old archive of an empty category stays as it is");
}

// A missing destination is made with its parents; one that cannot be made is
// named, and no zip runs.
TEST_F(ShellScriptTest, RunBySh_MissingDestinationIsMadeOrNamed) {
  dir.Write("a.txt", "a");
  Fill(project, "demo", "", "new dir/sub/", {{{"a.txt"}, {}, {}, {}}});
  MakeShellScript(project, kClock);
  int status = -1;
  std::string log = ShellOutput("sh " + ShellQuote(dir / "demoZIP.sh") + " 2>&1", &status);
  ASSERT_EQ(status, 0) << log;
  EXPECT_EQ(ShellOutput("unzip -Z1 " + ShellQuote(dir / "new dir/sub/demop.zip")), "a.txt\n");
  struct stat st;
  ASSERT_EQ(::stat((dir / "new dir").c_str(), &st), 0);
  // "new dir" is a parent that mkdir -p made on the way, with the usual directory mode less the
  // umask, such as 0755 under 022.
  EXPECT_EQ(st.st_mode & 07777, 0777 & ~ProcessUmask());

  dir.Write("blocked", "a file where the directory should be");
  // "blocked" is a plain file, so mkdir -p fails and set -e ends the script. The program false
  // prints nothing, so the name found in the log below comes from mkdir's message.
  Fill(project, "demo", "false", "blocked/sub/", {{{"a.txt"}, {}, {}, {}}});
  MakeShellScript(project, kClock);
  log = ShellOutput("sh " + ShellQuote(dir / "demoZIP.sh") + " 2>&1", &status);
  EXPECT_NE(status, 0);
  EXPECT_NE(log.find("blocked"), std::string::npos) << log;
}

// The archives' names from the templates; the root folder through a link of
// its name in a folder of the script's own, which it removes; links kept by
// zip -y. Run by sh, the archives hold what Pack Archives Now puts in them.
TEST_F(ShellScriptTest, RunBySh_TheReleaseNamesRootFolderAndLinksAsThePackerMakesThem) {
  dir.Write("bin/app", "app");
  dir.Write("lib/libfoo.so.1", "lib");
  std::filesystem::create_symlink("libfoo.so.1", dir / "lib/libfoo.so");
  std::filesystem::create_directory_symlink("../bin", dir / "lib/tools");
  Fill(project, "app", "", "dist/", {{{"bin/app", "lib/libfoo.so", "lib/libfoo.so.1", "lib/tools"}, {}, {}, {}}});
  // Names with a folder in them are refused by the writers unless this option is on.
  project.SetSubdirectories(true);
  ArchiveSettings settings;
  settings.version = "1.4.2";
  // For the program category this gives app-1.4.2-program.zip.
  settings.archive_name = "{app}-{version}-{category}.zip";
  settings.root_folder = "{app}-{version}";
  settings.keep_links = true;
  project.SetArchives(settings);
  const std::string text = ShellScriptText(project, kClock);
  // The order counts. The relative dist/ is made while the script is still in its own directory,
  // and `here` is saved before the cd. The trap is set before the link is made, so a failure from
  // then on still removes the folder; rm takes away the link, not the files behind it.
  EXPECT_NE(text.find("mkdir -p -- 'dist/'\n"
                      "# The entries stand in the root folder: packed through a link of its name to here.\n"
                      "here=$(pwd -P)\n"
                      "stage=$(mktemp -d)\n"
                      "trap 'rm -rf -- \"$stage\"' EXIT\n"
                      "ln -s -- \"$here\" \"$stage\"/'app-1.4.2'\n"
                      "cd -- \"$stage\"\n"),
            std::string::npos)
      << text;
  // After the cd the archive has to be reached through $here, while the entry is named relative to
  // the staging folder. The -y option makes zip store lib/tools as a link instead of entering it.
  EXPECT_NE(text.find("\n'zip' -y \"$here\"/'dist/app-1.4.2-program.zip' 'app-1.4.2/lib/tools'\n"), std::string::npos)
      << text;

  MakeShellScript(project, kClock);
  int status = -1;
  // TMPDIR makes mktemp create its folder inside the test's directory, where anything left behind
  // can be seen.
  const std::string log = ShellOutput("cd / && TMPDIR=" + ShellQuote(dir.Mkdir("tmp")) + " sh " +
                                          ShellQuote(dir / "appZIP.sh") + " 2>&1",
                                      &status);
  ASSERT_EQ(status, 0) << log;
  EXPECT_EQ(test::DirectoryEntries(dir / "tmp"), std::vector<std::string>{}) << "the staging folder is gone";
  const std::string archive = dir / "dist/app-1.4.2-program.zip";
  EXPECT_EQ(ShellOutput("unzip -Z1 " + ShellQuote(archive)),
            "app-1.4.2/bin/app\napp-1.4.2/lib/libfoo.so\napp-1.4.2/lib/libfoo.so.1\napp-1.4.2/lib/tools\n");
  const std::string out = dir.Mkdir("unpacked");
  ASSERT_EQ(ShellOutput("cd " + ShellQuote(out) + " && unzip -q " + ShellQuote(archive) + " 2>&1"), "");
  // read_symlink returns the stored text unresolved, so this shows that the links came through as
  // relative links.
  EXPECT_EQ(std::filesystem::read_symlink(out + "/app-1.4.2/lib/libfoo.so"), "libfoo.so.1");
  EXPECT_EQ(std::filesystem::read_symlink(out + "/app-1.4.2/lib/tools"), "../bin");
}

TEST_F(ShellScriptTest, LinkAtTheNameIsReplacedNotFollowed) {
  const std::string victim = dir.Write("victim.txt", "keep me");
  // Writing through this link would overwrite victim.txt, so the script's file has to take the
  // link's place.
  ASSERT_EQ(::symlink(victim.c_str(), (dir / "demoZIP.sh").c_str()), 0);
  Fill(project, "demo", "zip", "");
  MakeShellScript(project, kClock);
  struct stat st;
  ASSERT_EQ(::lstat((dir / "demoZIP.sh").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(ReadFile(victim), "keep me");
  EXPECT_EQ(ReadFile(dir / "demoZIP.sh"), ShellScriptText(project, kClock));
}

TEST_F(ShellScriptTest, AppnameThatIsNoFileNameOrUnwritableDirectoryWritesNothing) {
  for (const std::string app : {"a/b", "a\\b", "a\nb"}) {
    Fill(project, app, "zip", "", {{{"x"}, {}, {}, {}}});
    EXPECT_THAT([&] { MakeShellScript(project, kClock); },
                ThrowsMessage<FileWriteError>("Cannot create file " + app + "ZIP.sh"))
        << app;
  }
  // Root may write whatever the mode bits say, so the read-only directory proves nothing when the
  // test runs as root.
  if (::geteuid() != 0) {
    ::chmod(dir.path().c_str(), 0555);
    Fill(project, "demo", "zip", "");
    EXPECT_THROW(MakeShellScript(project, kClock), FileWriteError);
    ::chmod(dir.path().c_str(), 0755);
  }
  // This also catches a temporary file left over from a failed attempt.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace zq
