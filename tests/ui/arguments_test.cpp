// The command line as the main routine reads it, and a project named there
// opened in the window.
#include "ui/arguments.h"

#include <gtest/gtest.h>

#include "test_support.h"
#include "ui/main_window.h"
#include "mock/ui_services.h"
#include "ui/services.h"

namespace zq::ui {
namespace {

using zq::test::TempDir;

// Puts a program name first, as in an application's argument list, so a case lists only what
// follows it.
QStringList Args(std::initializer_list<const char*> args) {
  QStringList list{QStringLiteral("zipquillon")};
  for (const char* a : args) list << ToQt(a);
  return list;
}

// The rows also fix which option wins: --help beats --check and a file, while an unknown option
// beats --version. A single dash starts a cluster of short options, so "-update" is reported as
// six unknown letters.
TEST(ArgumentsTest, ModeRequestAndErrors) {
  struct Case {
    std::initializer_list<const char*> args;
    Arguments::Mode mode;
    std::string file;
    std::string flags;  // u c b s p v for the options set
    std::string error;
  } cases[] = {
      {{}, Arguments::kWindow, "", "", ""},
      {{"app.qln"}, Arguments::kWindow, "app.qln", "", ""},
      {{"--pack", "--update", "a.qln"}, Arguments::kCommands, "a.qln", "up", ""},
      {{"a.qln", "--check", "--verbose", "--script", "--batch"}, Arguments::kCommands, "a.qln", "cbsv", ""},
      {{"--update", "-v", "--", "--odd.qln"}, Arguments::kCommands, "--odd.qln", "uv", ""},
      {{"--check", "a.qln", "--help"}, Arguments::kHelp, "", "", ""},
      {{"-h"}, Arguments::kHelp, "", "", ""},
      {{"--version", "--bogus"}, Arguments::kUsageError, "", "", "Unknown option 'bogus'."},
      {{"--version"}, Arguments::kVersion, "", "", ""},
      {{"--check"}, Arguments::kUsageError, "", "c", "No project file given"},
      {{"a.qln", "b.qln"}, Arguments::kUsageError, "", "", "More than one project file: a.qln, b.qln"},
      {{"-v", "a.qln"}, Arguments::kUsageError, "", "", "--verbose goes with a command option"},
      {{"-update", "a.qln"}, Arguments::kUsageError, "", "", "Unknown options: u, p, d, a, t, e."},
  };
  for (const auto& c : cases) {
    const QStringList args = Args(c.args);
    SCOPED_TRACE(args.join(QStringLiteral(" ")).toStdString());
    const Arguments a = ParseArguments(args);
    EXPECT_EQ(a.mode, c.mode);
    EXPECT_EQ(a.error, c.error);
    // For a usage error only the mode and the message count; the file and flags columns of such
    // rows are not compared.
    if (a.mode == Arguments::kUsageError) continue;
    const CommandLineRequest& r = a.request;
    EXPECT_EQ(r.project_file, c.file);
    // Letters are added in the fixed order u c b s p v, not in command line order: "--pack
    // --update" must be written "up" in the table.
    std::string flags;
    if (r.update) flags += 'u';
    if (r.check) flags += 'c';
    if (r.batch) flags += 'b';
    if (r.script) flags += 's';
    if (r.pack) flags += 'p';
    if (r.verbose) flags += 'v';
    EXPECT_EQ(flags, c.flags);
  }
}

// A lone E9 byte is not valid UTF-8, so a plain UTF-8 conversion on the way through QString would
// lose it.
TEST(ArgumentsTest, ProjectFileNamesKeepTheirBytes) {
  const Arguments a = ParseArguments(Args({"--check", "caf\xE9.qln"}));
  EXPECT_EQ(a.request.project_file, "caf\xE9.qln");
}

TEST(OpenProjectAtStartTest, LoadsAsFileOpenWouldAndShowsFailures) {
  TempDir dir;
  dir.Write("src/app.exe");
  dir.Write("src/notes.txt");
  // The / of TempDir binds tighter than +, so the full path of src is formed first and then joined
  // into the text.
  const std::string project = dir.Write("app.qln", "[MainForm]\r\nAppname=app\r\nSourcePath=" + dir / "src" +
                                                       "\r\n[Program Files]\r\nFile#0=app.exe\r\n");
  // Its SourcePath names a directory that is never created, which makes the load fail.
  dir.Write("broken.qln", "[MainForm]\r\nAppname=broken\r\nSourcePath=" + dir / "missing" + "\r\n");
  mock::ErrorBox errors;
  // The services are shared by the whole process, and `errors` is local to this test. The copy is
  // put back at the end so that later tests do not reach a dead box.
  const Services saved = services();
  services().error_box = &errors;
  {
    // The inner block destroys the window while the error box is still installed.
    MainWindow form;
    OpenProjectAtStart(form, project);
    EXPECT_EQ(form.project().ProjectFile, project);
    EXPECT_EQ(form.project().Caption(), " Quillon - app");
    EXPECT_EQ(form.project().StatusText(), project);
    // notes.txt lies in the source directory too, but the project does not list it as a program
    // file.
    EXPECT_EQ(form.project().Categories[kProgram].Items(), std::vector<std::string>{"app.exe"});
    EXPECT_TRUE(errors.shown.empty());

    // The box was empty until here, so the comparison also proves that exactly one error is shown.
    OpenProjectAtStart(form, dir / "broken.qln");
    EXPECT_EQ(errors.shown, std::vector<std::string>{"File not found."});
  }
  services() = saved;
}

}  // namespace
}  // namespace zq::ui
