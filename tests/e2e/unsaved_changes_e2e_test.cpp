// No classification is lost without a question: the real program under a
// real window manager (openbox, under Xvfb), a project opened from the
// command line as a file manager opens it, one name classified by key, then
// Alt+F4. Cancel keeps the window; Save writes the change, then it closes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e_support.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace zq::e2e;
using zq::test::ReadFile;
using zq::test::TempDir;

using UnsavedChanges = FramedE2E;

TEST_F(UnsavedChanges, AltF4AsksAndCancelKeepsTheWindowAndSaveWritesTheChange) {
  TempDir scratch;
  const std::string bin = scratch.Mkdir("bin");
  fs::copy_file(ZQ_PROGRAM, bin + "/zipquillon");
  scratch.Write("bin/ZIPQLN.INI", "[MainForm]\r\nForm_Top=40\r\nForm_Left=30\r\n");
  const std::string src = scratch.Mkdir("src");
  scratch.Write("src/alpha.txt");
  scratch.Write("src/beta.dat");
  const std::string project = scratch.Write("proj/e2e.qln", "[MainForm]\r\nAppname=e2e\r\nZIPPath=zip\r\nDestPath=/dist/\r\n"
                                                            "SourcePath=" + src + "\r\n[Unused Files]\r\n"
                                                            "File#0=alpha.txt\r\nFile#1=beta.dat\r\n");
  const std::string untouched = ReadFile(project);

  program_ = Spawn({bin + "/zipquillon", project}, scratch.Mkdir("start"));
  const std::string main_window = WaitWindow("^ Quillon - e2e$");
  ASSERT_FALSE(main_window.empty()) << "the project did not open";
  Pause(500);

  // From Select Dir back to the file list, where the first name is current:
  // the next one, beta.dat, into "P".
  Keys(main_window, "shift+Tab Down ctrl+1");
  ASSERT_FALSE(WaitWindow("^ Quillon - e2e\\*$").empty()) << "no mark of a change: " << WindowName(main_window);

  // Alt+F4: the question; Cancel (Esc) keeps the window and the change.
  Keys(main_window, "alt+F4");
  std::string question = WaitWindow("^ZIP Quillon$");
  ASSERT_FALSE(question.empty()) << "closed without a question";
  Pause(300);
  Keys(question, "Escape");
  WaitGone("^ZIP Quillon$");
  Pause(500);
  EXPECT_TRUE(WindowShown("^ Quillon - e2e\\*$")) << "the window went";
  EXPECT_EQ(ReadFile(project), untouched);

  // Alt+F4 again: Save (Enter) writes the opened file, as Save does, without
  // asking where; then the program ends.
  Keys(main_window, "alt+F4");
  question = WaitWindow("^ZIP Quillon$");
  ASSERT_FALSE(question.empty()) << "no question the second time";
  Pause(300);
  Keys(question, "Return");
  EXPECT_EQ(WaitExit(program_, 10), 0);
  program_ = -1;
  const std::string text = ReadFile(project);
  EXPECT_NE(text.find("[Program Files]\r\nFile#0=beta.dat\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[Unused Files]\r\nFile#0=alpha.txt\r\n"), std::string::npos) << text;

  // The settings keep the project for File, Reopen.
  EXPECT_NE(ReadFile(bin + "/ZIPQLN.INI").find("[Recent]\r\nFile#0=" + project + "\r\n"), std::string::npos);
}

}  // namespace
