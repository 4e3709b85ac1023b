#pragma once
// What the end-to-end tests share: their own X server (Xvfb), with or
// without a window manager (openbox), the program started from a copy, and
// real mouse and key events through xdotool. Every wait is bounded; windows
// are found by their captions.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"

namespace zq::e2e {

// Height of the main window's client area: the window's bottom pixels, under the menu bar.
constexpr int kMainClientHeight = 358;

inline void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Runs a shell command; its standard output, trimmed.
inline std::string Sh(const std::string& command, int* status = nullptr) {
  std::string out = zq::test::ShellOutput(command, status);
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

inline pid_t Spawn(const std::vector<std::string>& argv, const std::string& cwd, int keep_fd = -1) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) ::_exit(127);
    for (int fd = 3; fd < 256; ++fd)
      if (fd != keep_fd) ::close(fd);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
  }
  return pid;
}

using zq::test::WaitExit;

// The lines of one section of a project file's text, without its header.
inline std::vector<std::string> Section(const std::string& file, const std::string& name) {
  std::vector<std::string> out;
  bool in = false;
  for (const auto& line : zq::test::CrLfLines(file)) {
    if (!line.empty() && line[0] == '[') {
      in = line == "[" + name + "]";
      continue;
    }
    if (in) out.push_back(line);
  }
  return out;
}

// Centre of row `row` of a list whose top edge in its window is `list_top`.
inline int RowY(int list_top, int row, int item_height) { return list_top + 1 + item_height * row + item_height / 2; }

class E2E : public ::testing::Test {
 protected:
  void SetUp() override {
    // Our own X server on a display it picks itself, so parallel runs never clash.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    xvfb_ = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, "",
                  fds[1]);
    ::close(fds[1]);
    std::string display;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') display += c;
    ::close(fds[0]);
    ASSERT_FALSE(display.empty()) << "Xvfb did not start";
    display_ = ":" + display;
    ::setenv("DISPLAY", display_.c_str(), 1);
  }
  void TearDown() override {
    // A failed step leaves the screen as it stood, for a look afterwards.
    if (HasFailure() && std::getenv("ZQ_E2E_SHOTS")) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      Screenshot(std::string(std::getenv("ZQ_E2E_SHOTS")) + "/" + info->name() + ".png");
    }
    if (program_ > 0 && WaitExit(program_, 0) < 0) {
      ::kill(program_, SIGKILL);
      WaitExit(program_, 5);
    }
    if (xvfb_ > 0) {
      ::kill(xvfb_, SIGTERM);
      if (WaitExit(xvfb_, 5) < 0) ::kill(xvfb_, SIGKILL);
    }
  }

  void Screenshot(const std::string& png) { Sh("import -window root -display " + display_ + " '" + png + "' 2>/dev/null"); }

  // The id of a visible window whose name matches `regex`, waiting up to 15 s.
  // Polled: one search can fail outright when a window goes away while
  // xdotool looks at it (a closing dialog), which is no answer at all.
  std::string WaitWindow(const std::string& regex) {
    for (int i = 0; i < 150; ++i) {
      const std::string id = Sh("xdotool search --onlyvisible --name '" + regex + "' 2>/dev/null | head -1");
      if (!id.empty()) return id;
      Pause(100);
    }
    return {};
  }
  bool WindowShown(const std::string& regex) {
    return !Sh("xdotool search --onlyvisible --name '" + regex + "' 2>/dev/null").empty();
  }
  void WaitGone(const std::string& regex) {
    for (int i = 0; i < 100 && WindowShown(regex); ++i) Pause(100);
    ASSERT_FALSE(WindowShown(regex)) << regex << " still shown";
  }
  std::string WindowName(const std::string& window) { return Sh("xdotool getwindowname " + window + " 2>/dev/null"); }

  // Makes later positions relative to this window's client area, which is its
  // bottom `client_height` pixels (the whole window when 0). There is no
  // window manager, so a window has no frame.
  void Origin(const std::string& window, int client_height = 0) {
    std::istringstream in(Sh("xdotool getwindowgeometry --shell " + window));
    std::string line;
    int x = 0, y = 0, h = 0;
    while (std::getline(in, line)) {
      if (line.rfind("X=", 0) == 0) x = std::stoi(line.substr(2));
      if (line.rfind("Y=", 0) == 0) y = std::stoi(line.substr(2));
      if (line.rfind("HEIGHT=", 0) == 0) h = std::stoi(line.substr(7));
    }
    client_x_ = x;
    client_y_ = client_height > 0 ? y + h - client_height : y;
  }

  void Move(int x, int y) { Sh("xdotool mousemove " + std::to_string(client_x_ + x) + " " + std::to_string(client_y_ + y)); }
  void Click(int x, int y) {
    Move(x, y);
    Pause(100);
    Sh("xdotool click 1");
    Pause(300);
  }
  // Presses at `from`, moves in small steps to `to`, releases there.
  void Drag(int fx, int fy, int tx, int ty) {
    Move(fx, fy);
    Pause(150);
    Sh("xdotool mousedown 1");
    Pause(150);
    const int steps = 12;
    for (int i = 1; i <= steps; ++i) {
      Move(fx + (tx - fx) * i / steps, fy + (ty - fy) * i / steps);
      Pause(40);
    }
    Pause(200);
    Sh("xdotool mouseup 1");
    Pause(400);
  }
  void Keys(const std::string& window, const std::string& keys) {
    Sh("timeout 5 xdotool windowfocus --sync " + window + " 2>/dev/null");
    Pause(100);
    Sh("xdotool key --delay 120 " + keys);
    Pause(300);
  }
  // Types into whatever has the keyboard focus; `text` holds no single quote.
  void Type(const std::string& text) {
    Sh("xdotool type --delay 20 '" + text + "'");
    Pause(200);
  }
  // Clicks into a text box, selects all it holds and types `text` over it.
  void Retype(int x, int y, const std::string& text) {
    Click(x, y);
    Sh("xdotool key ctrl+a");
    Pause(100);
    Type(text);
  }
  // A file dialog (Qt's own): its file name box has the focus; the full path, Enter.
  void TypeIntoDialog(const std::string& title, const std::string& text) {
    const std::string dialog = WaitWindow(title);
    ASSERT_FALSE(dialog.empty()) << "no " << title << " dialog";
    Pause(400);
    Sh("timeout 5 xdotool windowfocus --sync " + dialog + " 2>/dev/null");
    Type(text);
    Sh("xdotool key Return");
    WaitGone(title);
  }

  std::string display_;
  pid_t xvfb_ = -1;
  pid_t program_ = -1;
  int client_x_ = 0;
  int client_y_ = 0;
};

// The same under a real window manager, openbox, which frames the windows.
class FramedE2E : public E2E {
 protected:
  void SetUp() override {
    if (Sh("command -v openbox").empty()) GTEST_SKIP() << "openbox is missing (scripts/deps.sh)";
    E2E::SetUp();
    if (HasFatalFailure()) return;
    window_manager_ = Spawn({"openbox", "--sm-disable"}, "");
    // Running once it names itself on the root window.
    for (int i = 0; i < 100; ++i) {
      if (Sh("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") != std::string::npos) return;
      Pause(100);
    }
    FAIL() << "openbox did not start";
  }
  void TearDown() override {
    E2E::TearDown();  // the program and the X server first: the window manager ends with its display
    if (window_manager_ > 0) {
      ::kill(window_manager_, SIGTERM);
      if (WaitExit(window_manager_, 5) < 0) {
        ::kill(window_manager_, SIGKILL);
        WaitExit(window_manager_, 5);
      }
    }
  }

  pid_t window_manager_ = -1;
};

}  // namespace zq::e2e
