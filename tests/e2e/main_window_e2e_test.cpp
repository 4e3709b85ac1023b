// The real program in a real X server (Xvfb), driven with real mouse and key
// events (xdotool): Open and Select Dir through their dialogs, drags to a
// category list and to the trash, a drag released over a button, a movement
// under the drag distance, then Make batch File, Save and Exit.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"

namespace {

namespace fs = std::filesystem;
using zq::test::CrLfLines;
using zq::test::ReadFile;
using zq::test::TempDir;

constexpr int kClientHeight = 358;

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Runs a shell command; its standard output, trimmed.
std::string Sh(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int rc = ::pclose(pipe);
  if (status) *status = rc;
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

pid_t Spawn(const std::vector<std::string>& argv, const std::string& cwd, int keep_fd = -1) {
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

// Waits up to `seconds` for the process; its exit status, or -1.
int WaitExit(pid_t pid, int seconds) {
  for (int i = 0; i < seconds * 20; ++i) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    Pause(50);
  }
  return -1;
}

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
    ::setenv("DISPLAY", (":" + display).c_str(), 1);
  }
  void TearDown() override {
    if (program_ > 0 && WaitExit(program_, 0) < 0) {
      ::kill(program_, SIGKILL);
      WaitExit(program_, 5);
    }
    if (xvfb_ > 0) {
      ::kill(xvfb_, SIGTERM);
      if (WaitExit(xvfb_, 5) < 0) ::kill(xvfb_, SIGKILL);
    }
  }

  // The id of a visible window whose name matches `regex`, waiting up to 15 s.
  std::string WaitWindow(const std::string& regex) {
    return Sh("timeout 15 xdotool search --sync --onlyvisible --name '" + regex + "' 2>/dev/null | head -1");
  }
  bool WindowShown(const std::string& regex) {
    return !Sh("xdotool search --onlyvisible --name '" + regex + "' 2>/dev/null").empty();
  }
  void WaitGone(const std::string& regex) {
    for (int i = 0; i < 100 && WindowShown(regex); ++i) Pause(100);
    ASSERT_FALSE(WindowShown(regex)) << regex << " still shown";
  }

  void Geometry(const std::string& window) {
    std::istringstream in(Sh("xdotool getwindowgeometry --shell " + window));
    std::string line;
    int x = 0, y = 0, h = 0;
    while (std::getline(in, line)) {
      if (line.rfind("X=", 0) == 0) x = std::stoi(line.substr(2));
      if (line.rfind("Y=", 0) == 0) y = std::stoi(line.substr(2));
      if (line.rfind("HEIGHT=", 0) == 0) h = std::stoi(line.substr(7));
    }
    // The client area is the window's bottom 358 pixels, under the menu bar.
    client_x_ = x;
    client_y_ = y + h - kClientHeight;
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
    Sh("xdotool windowfocus --sync " + window + " 2>/dev/null");
    Pause(100);
    Sh("xdotool key --delay 120 " + keys);
    Pause(300);
  }
  void TypeIntoDialog(const std::string& title, const std::string& text) {
    const std::string dialog = WaitWindow(title);
    ASSERT_FALSE(dialog.empty()) << "no " << title << " dialog";
    Pause(400);
    Sh("xdotool windowfocus --sync " + dialog + " 2>/dev/null");
    Sh("xdotool type --delay 20 '" + text + "'");
    Pause(200);
    Sh("xdotool key Return");
    WaitGone(title);
  }

  pid_t xvfb_ = -1;
  pid_t program_ = -1;
  int client_x_ = 0;
  int client_y_ = 0;
};

// Centre of row `row` of a list whose top-left in the client area is (x, y).
int RowY(int list_top, int row, int item_height) { return list_top + 1 + item_height * row + item_height / 2; }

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
  Geometry(main_window);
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

  // Output, Make batch File: written into the source directory.
  Keys(main_window, "alt+o m");
  const std::string batch = src + "/e2eZIP.bat";
  for (int i = 0; i < 50 && !fs::exists(batch); ++i) Pause(100);
  ASSERT_TRUE(fs::exists(batch)) << "no batch file";
  const std::vector<std::string> lines = CrLfLines(ReadFile(batch));
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[0], "REM batch file for Halbrook");
  EXPECT_EQ(lines[3], "REM The program Files");
  EXPECT_EQ(lines[4], "zip /dist/e2ep.zip \"sub/x.txt\"");
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[6], "REM The Help Files");
  EXPECT_EQ(lines[7], "zip /dist/e2eh.zip \"alpha.txt\"");
  EXPECT_EQ(lines[9], "REM The Data Files");
  EXPECT_EQ(lines[11], "REM The Source Files");
  EXPECT_EQ(lines[12], "zip /dist/e2es.zip \"delta.hlp\"");
  EXPECT_EQ(lines[14], "REM ----------- end of Batch File ----------");

  // File, Save: the trash and the unused list as they stand.
  const std::string saved = scratch / "proj/saved.qln";
  Keys(main_window, "alt+f s");
  TypeIntoDialog("^Save As$", saved);
  for (int i = 0; i < 50 && !fs::exists(saved); ++i) Pause(100);
  const std::string text = ReadFile(saved);
  EXPECT_NE(text.find("[Trash Files]\r\nFile#0=beta.dat\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("[Unused Files]\r\nFile#0=gamma.exe\r\n"), std::string::npos) << text;

  // File, Exit: the settings are written and the program ends.
  Keys(main_window, "alt+f x");
  EXPECT_EQ(WaitExit(program_, 10), 0);
  program_ = -1;
  const std::string settings = ReadFile(bin + "/ZIPQLN.INI");
  EXPECT_NE(settings.find("Form_Left=30\r\n"), std::string::npos) << settings;
  EXPECT_NE(settings.find("Form_Top=40\r\n"), std::string::npos) << settings;
}

}  // namespace
