// The real program under Xvfb with a window manager (openbox): the main
// window maximised by a double click on its title bar, the unused list shown
// as a tree (kept so in the settings file), one folder's row dragged onto
// "P" with real mouse events; every file below that folder is in "P", as
// the saved project shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "e2e_support.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace zq::e2e;
using zq::test::ReadFile;
using zq::test::TempDir;

// The design's places in the client area, which the window's growth moves
// by its share: the unused list's rows from the top of the left column, the
// "P" list at the top of the right one.
constexpr int kUnusedX = 6 + 5 + 60, kUnusedTop = 15, kUnusedItem = 16;
constexpr int kProgramListX = 376 + 5 + 60, kProgramListY = 15 + 20;
constexpr int kDesignWidth = 575;

struct Geometry {
  int x = 0, y = 0, width = 0, height = 0, title = 0;
};

// The window's own area on the screen and its frame's title bar above it.
Geometry GeometryOf(const std::string& window) {
  const std::string info = Sh("xwininfo -id " + window + " 2>/dev/null");
  auto number = [&info](const char* label) {
    std::smatch m;
    return std::regex_search(info, m, std::regex(std::string(label) + R"(:\s+(-?\d+))")) ? std::stoi(m[1]) : 0;
  };
  Geometry g{number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height")};
  std::smatch m;
  const std::string extents = Sh("xprop -id " + window + " _NET_FRAME_EXTENTS 2>/dev/null");
  if (std::regex_search(extents, m, std::regex(R"(= (\d+), (\d+), (\d+), (\d+))"))) g.title = std::stoi(m[3]);
  return g;
}

TEST_F(FramedE2E, AFolderOfTheTreeDraggedOntoPTakesEveryFileBelowIt) {
  TempDir scratch;
  const std::string bin = scratch.Mkdir("bin");
  fs::copy_file(ZQ_PROGRAM, bin + "/zipquillon");
  scratch.Write("bin/ZIPQLN.INI", "[MainForm]\r\nForm_Top=40\r\nForm_Left=40\r\nTree_View=1\r\n");
  const std::vector<std::string> names = {"bin/tool", "doc/a.html", "doc/img/x.png", "doc/z.txt", "main.c"};
  std::string unused;
  for (size_t i = 0; i < names.size(); ++i) {
    scratch.Mkdir("src/" + names[i].substr(0, names[i].rfind('/') + 1));
    scratch.Write("src/" + names[i], "x");
    unused += "File#" + std::to_string(i) + "=" + names[i] + "\r\n";
  }
  const std::string project = scratch.Write(
      "app.qln", "[MainForm]\r\nAppname=app\r\nZIPPath=/usr/bin/zip\r\nDestPath=dist/\r\nSourcePath=" + scratch / "src" +
                     "\r\nSubdirectories=1\r\n[Unused Files]\r\n" + unused);

  program_ = Spawn({bin + "/zipquillon", project}, scratch.path());
  const std::string window = WaitWindow("^ Quillon - app$");
  ASSERT_FALSE(window.empty()) << "the project did not open";
  Geometry before = GeometryOf(window);
  for (int i = 0; i < 30 && before.title == 0; ++i, Pause(200)) before = GeometryOf(window);
  ASSERT_GT(before.title, 0) << "the window was not framed";
  const int menu_height = before.height - kMainClientHeight;

  // A double click on the title bar maximises it.
  Sh("xdotool mousemove " + std::to_string(before.x + before.width / 2) + " " +
     std::to_string(before.y - before.title / 2));
  Pause(150);
  Sh("xdotool click --repeat 2 --delay 80 1");
  Geometry after = GeometryOf(window);
  for (int i = 0; i < 50 && after.width < 1000; ++i, Pause(100)) after = GeometryOf(window);
  ASSERT_GE(after.width, 1000) << "not maximised";
  Pause(500);
  if (const char* shots = std::getenv("ZQ_E2E_SHOTS")) Screenshot(std::string(shots) + "/tree-maximised.png");

  // The tree's rows: "bin/ 1", "doc/ 3", "main.c". The right column moved
  // right by two thirds of the width gained.
  client_x_ = after.x;
  client_y_ = after.y + menu_height;
  const int grown = after.width - kDesignWidth;
  Drag(kUnusedX, RowY(kUnusedTop, 1, kUnusedItem), kProgramListX + 2 * (grown / 3), kProgramListY);
  Pause(300);

  // Save: a dialog asks for the name where Save asks (a Save that saves at once needs none).
  Keys(window, "ctrl+s");
  for (int i = 0; i < 20 && !WindowShown("^Save As$"); ++i) Pause(100);
  if (WindowShown("^Save As$")) TypeIntoDialog("^Save As$", project);
  for (int i = 0; i < 50 && Section(ReadFile(project), "Program Files").empty(); ++i) Pause(100);
  const std::string saved = ReadFile(project);
  EXPECT_EQ(Section(saved, "Program Files"),
            (std::vector<std::string>{"File#0=doc/a.html", "File#1=doc/img/x.png", "File#2=doc/z.txt"}));
  EXPECT_EQ(Section(saved, "Unused Files"), (std::vector<std::string>{"File#0=bin/tool", "File#1=main.c"}));
}

}  // namespace
