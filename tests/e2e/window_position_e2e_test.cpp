// The main window under a real window manager (openbox), which frames it
// with a title bar: the frame's top-left corner that a close stores is where
// the next start puts the frame, so start and close cycles never move the
// window; a stored position that would put any part of the frame off the
// screen brings the window wholly back onto it.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "e2e_support.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using namespace zq::e2e;
using zq::test::ReadFile;
using zq::test::TempDir;

class WindowManagerE2E : public FramedE2E {
 protected:
  void SetUp() override {
    FramedE2E::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    bin_ = scratch_.Mkdir("bin");
    fs::copy_file(ZQ_PROGRAM, bin_ + "/zipquillon");
    start_ = scratch_.Mkdir("start");
  }

  struct Frame {
    int left = 0, top = 0, width = 0, height = 0;
  };

  // Starts the program with these settings beside it (a portable copy) and
  // gives the frame's top-left corner once the window is shown.
  Frame Start(const std::string& settings) {
    scratch_.Write("bin/ZIPQLN.INI", settings);
    program_ = Spawn({bin_ + "/zipquillon"}, start_);
    window_ = WaitWindow("^ Quillon$");
    EXPECT_FALSE(window_.empty()) << "the window did not open";
    if (window_.empty()) return {};
    // Framed, and placed for good: the corner stops changing.
    Frame frame = FrameOf(window_), last{-99999, -99999};
    for (int i = 0; i < 30 && (frame.left != last.left || frame.top != last.top); ++i) {
      Pause(200);
      last = frame;
      frame = FrameOf(window_);
    }
    return frame;
  }

  // Closes through File, Exit; the settings file as the close left it.
  std::string Close() {
    Keys(window_, "alt+f x");
    EXPECT_EQ(WaitExit(program_, 10), 0);
    program_ = -1;
    return ReadFile(bin_ + "/ZIPQLN.INI");
  }

  // The client area's corner on the screen less the frame's extents, which
  // the manager sets once it has framed the window. (xdotool's position
  // counts the extents twice under a manager that reparents.)
  Frame FrameOf(const std::string& window) {
    const std::string info = Sh("xwininfo -id " + window + " 2>/dev/null");
    auto number = [&info](const char* label) {
      std::smatch m;
      return std::regex_search(info, m, std::regex(std::string(label) + R"(:\s+(-?\d+))")) ? std::stoi(m[1]) : 0;
    };
    std::smatch m;
    const std::string extents = Sh("xprop -id " + window + " _NET_FRAME_EXTENTS 2>/dev/null");
    if (!std::regex_search(extents, m, std::regex(R"(= (\d+), (\d+), (\d+), (\d+))"))) return {-99999, -99999};
    const int left = std::stoi(m[1]), right = std::stoi(m[2]), top = std::stoi(m[3]), bottom = std::stoi(m[4]);
    title_ = top;
    return {number("Absolute upper-left X") - left, number("Absolute upper-left Y") - top,
            number("Width") + left + right, number("Height") + top + bottom};
  }

  static std::string Settings(int top, int left) {
    return "[MainForm]\r\nForm_Top=" + std::to_string(top) + "\r\nForm_Left=" + std::to_string(left) + "\r\n";
  }

  TempDir scratch_;
  std::string bin_, start_, window_;
  int title_ = 0;
};

TEST_F(WindowManagerE2E, StartAndCloseCyclesKeepTheFrameWhereItWas) {
  std::string settings = Settings(100, 120);
  for (int cycle = 0; cycle < 5; ++cycle) {
    SCOPED_TRACE("cycle " + std::to_string(cycle));
    const Frame frame = Start(settings);
    if (window_.empty()) return;
    EXPECT_GT(title_, 0) << "the window was not framed";
    EXPECT_EQ(frame.left, 120);
    EXPECT_EQ(frame.top, 100);
    if (cycle == 0) {
      // File, New reads the settings again, the window framed by now: it stays.
      Keys(window_, "alt+f n");
      Pause(500);
      const Frame again = FrameOf(window_);
      EXPECT_EQ(again.left, 120);
      EXPECT_EQ(again.top, 100);
    }
    settings = Close();
    EXPECT_EQ(settings, Settings(100, 120));
  }
}

TEST_F(WindowManagerE2E, AFramePartlyOffTheScreenIsBroughtWhollyOnIt) {
  // The screen is 1024 x 768 and the manager keeps no panel: all of it is available.
  struct Case {
    const char* what;
    int top, left;
    int expected_top, expected_left;  // -1: the bottom edge on the screen's
  } cases[] = {
      {"partly off the left side", 50, -8, 50, 0},
      {"partly off the right side", 100, 900, 100, -2},
      {"above the top", -60, 200, 0, 200},
      {"far off the left", 40, -500, 40, 0},
      {"below the bottom", 760, 30, -1, 30},
      {"off every side", -3000, 5000, 0, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Frame frame = Start(Settings(c.top, c.left));
    if (window_.empty()) return;
    EXPECT_EQ(frame.top, c.expected_top == -1 ? 768 - frame.height : c.expected_top);
    EXPECT_EQ(frame.left, c.expected_left == -2 ? 1024 - frame.width : c.expected_left);
    // And the close stores where it now stands.
    EXPECT_EQ(Close(), Settings(frame.top, frame.left));
  }
}

}  // namespace
