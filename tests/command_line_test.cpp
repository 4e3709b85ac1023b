// The command line's commands called in the process; tests/cli runs the
// program itself.
#include "commands/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <streambuf>
#include <string>

#include "test_support.h"

namespace zq {
namespace {

using test::TempDir;

// Counts what reaches an unbuffered stream such as the standard error: each
// flush is a system call of its own there.
class FlushCounter : public std::streambuf {
 public:
  int flushes = 0;
  std::string text;

 protected:
  int overflow(int c) override {
    text += static_cast<char>(c);
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    text.append(s, static_cast<size_t>(n));
    return n;
  }
  int sync() override {
    ++flushes;
    return 0;
  }
};

TEST(CheckCommandLine, ManyUnclassifiedNamesGoOutInLargePiecesNotLineByLine) {
  TempDir dir;
  for (int i = 0; i < 3000; ++i) dir.Write("src/unclassified" + std::to_string(i), "");
  const std::string project = dir.Write("app.qln", "[MainForm]\r\nAppname=app\r\nDestPath=dist/\r\nSourcePath=" +
                                                        dir / "src" + "\r\n");
  CommandLineRequest request;
  request.check = true;
  request.project_file = project;
  FlushCounter counter;
  std::ostream err(&counter);
  err.setf(std::ios::unitbuf);  // as std::cerr
  EXPECT_EQ(RunCommandLine(request, err), kExitFailed);
  EXPECT_EQ(std::count(counter.text.begin(), counter.text.end(), '\n'), 3000);
  EXPECT_NE(counter.text.find("zipquillon: unclassified2999: not classified\n"), std::string::npos);
  EXPECT_LT(counter.flushes, 20);
}

}  // namespace
}  // namespace zq
