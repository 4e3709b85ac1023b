// The real program under Xvfb: a small tree classified by hand with a mask
// and a folder, both kept as rules; then files are added to the tree, and
// Update puts them where the rules say, as the saved project shows.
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

// In the main window's client area: the name box, the unused list's rows, the Update button.
constexpr int kNameBoxX = 186 + 50, kNameBoxY = 304 + 10;
constexpr int kUnusedX = 6 + 5 + 40, kUnusedTop = 15, kUnusedItem = 16;
constexpr int kUpdateX = 6 + 8 + 30, kUpdateY = 308 + 10;

TEST_F(E2E, MovesKeptAsRulesPlaceTheFilesAddedLater) {
  TempDir scratch;
  const std::string bin = scratch.Mkdir("bin");
  fs::copy_file(ZQ_PROGRAM, bin + "/zipquillon");
  for (const char* name : {"bin/app", "bin/tool", "doc/guide.html", "doc/notes.txt", "main.c"})
    scratch.Write(std::string("src/") + name);
  const std::string src = scratch / "src";
  const std::string project = scratch.Write(
      "app.qln", "[MainForm]\r\nAppname=app\r\nZIPPath=/usr/bin/zip\r\nDestPath=dist/\r\nSourcePath=" + src +
                     "\r\nSubdirectories=1\r\n[Unused Files]\r\nFile#0=bin/app\r\nFile#1=bin/tool\r\n"
                     "File#2=doc/guide.html\r\nFile#3=doc/notes.txt\r\nFile#4=main.c\r\n");

  program_ = Spawn({bin + "/zipquillon", project}, scratch.path());
  const std::string main_window = WaitWindow("^ Quillon - app$");
  ASSERT_FALSE(main_window.empty()) << "the project did not open";
  Pause(500);
  Origin(main_window, kMainClientHeight);

  // By hand: the mask "bin/*" to "P", with Move All Shown to from the list's menu.
  Retype(kNameBoxX, kNameBoxY, "bin/*");
  Move(kUnusedX, RowY(kUnusedTop, 4, kUnusedItem));
  Pause(100);
  Sh("xdotool click 3");
  Pause(400);
  Sh("xdotool key --delay 150 Down Down Down Right Return");  // Move All Shown to, "P" ZIP File
  Pause(400);
  Keys(main_window, "alt+s k");  // Keep as Rule
  // Escape in the name box: the list shows every name again, not the mask's.
  Click(kNameBoxX, kNameBoxY);
  Sh("xdotool key Escape");
  Pause(200);

  // The folder of doc/guide.html, now the first row, to "H" with Move Folder to.
  Move(kUnusedX, RowY(kUnusedTop, 0, kUnusedItem));
  Pause(100);
  Sh("xdotool click 3");
  Pause(400);
  Sh("xdotool key --delay 150 Down Down Down Down Right Down Return");
  Pause(400);
  Keys(main_window, "alt+s k");
  if (const char* shots = std::getenv("ZQ_E2E_SHOTS")) Screenshot(std::string(shots) + "/rules-kept.png");

  // A new release: a new program, a new page, a file no rule knows.
  scratch.Write("src/bin/new");
  scratch.Write("src/doc/more.html");
  scratch.Write("src/z.txt");
  Click(kUpdateX, kUpdateY);
  const std::string report = WaitWindow("^ Update Report$");
  ASSERT_FALSE(report.empty()) << "no report window";
  Pause(400);
  const std::vector<std::string> lines = CrLfLines(ReadFile(src + "/qlnupdate.txt"));
  const std::vector<std::string> tail = {"New Files Found:", " -- z.txt",
                                         " ",
                                         "Placed by Rules:", " -- bin/new (P: /bin/)", " -- doc/more.html (H: /doc/)"};
  ASSERT_GE(lines.size(), tail.size());
  EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<std::ptrdiff_t>(tail.size()), lines.end()), tail);
  Keys(report, "Escape");
  WaitGone("^ Update Report$");

  Keys(main_window, "ctrl+s");  // into the opened file, without a question
  for (int i = 0; i < 50 && Section(ReadFile(project), "Rules").empty(); ++i) Pause(100);
  const std::string saved = ReadFile(project);
  EXPECT_EQ(Section(saved, "Program Files"),
            (std::vector<std::string>{"File#0=bin/app", "File#1=bin/new", "File#2=bin/tool"}));
  EXPECT_EQ(Section(saved, "Help Files"),
            (std::vector<std::string>{"File#0=doc/guide.html", "File#1=doc/more.html", "File#2=doc/notes.txt"}));
  EXPECT_EQ(Section(saved, "Unused Files"), (std::vector<std::string>{"File#0=main.c", "File#1=z.txt"}));
  EXPECT_EQ(Section(saved, "Rules"), (std::vector<std::string>{"Rule#0=P /bin/", "Rule#1=H /doc/"}));
}

}  // namespace
