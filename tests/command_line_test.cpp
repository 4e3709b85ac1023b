// The command line's commands called in the process; tests/cli runs the
// program itself.
#include "commands/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "files/project_file.h"
#include "mock/list_observer.h"
#include "platform/error.h"
#include "platform/fs.h"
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

// --check reads the directory beside the project: the unused list keeps its
// names, its selection and its count of names left out, announces nothing,
// and the current directory stays; a listing that fails empties nothing.
TEST(CheckProjectTest, LeavesTheProjectAndTheCurrentDirectoryAsTheyWere) {
  TempDir dir;
  dir.Write("src/app.exe");
  dir.Write("src/new.txt");
  dir.Write("src/line\nbreak.txt");  // left out of every listing, and counted
  Project project;
  project.ProjectFile = dir.Write("app.qln", "[MainForm]\r\nAppname=app\r\nSourcePath=" + dir / "src" +
                                                 "\r\n[Program Files]\r\nFile#0=app.exe\r\n[Unused Files]\r\n"
                                                 "File#0=gone.txt\r\nFile#1=kept.txt\r\n");
  LoadProject(project);
  project.Unused.Select(1);
  ChangeDir(dir.path());
  const std::vector<std::string> unused = project.Unused.Items();
  const int line_breaks = project.Unused.LineBreakNames();
  const unsigned changes = project.Unused.Changes();
  test::RecordingListObserver observer(project.Unused);
  project.Unused.SetObserver(&observer);
  int listings = 0, linked = 0;
  project.Unused.SetListedListener([&] { ++listings; });
  project.Unused.SetLinkedTextListener([&](const std::string&) { ++linked; });

  const CheckFindings findings = CheckProject(project);
  EXPECT_EQ(findings.unclassified, std::vector<std::string>{"new.txt"});
  EXPECT_EQ(project.Unused.Items(), unused);
  EXPECT_EQ(project.Unused.Selected(), 1);
  EXPECT_EQ(project.Unused.LineBreakNames(), line_breaks);
  EXPECT_EQ(project.Unused.Changes(), changes);
  EXPECT_EQ(project.Unused.Directory(), dir / "src");
  EXPECT_EQ(CurrentDir(), dir.path());
  EXPECT_TRUE(observer.events.empty());
  EXPECT_EQ(listings, 0);
  EXPECT_EQ(linked, 0);

  std::filesystem::remove_all(dir / "src");
  EXPECT_THAT([&] { CheckProject(project); }, ::testing::Throws<IoError>());
  EXPECT_EQ(project.Unused.Items(), unused);
  EXPECT_EQ(project.Unused.Selected(), 1);
  project.Unused.SetObserver(nullptr);
}

// A rule counts as matching a file even where a rule before it takes that
// file: only a rule that matches nothing at all is worth a warning.
TEST(CheckProjectTest, OnlyARuleThatMatchesNoFileIsIdle) {
  TempDir dir;
  dir.Write("src/a.txt");
  dir.Write("src/doc/b.txt");
  Project project;
  project.ProjectFile = dir.Write("app.qln", "[MainForm]\r\nSourcePath=" + dir / "src" + "\r\nSubdirectories=1\r\n"
                                             "[Rules]\r\nRule#0=H *.txt\r\nRule#1=D doc/\r\nRule#2=P bin/\r\n"
                                             "Rule#3=S doc/*.c\r\n");
  LoadProject(project);
  EXPECT_EQ(CheckProject(project).idle_rules, (std::vector<size_t>{2, 3}));
  EXPECT_FALSE(CheckProject(project).Clean());  // the files are unclassified all the same
}

TEST(ListCommandLine, ALineEachWithTheRuleThatMatchesAndControlCharactersSpelledOut) {
  Project project;
  project.SetSubdirectories(true);
  project.Categories[kSource].Assign({"src/a\tb.c", "z.txt"});
  project.Categories[kProgram].Assign({"bin/x"});
  project.TrashList.Assign({"old.o", "a.o"});
  std::ostringstream out;
  ListProject(project, out);
  EXPECT_EQ(out.str(), "P\tbin/x\nS\tsrc/a\\x09b.c\nS\tz.txt\nT\told.o\nT\ta.o\n");
  project.SetRules(RuleSet({ParseRule("U *.txt"), ParseRule("S src/"), ParseRule("T *.o")}));
  out.str("");
  ListProject(project, out);
  EXPECT_EQ(out.str(), "P\tbin/x\nS\tsrc/a\\x09b.c\tS src/\nS\tz.txt\tU *.txt\nT\told.o\tT *.o\nT\ta.o\tT *.o\n");
}

}  // namespace
}  // namespace zq
