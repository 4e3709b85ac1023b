/*
 * Runs the Update command on a real scratch directory and checks how it reconciles a project's
 * lists with the files found there. Load writes the files and fills the lists, Update runs the
 * command with a fixed clock, and Report reads back the file it wrote, to be compared with what
 * Expected builds. Names no longer listed leave their lists, and unknown names become new, unused
 * files or are placed by rules. The process's current directory is shared state: a successful run
 * moves it to the source directory, so some tests set it first.
 */
#include "commands/update.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "output/update_report.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "mock/dialogs.h"
#include "test_support.h"

namespace zq {
namespace {

using ::testing::ThrowsMessage;

using test::CrLfLines;
using test::kClock;
using test::ReadFile;
using test::TempDir;
using Lines = std::vector<std::string>;

// A project whose source directory is a scratch directory, as after Open.
class UpdateTest : public ::testing::Test {
 protected:
  // The command refuses to run while this is empty. The text is also printed in the report's
  // header.
  void SetUp() override { project.ProjectFile = "C:\\dist\\app.qln"; }

  // The directory holds `files`; the lists hold what the project file said.
  void Load(const Lines& files, const std::array<Lines, kCategoryCount>& categories, const Lines& trash, const Lines& unused) {
    // Only the names matter to these tests, so every file has the same content.
    for (const auto& f : files) src.Write(f, "x");
    project.Appname = "app";
    // This is the only way the command learns which directory to list.
    project.Unused.ApplyPath(src.path());
    project.Unused.Assign(unused);
    for (size_t c = 0; c < kCategoryCount; ++c) project.Categories[c].Assign(categories[c]);
    project.TrashList.Assign(trash);
  }

  // Runs the command; true when the report window was asked for.
  bool Update() {
    // The callback stands in for opening the report window, so the flag tells whether the command
    // got that far.
    bool shown = false;
    UpdateCommand(project, boxes, [&] { shown = true; }, kClock);
    return shown;
  }

  // Reads the file anew on each call, so after several updates it gives the last report.
  Lines Report() const { return CrLfLines(ReadFile(src / kUpdateReportFile)); }

  static Lines Header() {
    // The application name is at index 4, which the control character test overwrites. The lone
    // space at the end separates the header from the first section.
    return {"Update Report", "Date: 07.03.2024", "Time: 14:05:09", "File: \"C:\\dist\\app.qln\"", ".BAT: \"app\"", " "};
  }
  // A report: the header, then the entries of P, H, D, S, trash and new files.
  static Lines Expected(const std::array<Lines, 6>& entries) {
    static const char* headers[6] = {"Removed from \"P\" Files:", "Removed from \"H\" Files:",
                                     "Removed from \"D\" Files:", "Removed from \"S\" Files:",
                                     "Removed from Trash can:",   "New Files Found:"};
    Lines out = Header();
    for (size_t i = 0; i < 6; ++i) {
      // The header already ends with a separator, so the first section gets none. With no entries
      // the report has 6 header lines, 6 headings and 5 separators: 17 lines.
      if (i > 0) out.push_back(" ");
      out.push_back(headers[i]);
      for (const auto& e : entries[i]) out.push_back(" -- " + e);
    }
    return out;
  }

  TempDir src;
  Project project;
  mock::MessageBoxes boxes;
};

TEST_F(UpdateTest, WorkedExample) {
  // readme.txt, data2.dat and temp.bak are in lists but not on disk, so they are removed.
  // data3.dat and logo.bmp are on disk but in no list, so they are new. notes.txt was already
  // unused and is not reported.
  Load({"app.exe", "app.hlp", "data1.dat", "main.pas", "notes.txt", "data3.dat", "logo.bmp"},
       {{{"app.exe", "readme.txt"}, {"app.hlp"}, {"data1.dat", "data2.dat"}, {"main.pas"}}}, {"temp.bak"},
       {"notes.txt"});
  // Starts elsewhere, so that the check of CurrentDir() below proves a move.
  ChangeDir("/");

  EXPECT_TRUE(Update());

  const std::string bytes = ReadFile(src / kUpdateReportFile);
  // Spelled out as raw bytes, so the layout is also tested without the help of Expected().
  EXPECT_EQ(bytes,
            "Update Report\r\nDate: 07.03.2024\r\nTime: 14:05:09\r\nFile: \"C:\\dist\\app.qln\"\r\n"
            ".BAT: \"app\"\r\n \r\nRemoved from \"P\" Files:\r\n -- readme.txt\r\n \r\n"
            "Removed from \"H\" Files:\r\n \r\nRemoved from \"D\" Files:\r\n -- data2.dat\r\n \r\n"
            "Removed from \"S\" Files:\r\n \r\nRemoved from Trash can:\r\n -- temp.bak\r\n \r\n"
            "New Files Found:\r\n -- data3.dat\r\n -- logo.bmp\r\n");
  // The 17 fixed lines plus 5 entries.
  EXPECT_EQ(CrLfLines(bytes).size(), 22u);
  EXPECT_EQ(CurrentDir(), src.path());  // the listing moved the current directory there
  EXPECT_EQ(project.Categories[kProgram].Items(), Lines{"app.exe"});
  EXPECT_EQ(project.Categories[kHelp].Items(), Lines{"app.hlp"});
  EXPECT_EQ(project.Categories[kData].Items(), Lines{"data1.dat"});
  EXPECT_EQ(project.Categories[kSource].Items(), Lines{"main.pas"});
  EXPECT_TRUE(project.TrashList.Empty());
  EXPECT_EQ(project.TrashPicture(), 0);
  EXPECT_EQ(project.TrashLabel().English(), "Files: 0");
  // New names join the earlier unused ones in sorted order.
  EXPECT_EQ(project.Unused.Items(), (Lines{"data3.dat", "logo.bmp", "notes.txt"}));
  EXPECT_EQ(project.ProjectFile, "C:\\dist\\app.qln");
  EXPECT_TRUE(boxes.shown.empty());
}

// The rules place only what is new to the project: names in a list stay
// where they are, and names that were unused before stay unused.
TEST_F(UpdateTest, RulesPlaceTheNewFilesAndReportThemAfterTheNewOnes) {
  project.SetSubdirectories(true);
  project.SetRules(RuleSet({ParseRule("U *.tmp"), ParseRule("P bin/*"), ParseRule("T *.o"),
                            ParseRule("H doc/"), ParseRule("S src/")}));
  // bin/old and doc/a.txt also match rules but are already in the project, so they do not move. No
  // rule matches z.dat. In "\x01q" the escape ends at q, which is no hex digit.
  Load({"bin/new", "bin/old", "bin/x.tmp", "doc/a.txt", "doc/b.txt", "main.o", "z.dat", "src/\x01q.c"},
       {{{"gone.exe"}, {"bin/old"}, {}, {}}}, {}, {"doc/a.txt"});
  EXPECT_TRUE(Update());
  Lines expected = Expected({{{"gone.exe"}, {}, {}, {}, {}, {"bin/x.tmp", "z.dat"}}});
  // This section is ordered by name, not by category, and gives the letter and the pattern that
  // placed each file.
  for (const char* line : {" ", "Placed by Rules:", " -- bin/new (P: bin/*)", " -- doc/b.txt (H: doc/)",
                           " -- main.o (T: *.o)", " -- src/\\x01q.c (S: src/)"})
    expected.push_back(line);
  EXPECT_EQ(Report(), expected);
  EXPECT_EQ(project.Categories[kProgram].Items(), Lines{"bin/new"});
  EXPECT_EQ(project.Categories[kHelp].Items(), (Lines{"bin/old", "doc/b.txt"}));  // the hand's place wins
  EXPECT_EQ(project.Categories[kSource].Items(), Lines{"src/\x01q.c"});
  EXPECT_EQ(project.TrashList.Items(), Lines{"main.o"});
  EXPECT_EQ(project.TrashLabel().English(), "Files: 1");
  EXPECT_EQ(project.Unused.Items(), (Lines{"bin/x.tmp", "doc/a.txt", "z.dat"}));
  EXPECT_FALSE(project.CanUndo());  // an Update is not taken back

  // The next Update finds only its own report new, which no rule places.
  EXPECT_TRUE(Update());
  // With rules set, the heading is written even when nothing was placed; the tests without rules
  // expect no such section.
  expected = Expected({{{}, {}, {}, {}, {}, {kUpdateReportFile}}});
  expected.push_back(" ");
  expected.push_back("Placed by Rules:");
  EXPECT_EQ(Report(), expected);
}

TEST_F(UpdateTest, NothingChangedThenSeveralInARow) {
  Load({"a.exe", "b.hlp", "c.dat", "d.src", "t.bak", "u.txt"}, {{{"a.exe"}, {"b.hlp"}, {"c.dat"}, {"d.src"}}},
       {"t.bak"}, {"u.txt"});
  ASSERT_TRUE(Update());
  EXPECT_EQ(Report(), Expected({}));
  EXPECT_EQ(Report().size(), 17u);
  // t.bak is still on disk, so it stays in the trash, and the picture is 1 rather than 0.
  EXPECT_EQ(project.TrashList.Items(), Lines{"t.bak"});
  EXPECT_EQ(project.TrashPicture(), 1);
  EXPECT_EQ(project.TrashLabel().English(), "Files: 1");

  // The report was written after the listing, so the next run finds it as a new
  // file, like any file added since.
  src.Write("new.txt");
  ASSERT_TRUE(Update());
  EXPECT_EQ(Report(), Expected({{{}, {}, {}, {}, {}, {"new.txt", kUpdateReportFile}}}));

  // Now every name is among the earlier unused names; the shorter report replaces the longer one.
  ASSERT_TRUE(Update());
  EXPECT_EQ(Report(), Expected({}));
  EXPECT_EQ(project.Unused.Items(), (Lines{"new.txt", kUpdateReportFile, "u.txt"}));
  EXPECT_EQ(project.Categories[kProgram].Items(), Lines{"a.exe"});
  EXPECT_EQ(project.Categories[kSource].Items(), Lines{"d.src"});
}

TEST_F(UpdateTest, SameNameInSeveralListsStaysInTheFirstOnly) {
  Load({"x.dat", "y.dat", kUpdateReportFile},
       {{{"x.dat", "y.dat", "y.dat"}, {}, {"x.dat"}, {"y.dat"}}}, {"x.dat", "y.dat"}, {kUpdateReportFile});
  ASSERT_TRUE(Update());
  // The lists are searched in the order P, H, D, S, trash, and the first place keeps the name. The
  // second y.dat in P counts as removed from P, and the later copies as removed from their own
  // lists, although both files exist.
  EXPECT_EQ(Report(), Expected({{{"y.dat"}, {}, {"x.dat"}, {"y.dat"}, {"x.dat", "y.dat"}, {}}}));
  EXPECT_EQ(project.Categories[kProgram].Items(), (Lines{"x.dat", "y.dat"}));
  EXPECT_TRUE(project.Categories[kData].Empty());
  EXPECT_TRUE(project.Categories[kSource].Empty());
  EXPECT_TRUE(project.TrashList.Empty());
  EXPECT_EQ(project.Unused.Items(), Lines{kUpdateReportFile});
}

TEST_F(UpdateTest, NamesCountOnlyWhenTheListingShowsThemByteForByte) {
  // gone.txt was unused and vanished: reported nowhere. .hidden exists but is
  // never listed. README.TXT and readme.txt are two names here.
  Load({".hidden", "readme.txt", "keep.txt", kUpdateReportFile}, {{{".hidden", "README.TXT"}, {}, {}, {}}},
       {"Keep.txt"}, {"gone.txt", "keep.txt", kUpdateReportFile});
  ASSERT_TRUE(Update());
  // README.TXT and Keep.txt differ in case from the files on disk, so they are removed, while
  // readme.txt is new.
  EXPECT_EQ(Report(), Expected({{{".hidden", "README.TXT"}, {}, {}, {}, {"Keep.txt"}, {"readme.txt"}}}));
  EXPECT_TRUE(project.Categories[kProgram].Empty());
  EXPECT_EQ(project.Unused.Items(), (Lines{"keep.txt", kUpdateReportFile, "readme.txt"}));
  EXPECT_EQ(project.TrashPicture(), 0);
}

// Names from a hand-made project file cannot forge report lines: each control
// character is written as \xNN, a backslash as it is.
TEST_F(UpdateTest, ControlCharactersOfNamesAreWrittenAsHex) {
  Load({"a.exe"}, {{{"gone\r\n -- forged", "tab\there", "back\\slash\x7f", "esc\x1b[2J"}, {}, {}, {}}}, {}, {});
  // Must follow Load, which sets the name to "app".
  project.Appname = "app\r\nx";
  ASSERT_TRUE(Update());
  // Entries come out sorted, not in the order given to Load. Hex digits are upper case, and 0x7F
  // counts as a control character.
  Lines expected = Expected({{{"back\\slash\\x7F", "esc\\x1B[2J", "gone\\x0D\\x0A -- forged", "tab\\x09here"},
                              {}, {}, {}, {}, {"a.exe"}}});
  expected[4] = ".BAT: \"app\\x0D\\x0Ax\"";
  EXPECT_EQ(Report(), expected);
}

TEST_F(UpdateTest, SelectedEntryKeepsItsSelection) {
  Load({"b", "d", kUpdateReportFile}, {{{"a", "b", "c", "d"}, {}, {}, {}}}, {}, {kUpdateReportFile});
  project.Categories[kProgram].Select(3);
  ASSERT_TRUE(Update());
  EXPECT_EQ(project.Categories[kProgram].Items(), (Lines{"b", "d"}));
  // "d" was at index 3; with "a" and "c" gone it is at index 1, so the selection follows the entry
  // and not the number.
  EXPECT_EQ(project.Categories[kProgram].Selected(), 1);
}

TEST_F(UpdateTest, WithoutProjectFileOnlyTheStopBoxShows) {
  Load({"a.exe", "new.txt"}, {{{"a.exe", "gone.exe"}, {}, {}, {}}}, {"gone.bak"}, {"old.txt"});
  project.ProjectFile.clear();
  // Makes the source directory current, so a report written by a relative name would also be
  // caught below.
  ChangeDir(src.path());
  EXPECT_FALSE(Update());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].first, "Please open or save a project before an update can be done.");
  EXPECT_EQ(boxes.shown[0].second, "ZIP Quillon");
  EXPECT_FALSE(std::filesystem::exists(src / kUpdateReportFile));
  EXPECT_EQ(project.Categories[kProgram].Items(), (Lines{"a.exe", "gone.exe"}));
  EXPECT_EQ(project.TrashList.Items(), Lines{"gone.bak"});
  EXPECT_EQ(project.Unused.Items(), Lines{"old.txt"});
  // The two spaces are the label's text before any update; a redraw would count gone.bak and write
  // one space.
  EXPECT_EQ(project.TrashLabel().English(), "Files:  0");  // not even redrawn
}

TEST_F(UpdateTest, ListingThatFailsKeepsTheEarlierReport) {
  Load({"a.exe"}, {{{"a.exe", "gone.exe"}, {}, {}, {}}}, {"gone.bak"}, {"old.txt"});
  TempDir elsewhere;
  elsewhere.Write(kUpdateReportFile, "earlier report\r\n");
  // A report created after the failed listing would land here and replace the earlier one.
  ChangeDir(elsewhere.path());
  std::filesystem::remove_all(src.path());

  EXPECT_THAT([&] { Update(); }, ThrowsMessage<IoError>("File not found"));
  EXPECT_EQ(ReadFile(elsewhere / kUpdateReportFile), "earlier report\r\n");
  EXPECT_EQ(CurrentDir(), elsewhere.path());
  // The unused list is already empty when the listing fails, but the categories and the trash are
  // untouched.
  EXPECT_TRUE(project.Unused.Empty());
  EXPECT_EQ(project.Categories[kProgram].Items(), (Lines{"a.exe", "gone.exe"}));
  EXPECT_EQ(project.TrashList.Items(), Lines{"gone.bak"});
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(UpdateTest, ReportThatCannotBeCreatedKeepsTheReconciliation) {
  Load({"a.exe"}, {{{"a.exe", "gone.exe"}, {}, {}, {}}}, {"gone.bak"}, {});
  src.Mkdir(kUpdateReportFile);  // a directory where the report should go
  bool shown = false;
  // Calls the command directly, because the exception would lose the flag that Update() returns.
  EXPECT_THAT([&] { UpdateCommand(project, boxes, [&] { shown = true; }, kClock); },
              ThrowsMessage<Error>("Cannot create file qlnupdate.txt"));
  EXPECT_FALSE(shown);
  EXPECT_EQ(project.Categories[kProgram].Items(), Lines{"a.exe"});
  EXPECT_TRUE(project.TrashList.Empty());
  EXPECT_EQ(project.TrashLabel().English(), "Files: 0");
  // The directory named like the report is not taken for a new file.
  EXPECT_TRUE(project.Unused.Empty());
  EXPECT_TRUE(std::filesystem::is_directory(src / kUpdateReportFile));
}

TEST_F(UpdateTest, PlantedLinkAtTheReportIsReplacedItsTargetLeftAlone) {
  TempDir home;
  home.Write("notes.txt", "the user's notes");
  Load({"a.exe"}, {{{"a.exe"}, {}, {}, {}}}, {}, {});
  // Writing through the link would overwrite notes.txt, so the report has to take the link's place
  // as a file of its own.
  std::filesystem::create_symlink(home / "notes.txt", src / kUpdateReportFile);
  EXPECT_TRUE(Update());
  EXPECT_FALSE(std::filesystem::is_symlink(src / kUpdateReportFile));
  EXPECT_EQ(Report().front(), "Update Report");
  EXPECT_EQ(ReadFile(home / "notes.txt"), "the user's notes");
}

}  // namespace
}  // namespace zq
