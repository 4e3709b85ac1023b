// The command line as the main routine reads it.
#include "ui/command_line_parser.h"

#include <gtest/gtest.h>

#include "ui/byte_text.h"

namespace zq::ui {
namespace {

// Puts a program name first, as in a real argument list, so that a test lists only what follows
// it. ToQt carries over bytes that are not UTF-8 too, which the file name test at the end relies
// on.
QStringList Args(std::initializer_list<const char*> args) {
  QStringList list{QStringLiteral("zipquillon")};
  for (const char* a : args) list << ToQt(a);
  return list;
}

TEST(CommandLineParserTest, ModeRequestAndErrors) {
  // The braces of each row fill `args` directly, which keeps the array behind the initializer_list
  // alive as long as `cases`. With a constructor that took the list, the array would be gone
  // before the loop reads it.
  struct Case {
    std::initializer_list<const char*> args;
    ParsedCommandLine::Mode mode;
    std::string file;
    // Written in the order in which the loop below appends the letters, not the order typed:
    // "--check --verbose --script --batch" is "cbsv".
    std::string flags;  // u c l b s p v for the options set
    std::string error;
    // Rows that leave this out expect 0, the same as an explicit "--jobs 0".
    int jobs = 0;
  } cases[] = {
      {{}, ParsedCommandLine::kWindow, "", "", ""},
      {{"app.qln"}, ParsedCommandLine::kWindow, "app.qln", "", ""},
      {{"--pack", "--update", "a.qln"}, ParsedCommandLine::kCommands, "a.qln", "up", ""},
      {{"a.qln", "--check", "--verbose", "--script", "--batch"}, ParsedCommandLine::kCommands, "a.qln", "cbsv", ""},
      {{"--update", "-v", "--", "--odd.qln"}, ParsedCommandLine::kCommands, "--odd.qln", "uv", ""},
      {{"--list", "a.qln"}, ParsedCommandLine::kCommands, "a.qln", "l", ""},
      {{"--list", "--update", "--check", "a.qln"}, ParsedCommandLine::kCommands, "a.qln", "ucl", ""},
      {{"--check", "a.qln", "--help"}, ParsedCommandLine::kHelp, "", "", ""},
      {{"-h"}, ParsedCommandLine::kHelp, "", "", ""},
      {{"--version", "--bogus"}, ParsedCommandLine::kUsageError, "", "", "Unknown option 'bogus'."},
      {{"--version"}, ParsedCommandLine::kVersion, "", "", ""},
      {{"--check"}, ParsedCommandLine::kUsageError, "", "c", "No project file given"},
      {{"a.qln", "b.qln"}, ParsedCommandLine::kUsageError, "", "", "More than one project file: a.qln, b.qln"},
      {{"-v", "a.qln"}, ParsedCommandLine::kUsageError, "", "", "--verbose goes with a command option"},
      {{"-update", "a.qln"}, ParsedCommandLine::kUsageError, "", "", "Unknown options: u, p, d, a, t, e."},
      {{"--pack", "--jobs", "4", "a.qln"}, ParsedCommandLine::kCommands, "a.qln", "p", "", 4},
      {{"--jobs=1024", "--update", "a.qln"}, ParsedCommandLine::kCommands, "a.qln", "u", "", 1024},
      {{"--jobs", "0", "--pack", "a.qln"}, ParsedCommandLine::kCommands, "a.qln", "p", "", 0},
      {{"--jobs", "2", "a.qln"}, ParsedCommandLine::kUsageError, "", "", "--jobs goes with a command option"},
      {{"--pack", "a.qln", "--jobs"}, ParsedCommandLine::kUsageError, "", "", "Missing value after '--jobs'."},
  };
  for (const auto& c : cases) {
    const QStringList args = Args(c.args);
    SCOPED_TRACE(args.join(QStringLiteral(" ")).toStdString());
    const ParsedCommandLine a = ParseCommandLine(args);
    EXPECT_EQ(a.mode, c.mode);
    EXPECT_EQ(a.error, c.error);
    // After a usage error only the mode and the message count; the row's file, flags and jobs are
    // not compared.
    if (a.mode == ParsedCommandLine::kUsageError) continue;
    const CommandLineRequest& r = a.request;
    EXPECT_EQ(r.project_file, c.file);
    std::string flags;
    if (r.update) flags += 'u';
    if (r.check) flags += 'c';
    if (r.list) flags += 'l';
    if (r.batch) flags += 'b';
    if (r.script) flags += 's';
    if (r.pack) flags += 'p';
    if (r.verbose) flags += 'v';
    EXPECT_EQ(flags, c.flags);
    EXPECT_EQ(r.jobs, c.jobs);
  }
  // A number of threads, written plainly.
  for (const char* bad : {"x", "-1", "1025", "+3", " 3", "3 ", "2.5", "0x10", ""}) {
    // The value is an argument of its own, so "-1" and "" stand where the number belongs. 1025 is
    // one above the 1024 that a row above accepts.
    const ParsedCommandLine a = ParseCommandLine(Args({"--pack", "--jobs", bad, "a.qln"}));
    EXPECT_EQ(a.mode, ParsedCommandLine::kUsageError) << bad;
    EXPECT_EQ(a.error, "--jobs takes a number of threads from 0 (every core) to 1024, not \"" + std::string(bad) + "\"") << bad;
  }
}

TEST(CommandLineParserTest, ProjectFileNamesKeepTheirBytes) {
  // A lone E9 byte is not valid UTF-8, so a plain UTF-8 conversion would lose it. The escape ends
  // at the dot, which is no hex digit.
  const ParsedCommandLine a = ParseCommandLine(Args({"--check", "caf\xE9.qln"}));
  EXPECT_EQ(a.request.project_file, "caf\xE9.qln");
}

}  // namespace
}  // namespace zq::ui
