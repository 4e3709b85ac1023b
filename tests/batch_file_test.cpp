#include "output/batch_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/error.h"
#include "platform/fs.h"
#include "platform/replace_file.h"
#include "test_support.h"

namespace zq {
namespace {

using ::testing::ThrowsMessage;

using test::CrLfLines;
using test::Fill;
using test::kClock;
using test::ReadFile;
using test::TempDir;

// Works in a scratch directory that is the current directory.
class BatchFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ChangeDir(dir.path()); }
  std::vector<std::string> Entries() const { return test::DirectoryEntries(dir.path()); }
  TempDir dir;
  Project project;
};

TEST_F(BatchFileTest, WorkedExampleByteForByte) {
  Fill(project, "demo", "C:\\Tools\\zip.exe", "D:\\Dist\\",
       {{{"DEMO.EXE", "demo.ini"}, {"DEMO.HLP"}, {}, {"main.src", "read me.txt"}}});
  // An older, longer file of the same name is replaced completely.
  dir.Write("demoZIP.bat", std::string(5000, 'x'));

  MakeBatchFile(project, kClock);

  const std::string expected =
      "REM batch file for Halbrook\r\n"
      "REM Made: 07.03.2024 -- 14:05:09\r\n"
      " \r\n"
      "REM The program Files\r\n"
      "C:\\Tools\\zip.exe D:\\Dist\\demop.zip \"DEMO.EXE\"\r\n"
      "C:\\Tools\\zip.exe D:\\Dist\\demop.zip \"demo.ini\"\r\n"
      "\r\n"
      "REM The Help Files\r\n"
      "C:\\Tools\\zip.exe D:\\Dist\\demoh.zip \"DEMO.HLP\"\r\n"
      "\r\n"
      "REM The Data Files\r\n"
      "\r\n"
      "REM The Source Files\r\n"
      "C:\\Tools\\zip.exe D:\\Dist\\demos.zip \"main.src\"\r\n"
      "C:\\Tools\\zip.exe D:\\Dist\\demos.zip \"read me.txt\"\r\n"
      " \r\n"
      "REM ----------- end of Batch File ----------\r\n";
  EXPECT_EQ(ReadFile(dir / "demoZIP.bat"), expected);
  EXPECT_EQ(CrLfLines(expected).size(), 17u);
  EXPECT_EQ(CrLfLines(expected), BatchFileLines(project, kClock));
  EXPECT_EQ(Entries(), std::vector<std::string>{"demoZIP.bat"});  // no temporary file left

  // Again a minute later: only line 2 differs, and the project is untouched.
  MakeBatchFile(project, FixedClock("07.03.2024", "14:06:09"));
  auto again = CrLfLines(ReadFile(dir / "demoZIP.bat"));
  auto first = CrLfLines(expected);
  ASSERT_EQ(again.size(), first.size());
  EXPECT_EQ(again[1], "REM Made: 07.03.2024 -- 14:06:09");
  again[1] = first[1];
  EXPECT_EQ(again, first);
  EXPECT_EQ(project.ZIPPath, "C:\\Tools\\zip.exe");
  EXPECT_EQ(project.DestPath, "D:\\Dist\\");
}

TEST_F(BatchFileTest, EmptyListsGiveTwelveLinesUnderTheBareSuffix) {
  Fill(project, "", "", "");
  MakeBatchFile(project, kClock);
  EXPECT_EQ(CrLfLines(ReadFile(dir / "ZIP.bat")),
            (std::vector<std::string>{"REM batch file for Halbrook", "REM Made: 07.03.2024 -- 14:05:09", " ",
                                      "REM The program Files", "", "REM The Help Files", "", "REM The Data Files",
                                      "", "REM The Source Files", " ",
                                      "REM ----------- end of Batch File ----------"}));
}

// The command line written for one "P" name.
std::string CommandLine(const std::string& app, const std::string& zip, const std::string& dest,
                        const std::string& name) {
  Project p;
  Fill(p, app, zip, dest, {{{name}, {}, {}, {}}});
  return BatchFileLines(p, kClock).at(4);
}

TEST(BatchFileLine, QuotingAndPercentDoubling) {
  struct Case {
    const char *app, *zip, *dest, *name, *line;
  } cases[] = {
      {"demo", "C:\\Tools\\zip.exe", "D:\\Dist\\", "a.txt", "C:\\Tools\\zip.exe D:\\Dist\\demop.zip \"a.txt\""},
      // What a file without the keys yields goes through unchanged.
      {"app", "ERROR", "ERROR", "a.txt", "ERROR ERRORappp.zip \"a.txt\""},
      // No destination: the archive lies wherever the batch file runs.
      {"app", "zip", "", "a.txt", "zip appp.zip \"a.txt\""},
      {"", "zip", "/out/", "a.txt", "zip /out/p.zip \"a.txt\""},
      {"app", "C:\\Program Files\\zip.exe", "D:\\Dist\\", "a.txt",
       "\"C:\\Program Files\\zip.exe\" D:\\Dist\\appp.zip \"a.txt\""},
      {"my app", "zip", "D:\\Dist\\", "a.txt", "zip \"D:\\Dist\\my appp.zip\" \"a.txt\""},
      {"app", "zip", "D:\\R&D\\", "a.txt", "zip \"D:\\R&D\\appp.zip\" \"a.txt\""},
      {"app", "C:\\100%\\zip.exe", "D:\\%PATH%\\", "50% off.txt",
       "C:\\100%%\\zip.exe D:\\%%PATH%%\\appp.zip \"50%% off.txt\""},
      {"a%b c", "zip", "", "x", "zip \"a%%b cp.zip\" \"x\""},
      // Characters that need quoting only outside quotes are left in the quoted name.
      {"app", "zip", "", "a&b (1).txt", "zip appp.zip \"a&b (1).txt\""},
      {"app", "zip", "", "\xC3\xA9t\xC3\xA9.txt", "zip appp.zip \"\xC3\xA9t\xC3\xA9.txt\""},
  };
  for (const auto& c : cases) EXPECT_EQ(CommandLine(c.app, c.zip, c.dest, c.name), c.line) << c.line;

  for (char special : std::string(" &|<>^(),;=")) {
    const std::string path = std::string("C:\\z") + special + "ip.exe";
    EXPECT_EQ(CommandLine("a", path, "", "n"), "\"" + path + "\" ap.zip \"n\"") << special;
    EXPECT_EQ(CommandLine(std::string("a") + special, "zip", "", "n"),
              std::string("zip \"a") + special + "p.zip\" \"n\"")
        << special;
  }
}

// A program that splits its command line by the usual C runtime rules reads
// backslashes before a closing quote as escaping it; doubled, they stay.
TEST(BatchFileLine, TrailingBackslashesAreDoubledInsideQuotes) {
  struct Case {
    const char *zip, *name, *line;
  } cases[] = {
      {"zip", "report\\", "zip ap.zip \"report\\\\\""},
      {"zip", "two\\\\", "zip ap.zip \"two\\\\\\\\\""},
      {"zip", "in\\side", "zip ap.zip \"in\\side\""},
      {"zip", "50%\\", "zip ap.zip \"50%%\\\\\""},
      {"C:\\My Tools\\", "a", "\"C:\\My Tools\\\\\" ap.zip \"a\""},
  };
  for (const auto& c : cases) EXPECT_EQ(CommandLine("a", c.zip, "", c.name), c.line) << c.line;
}

TEST(BatchFileLine, EverySectionUsesItsSuffixAndTheDateTimeIsDoubled) {
  Project p;
  Fill(p, "app", "zip", "", {{{"same"}, {"same"}, {"same"}, {"same"}}});
  auto lines = BatchFileLines(p, FixedClock("100%", "1%2"));
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[1], "REM Made: 100%% -- 1%%2");
  EXPECT_EQ(lines[4], "zip appp.zip \"same\"");
  EXPECT_EQ(lines[7], "zip apph.zip \"same\"");
  EXPECT_EQ(lines[10], "zip appd.zip \"same\"");
  EXPECT_EQ(lines[13], "zip apps.zip \"same\"");
}

TEST_F(BatchFileTest, UnsafeNameOrValueIsRefusedByNameAndNothingIsWritten) {
  struct Case {
    const char* field;  // which one holds the bad text
    std::string text;
    std::string shown;  // how the message names it
  } cases[] = {
      {"name", "say \"hi\".txt", "the file name \"say \"hi\".txt\""},
      {"name", "two\nlines", "the file name \"two\\x0Alines\""},
      {"name", "del\x7f", "the file name \"del\\x7F\""},
      {"zip", "C:\\zip\".exe", "the ZIP program \"C:\\zip\".exe\""},
      {"dest", "D:\\\tx\\", "the destination \"D:\\\\x09x\\\""},
      {"app", "a\"b", "the application name \"a\"b\""},
  };
  for (const auto& c : cases) {
    Project p;
    const std::string field = c.field;
    Fill(p, field == "app" ? c.text : "demo", field == "zip" ? c.text : "zip", field == "dest" ? c.text : "",
         {{{"fine.exe"}, {}, {}, {field == "name" ? c.text : "ok.src"}}});
    dir.Write(BatchFileName(p), "old");
    EXPECT_THAT([&] { MakeBatchFile(p, kClock); },
                ThrowsMessage<Error>("Cannot write " + c.shown +
                                     " into the batch file: it holds a double quote or a control character"));
    EXPECT_EQ(ReadFile(dir / BatchFileName(p)), "old") << c.shown;
    std::filesystem::remove(dir / BatchFileName(p));
    EXPECT_TRUE(Entries().empty());
  }

  // A value that no line carries harms nothing: the empty-list file is written.
  Fill(project, "demo", "C:\\\"zip\"", "\t");
  MakeBatchFile(project, kClock);
  EXPECT_EQ(CrLfLines(ReadFile(dir / "demoZIP.bat")).size(), 12u);
}

// An entry from a hand-made project file that cannot be a file of the source
// directory is refused like an unsafe name; so is a missing ZIP program.
TEST_F(BatchFileTest, EntriesOutsideTheSourceDirectoryAndAMissingZipProgramAreRefused) {
  struct Case {
    std::string zip, name, message;
  } cases[] = {
      {"zip", "../../secret", "Refused \"../../secret\" in \"S\" Files: it is no file of the source directory"},
      {"zip", "/etc/shadow", "Refused \"/etc/shadow\" in \"S\" Files: it is no file of the source directory"},
      {"zip", "sub/a.txt", "Refused \"sub/a.txt\" in \"S\" Files: it is no file of the source directory"},
      {"zip", ".", "Refused \".\" in \"S\" Files: it is no file of the source directory"},
      {"zip", "..", "Refused \"..\" in \"S\" Files: it is no file of the source directory"},
      {"", "a.exe", "The batch file needs a ZIP program: choose the ZIP program in Setup"},
  };
  for (const auto& c : cases) {
    Fill(project, "demo", c.zip, "", {{{"fine.exe"}, {}, {}, {c.name}}});
    dir.Write("demoZIP.bat", "old");
    EXPECT_THAT([&] { MakeBatchFile(project, kClock); }, ThrowsMessage<Error>(c.message)) << c.name;
    EXPECT_EQ(ReadFile(dir / "demoZIP.bat"), "old") << c.name;
    EXPECT_EQ(Entries(), std::vector<std::string>{"demoZIP.bat"});
  }
  // "..." is an ordinary name; an empty ZIP program path harms nothing while no line carries it.
  Fill(project, "demo", "zip", "", {{{"..."}, {}, {}, {}}});
  EXPECT_EQ(BatchFileLines(project, kClock)[4], "zip demop.zip \"...\"");
  Fill(project, "demo", "", "");
  MakeBatchFile(project, kClock);
  EXPECT_EQ(CrLfLines(ReadFile(dir / "demoZIP.bat")).size(), 12u);
}

// The archives' names from the templates; what its ZIP program cannot do, a
// folder around the entries and links kept, the batch file says plainly.
TEST_F(BatchFileTest, TheReleaseNamesAndWhatTheBatchFileCannotDoSaidPlainly) {
  Project project;
  test::Fill(project, "app", "zip.exe", "dist\\", {{{"app.exe"}, {}, {}, {"app.c"}}});
  ArchiveSettings settings;
  settings.version = "1.4.2";
  settings.archive_name = "{app}-{version}-{category}.zip";
  settings.root_folder = "{app}-{version}-{letter}";
  settings.keep_links = true;
  project.SetArchives(settings);
  const std::vector<std::string> lines = BatchFileLines(project, test::kClock);
  const std::vector<std::string> expected = {
      "REM batch file for Halbrook",
      "REM Made: 07.03.2024 -- 14:05:09",
      "REM Links are packed as the files they lead to: this batch file cannot keep them.",
      " ",
      "REM The program Files",
      "REM Not in the root folder app-1.4.2-p: this batch file cannot put a folder around the entries.",
      "zip.exe dist\\app-1.4.2-program.zip \"app.exe\"",
      "",
      "REM The Help Files",
      "",
      "REM The Data Files",
      "",
      "REM The Source Files",
      "REM Not in the root folder app-1.4.2-s: this batch file cannot put a folder around the entries.",
      "zip.exe dist\\app-1.4.2-source.zip \"app.c\"",
      " ",
      "REM ----------- end of Batch File ----------",
  };
  EXPECT_EQ(lines, expected);
  // A version that no quoting passes is refused by what it made.
  settings.version = "1\"2";
  project.SetArchives(settings);
  EXPECT_THAT([&] { BatchFileLines(project, test::kClock); },
              ThrowsMessage<Error>("Cannot write the root folder \"app-1\"2-p\" into the batch file: it holds a double "
                                   "quote or a control character"));
  settings.root_folder.clear();
  project.SetArchives(settings);
  EXPECT_THAT([&] { BatchFileLines(project, test::kClock); },
              ThrowsMessage<Error>("Cannot write the archive name \"dist\\app-1\"2-program.zip\" into the batch file: it "
                                   "holds a double quote or a control character"));
}

TEST_F(BatchFileTest, AppnameThatIsNoFileNameCannotBeCreated) {
  // "sub/" exists, so a plain open of "sub/xZIP.bat" would have succeeded.
  dir.Mkdir("sub");
  for (const std::string& app : std::vector<std::string>{"sub/x", "sub\\x", "a\tb", "a\rb", "a\x1b"}) {
    Fill(project, app, "zip", "", {{{"a.exe"}, {}, {}, {}}});
    EXPECT_THAT([&] { MakeBatchFile(project, kClock); },
                ThrowsMessage<FileWriteError>("Cannot create file " + app + "ZIP.bat"))
        << app;
  }
  EXPECT_EQ(Entries(), std::vector<std::string>{"sub"});
  EXPECT_TRUE(std::filesystem::is_empty(dir / "sub"));
}

TEST_F(BatchFileTest, FileThatCannotBeCreated) {
  Fill(project, "demo", "zip", "", {{{"a.exe"}, {}, {}, {}}});
  // A directory of the name, and a file without write bits (refused for root too).
  dir.Mkdir("demoZIP.bat");
  EXPECT_THAT([&] { MakeBatchFile(project, kClock); }, ThrowsMessage<FileWriteError>("Cannot create file demoZIP.bat"));
  std::filesystem::remove(dir / "demoZIP.bat");
  dir.Write("demoZIP.bat", "kept");
  std::filesystem::permissions(dir / "demoZIP.bat", std::filesystem::perms::owner_read);
  EXPECT_THROW(MakeBatchFile(project, kClock), FileWriteError);
  EXPECT_EQ(ReadFile(dir / "demoZIP.bat"), "kept");

  // A current directory that no longer exists.
  const std::string gone = dir.Mkdir("gone");
  ChangeDir(gone);
  std::filesystem::remove(gone);
  EXPECT_THAT([&] { MakeBatchFile(project, kClock); }, ThrowsMessage<Error>("Cannot create file demoZIP.bat"));
}

// A source tree may come from anyone: a link planted at the batch file's name
// must not aim the write at the user's files.
TEST_F(BatchFileTest, PlantedLinkIsReplacedItsTargetLeftAlone) {
  TempDir home;
  home.Write("notes.txt", "the user's notes");
  std::filesystem::create_symlink(home / "notes.txt", dir / "demoZIP.bat");
  Fill(project, "demo", "zip", "", {{{"a.exe"}, {}, {}, {}}});
  MakeBatchFile(project, kClock);
  EXPECT_FALSE(std::filesystem::is_symlink(dir / "demoZIP.bat"));
  EXPECT_EQ(CrLfLines(ReadFile(dir / "demoZIP.bat")).size(), 13u);
  EXPECT_EQ(ReadFile(home / "notes.txt"), "the user's notes");
}

TEST_F(BatchFileTest, DiskFullLeavesTheOldFileWhole) {
  std::vector<std::string> many;
  for (int i = 0; i < 2000; ++i) many.push_back("file" + std::to_string(i) + ".dat");
  Fill(project, "demo", "zip", "", {{many, {}, {}, {}}});
  dir.Write("demoZIP.bat", "old");

  {
    test::FileSizeLimit limit(4096);
    EXPECT_THAT([&] { MakeBatchFile(project, kClock); }, ThrowsMessage<Error>("Stream write error"));
  }
  EXPECT_EQ(ReadFile(dir / "demoZIP.bat"), "old");
  EXPECT_EQ(Entries(), std::vector<std::string>{"demoZIP.bat"});
}

}  // namespace
}  // namespace zq
