// The real program under Xvfb, driven with real typing, clicks and keys:
// values typed into Setup reach the batch file, the project and the settings
// file; an Update after files changed on disk writes its report, whose
// window saves copies (as loaded and as edited) and closes on Esc; Save then
// writes the opened project without a question.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace zq::e2e;
using zq::test::CrLfLines;
using zq::test::ReadFile;
using zq::test::TempDir;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Waits up to 5 s for a file to appear.
bool WaitFile(const std::string& path) {
  for (int i = 0; i < 50 && !fs::exists(path); ++i) Pause(100);
  return fs::exists(path);
}

// Positions in the Setup dialog's client area.
constexpr int kSetupBoxX = 108;  // inside all three boxes
constexpr int kAppnameY = 30 + 10, kZipY = 85 + 10, kDestY = 135 + 10;
// The report window's Save button: on the panel along its bottom (client 238 x 348).
constexpr int kReportSaveX = 14 + 31, kReportSaveY = 348 - 31 + 5 + 10;

const char kSetupTitle[] = "^ Quillon- Setup$";

TEST_F(E2E, SetupValuesReachBatchFileProjectAndSettingsThenUpdateReports) {
  TempDir scratch;
  const std::string bin = scratch.Mkdir("bin");
  fs::copy_file(ZQ_PROGRAM, bin + "/zipquillon");
  scratch.Write("bin/ZIPQLN.INI", "[MainForm]\r\nForm_Top=40\r\nForm_Left=30\r\n");
  const std::string src = scratch.Mkdir("src");
  for (const char* name : {"app.exe", "readme.txt", "data1.dat", "data2.dat", "main.src", "temp.bak", "notes.txt"})
    scratch.Write(std::string("src/") + name);
  // A classified project whose own values Setup then replaces.
  const std::string project = scratch.Write(
      "proj/app.qln", "[MainForm]\r\nAppname=old\r\nZIPPath=oldzip\r\nDestPath=/old/\r\nSourcePath=" + src +
                          "\r\n[Program Files]\r\nFile#0=app.exe\r\nFile#1=readme.txt\r\n"
                          "[Data Files]\r\nFile#0=data1.dat\r\nFile#1=data2.dat\r\n"
                          "[Source Files]\r\nFile#0=main.src\r\n[Trash Files]\r\nFile#0=temp.bak\r\n"
                          "[Unused Files]\r\nFile#0=notes.txt\r\n");
  const std::string start = scratch.Mkdir("start");

  program_ = Spawn({bin + "/zipquillon"}, start);
  const std::string main_window = WaitWindow("^ Quillon$");
  ASSERT_FALSE(main_window.empty()) << "the window did not open";
  Pause(500);

  Keys(main_window, "alt+f o");
  TypeIntoDialog("^Open$", project);
  ASSERT_FALSE(WaitWindow("^ Quillon - old$").empty()) << "the project did not open";

  // Setup: type over the three boxes, tick Save as Defaults by its key; Enter in a box is OK.
  Keys(main_window, "alt+s s");
  const std::string setup = WaitWindow(kSetupTitle);
  ASSERT_FALSE(setup.empty()) << "no Setup dialog";
  Pause(300);
  Origin(setup);
  Retype(kSetupBoxX, kAppnameY, "demo");
  Retype(kSetupBoxX, kZipY, "/usr/bin/zip");
  Retype(kSetupBoxX, kDestY, "/srv/my dist");
  Keys(setup, "alt+s");
  if (const char* shots = std::getenv("ZQ_E2E_SHOTS")) Screenshot(std::string(shots) + "/setup.png");
  Keys(setup, "Return");
  WaitGone(kSetupTitle);
  // Setup leaves the caption's text; the "*" marks the changed project.
  EXPECT_EQ(WindowName(main_window), " Quillon - old*");

  // A second Setup, typed into and left with Esc, changes nothing.
  Keys(main_window, "alt+s s");
  const std::string second = WaitWindow(kSetupTitle);
  ASSERT_FALSE(second.empty()) << "no second Setup dialog";
  Pause(300);
  Retype(kSetupBoxX, kAppnameY, "junk");
  Retype(kSetupBoxX, kDestY, "/junk");
  Keys(second, "Escape");
  WaitGone(kSetupTitle);

  // Make batch File: into the source directory, named after the typed name.
  Keys(main_window, "alt+o m");
  const std::string batch = src + "/demoZIP.bat";
  ASSERT_TRUE(WaitFile(batch)) << "no batch file";
  EXPECT_FALSE(fs::exists(src + "/junkZIP.bat"));
  const std::vector<std::string> lines = CrLfLines(ReadFile(batch));
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_EQ(lines[0], "REM batch file for Halbrook");
  EXPECT_EQ(lines[1].rfind("REM Made: ", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2], " ");
  const std::vector<std::string> body(lines.begin() + 3, lines.end());
  const std::vector<std::string> expected_body = {
      "REM The program Files",
      "/usr/bin/zip \"/srv/my dist/demop.zip\" \"app.exe\"",
      "/usr/bin/zip \"/srv/my dist/demop.zip\" \"readme.txt\"",
      "",
      "REM The Help Files",
      "",
      "REM The Data Files",
      "/usr/bin/zip \"/srv/my dist/demod.zip\" \"data1.dat\"",
      "/usr/bin/zip \"/srv/my dist/demod.zip\" \"data2.dat\"",
      "",
      "REM The Source Files",
      "/usr/bin/zip \"/srv/my dist/demos.zip\" \"main.src\"",
      " ",
      "REM ----------- end of Batch File ----------",
  };
  EXPECT_EQ(body, expected_body);

  // The source directory changes on disk; Update reconciles and reports.
  for (const char* gone : {"readme.txt", "data2.dat", "temp.bak"}) fs::remove(src + "/" + gone);
  scratch.Write("src/logo.bmp");
  scratch.Write("src/data3.dat");
  Origin(main_window, kMainClientHeight);
  Click(6 + 8 + 30, 308 + 10);
  const std::string report = WaitWindow("^ Update Report$");
  ASSERT_FALSE(report.empty()) << "no report window";
  Pause(400);
  if (const char* shots = std::getenv("ZQ_E2E_SHOTS")) Screenshot(std::string(shots) + "/report.png");

  const std::string report_file = src + "/qlnupdate.txt";
  ASSERT_TRUE(fs::exists(report_file));
  const std::string report_bytes = ReadFile(report_file);
  std::vector<std::string> got = CrLfLines(report_bytes);
  ASSERT_EQ(got.size(), 22u) << report_bytes;
  EXPECT_EQ(got[1].rfind("Date: ", 0), 0u) << got[1];
  EXPECT_EQ(got[2].rfind("Time: ", 0), 0u) << got[2];
  got[1] = "Date: ";
  got[2] = "Time: ";
  const std::vector<std::string> expected_report = {
      "Update Report", "Date: ", "Time: ", "File: \"" + project + "\"", ".BAT: \"demo\"", " ",
      "Removed from \"P\" Files:", " -- readme.txt", " ",
      "Removed from \"H\" Files:", " ",
      "Removed from \"D\" Files:", " -- data2.dat", " ",
      "Removed from \"S\" Files:", " ",
      "Removed from Trash can:", " -- temp.bak", " ",
      "New Files Found:", " -- data3.dat", " -- logo.bmp",  // the batch file is the program's own
  };
  EXPECT_EQ(got, expected_report);

  // Save as loaded: a byte-for-byte copy, and the caption names it.
  Origin(report);
  Click(kReportSaveX, kReportSaveY);
  const std::string copy1 = scratch / "copy1.txt";
  TypeIntoDialog("^Save As$", copy1);
  ASSERT_TRUE(WaitFile(copy1)) << "the report was not saved";
  EXPECT_EQ(ReadFile(copy1), report_bytes);
  EXPECT_EQ(WindowName(report), " Update Report-copy1.txt");

  // A line typed at the end is saved too; a name without extension gains ".txt".
  Keys(report, "ctrl+End");
  Type("seen");
  Click(kReportSaveX, kReportSaveY);
  TypeIntoDialog("^Save As$", scratch / "copy2");
  const std::string copy2 = scratch / "copy2.txt";
  ASSERT_TRUE(WaitFile(copy2)) << "the edited report was not saved";
  EXPECT_EQ(ReadFile(copy2), report_bytes + "seen");
  EXPECT_EQ(WindowName(report), " Update Report-copy2.txt");
  EXPECT_EQ(ReadFile(report_file), report_bytes);  // the report file itself is never written

  Keys(report, "Escape");
  WaitGone("^ Update Report");

  // Save: the typed values and the reconciled lists, into the opened file without a question.
  Keys(main_window, "alt+f s");
  std::string text;
  for (int i = 0; i < 50 && !Contains(text = ReadFile(project), "Appname=demo"); ++i) Pause(100);
  EXPECT_FALSE(WindowShown("^Save As$")) << "Save asked for a name";
  EXPECT_TRUE(Contains(text, "Appname=demo\r\nZIPPath=/usr/bin/zip\r\nDestPath=/srv/my dist/\r\n")) << text;
  EXPECT_TRUE(Contains(text, "[Program Files]\r\nFile#0=app.exe\r\n[")) << text;
  EXPECT_TRUE(Contains(text, "[Data Files]\r\nFile#0=data1.dat\r\n[")) << text;
  EXPECT_FALSE(Contains(text, "[Trash Files]\r\nFile#0=")) << text;
  EXPECT_TRUE(Contains(text, "[Unused Files]\r\nFile#0=data3.dat\r\nFile#1=logo.bmp\r\nFile#2=notes.txt\r\n")) << text;

  // Exit: "Save as Defaults" was ticked at the OK, so the defaults are kept.
  Keys(main_window, "alt+f x");
  EXPECT_EQ(WaitExit(program_, 10), 0);
  program_ = -1;
  const std::string settings = ReadFile(bin + "/ZIPQLN.INI");
  EXPECT_TRUE(Contains(settings, "ZIPPath=/usr/bin/zip\r\n")) << settings;
  EXPECT_TRUE(Contains(settings, "DestPath=/srv/my dist/\r\n")) << settings;
  EXPECT_TRUE(Contains(settings, "SourcePath=" + src + "\r\n")) << settings;
}

}  // namespace
