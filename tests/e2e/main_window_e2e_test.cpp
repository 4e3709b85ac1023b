// The real program in a real X server (Xvfb), driven with real mouse and key
// events (xdotool): Open and Select Dir through their dialogs, drags to a
// category list and to the trash, a drag released over a button, a movement
// under the drag distance, Make batch File, a bulk move through the file
// list's context menu, then Save and Exit.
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

TEST_F(E2E, ClassifyByMouseThenMakeTheBatchFile) {
  TempDir scratch;
  // A copy of the program, so that its settings file stands beside it here.
  const std::string bin = scratch.Mkdir("bin");
  fs::copy_file(ZQ_PROGRAM, bin + "/zipquillon");
  const std::string src = scratch.Mkdir("src");
  for (const char* name : {"alpha.txt", "beta.dat", "delta.hlp", "gamma.exe"}) scratch.Write(std::string("src/") + name);
  scratch.Write("bin/ZIPQLN.INI", "[MainForm]\r\nForm_Top=40\r\nForm_Left=30\r\n");
  // A hand-edited project: a name with a directory part shows whether a
  // small movement dropped the "P" list onto itself (it would come back bare).
  const std::string project = scratch.Write("proj/e2e.qln", "[MainForm]\r\nAppname=e2e\r\nZIPPath=zip\r\nDestPath=/dist/\r\n"
                                                            "SourcePath=" + src + "\r\n[Program Files]\r\nFile#0=sub/x.txt\r\n");
  const std::string start = scratch.Mkdir("start");

  program_ = Spawn({bin + "/zipquillon"}, start);
  const std::string main_window = WaitWindow("^ Quillon$");
  ASSERT_FALSE(main_window.empty()) << "the window did not open";
  Pause(500);
  Origin(main_window, kMainClientHeight);
  EXPECT_EQ(client_x_, 30);  // the stored position wins over the centring

  // File, Open: type the project's path.
  Keys(main_window, "alt+f o");
  TypeIntoDialog("^Open$", project);
  ASSERT_FALSE(WaitWindow("^ Quillon - e2e$").empty()) << "the project did not open";

  // Select Dir: the dialog starts at the project's source directory; OK.
  Click(6 + 8 + 30, 281 + 10);
  const std::string select = WaitWindow("^Select Directory$");
  ASSERT_FALSE(select.empty()) << "no Select Directory dialog";
  Pause(400);
  Keys(select, "Return");
  WaitGone("^Select Directory$");

  // The unused list now holds alpha.txt, beta.dat, delta.hlp, gamma.exe.
  const int file_list_x = 6 + 5 + 40, file_list_top = 15;
  const int row0 = RowY(file_list_top, 0, 16);
  const int h_list_x = 376 + 5 + 85, h_list_y = 76 + 15 + 34;
  const int trash_x = 6 + 113 + 13, trash_y = 281 + 16;
  const int update_x = 6 + 8 + 30, update_y = 308 + 10;
  const int s_list_x = 184 + 5 + 84, s_list_y = 150;
  const int p_list_x = 376 + 5 + 40, p_list_row0 = RowY(15, 0, 13);

  Drag(file_list_x, row0, h_list_x, h_list_y);           // alpha.txt to "H"
  Drag(file_list_x, row0, trash_x, trash_y);             // beta.dat to the trash
  Drag(file_list_x, row0, update_x, update_y);           // delta.hlp released over Update: nothing
  EXPECT_FALSE(WindowShown("^ZIP Quillon$")) << "the Update button was pressed";
  Drag(p_list_x, p_list_row0, p_list_x + 3, p_list_row0 + 3);  // under 5 pixels: no drag
  Drag(file_list_x, row0, s_list_x, s_list_y);           // delta.hlp, still first, to "S"

  // Output, Make batch File: "sub/x.txt" is no file of the source directory,
  // so the error box refuses it and nothing is written.
  const std::string batch = src + "/e2eZIP.bat";
  Keys(main_window, "alt+o m");
  const std::string refusal = WaitWindow("^ZIP Quillon$");
  ASSERT_FALSE(refusal.empty()) << "no refusal of sub/x.txt";
  Pause(300);
  Keys(refusal, "Return");
  WaitGone("^ZIP Quillon$");
  EXPECT_FALSE(fs::exists(batch));

  // Thrown away (whole, as the trash keeps names), then written into the source directory.
  Drag(p_list_x, p_list_row0, trash_x, trash_y);
  Keys(main_window, "alt+o m");
  for (int i = 0; i < 50 && !fs::exists(batch); ++i) Pause(100);
  ASSERT_TRUE(fs::exists(batch)) << "no batch file";
  const std::vector<std::string> lines = CrLfLines(ReadFile(batch));
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[0], "REM batch file for Halbrook");
  EXPECT_EQ(lines[3], "REM The program Files");
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5], "REM The Help Files");
  EXPECT_EQ(lines[6], "zip /dist/e2eh.zip \"alpha.txt\"");
  EXPECT_EQ(lines[8], "REM The Data Files");
  EXPECT_EQ(lines[10], "REM The Source Files");
  EXPECT_EQ(lines[11], "zip /dist/e2es.zip \"delta.hlp\"");
  EXPECT_EQ(lines[13], "REM ----------- end of Batch File ----------");

  // A bulk move by a real right click: "*.exe" in the name box, then the file
  // list's menu, its last entry "Move All Shown to", its first entry "P".
  Retype(186 + 50, 304 + 10, "*.exe");
  Move(file_list_x, row0);
  Pause(150);
  Sh("xdotool click 3");
  Pause(500);
  Sh("xdotool key --delay 150 Up Right Return");
  Pause(400);

  // File, Save: the trash and the lists as they stand, into the opened file without a question.
  Keys(main_window, "alt+f s");
  std::string text;
  for (int i = 0; i < 50 && (text = ReadFile(project)).find("[Trash Files]") == std::string::npos; ++i) Pause(100);
  EXPECT_FALSE(WindowShown("^Save As$")) << "Save asked for a name";
  EXPECT_NE(text.find("[Trash Files]\r\nFile#0=beta.dat\r\nFile#1=sub/x.txt\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[Program Files]\r\nFile#0=gamma.exe\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("[Unused Files]"), std::string::npos) << text;

  // File, Exit: the settings are written and the program ends.
  Keys(main_window, "alt+f x");
  EXPECT_EQ(WaitExit(program_, 10), 0);
  program_ = -1;
  const std::string settings = ReadFile(bin + "/ZIPQLN.INI");
  EXPECT_NE(settings.find("Form_Left=30\r\n"), std::string::npos) << settings;
  EXPECT_NE(settings.find("Form_Top=40\r\n"), std::string::npos) << settings;
}

}  // namespace
