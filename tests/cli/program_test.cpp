// The real program run as a process, as a build script runs it: no display
// (DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM are removed from every run),
// its own settings file beside a copy of the executable, and a small source
// tree per test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/project.h"
#include "files/project_file.h"
#include "output/batch_file.h"
#include "output/shell_script.h"
#include "platform/clock.h"
#include "platform/fs.h"
#include "platform/names.h"
#include "test_support.h"

extern char** environ;

namespace zq {
namespace {

namespace fs = std::filesystem;
using test::CrLfLines;
using test::DirectoryEntries;
using test::ReadFile;
using test::TempDir;

struct Result {
  int status = -1;
  std::string out;
  std::string err;
};

class CommandLineTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    home_ = new TempDir;
    // A copy in a writable directory keeps its settings file beside it: a
    // file that the commands must leave alone.
    program_ = home_->Mkdir("bin") + "/zipquillon";
    fs::copy_file(ZQ_PROGRAM, program_);
    settings_ = home_->Write("bin/ZIPQLN.INI", kSettings);
    config_ = home_->Mkdir("config");
  }
  static void TearDownTestSuite() {
    EXPECT_EQ(ReadFile(settings_), kSettings);
    EXPECT_TRUE(DirectoryEntries(config_).empty());
    delete home_;
  }

  // Runs the program in the test's directory with `args`.
  // `front` runs instead of the program, with `front_flag` first, when given.
  Result Run(const std::vector<std::string>& args, const std::string& front = "", const std::string& front_flag = "") {
    const pid_t pid = Start(args, front, front_flag);
    Result result;
    result.status = test::WaitExit(pid, 30);
    if (result.status == -1) {
      ::kill(pid, SIGKILL);
      int status = 0;
      ::waitpid(pid, &status, 0);
      ADD_FAILURE() << "the program did not end";
    }
    result.out = ReadFile(home_->path() + "/stdout");
    result.err = ReadFile(home_->path() + "/stderr");
    return result;
  }

  // The same, without waiting for it to end: the child's process id.
  pid_t Start(const std::vector<std::string>& args, const std::string& front = "", const std::string& front_flag = "") {
    const std::string out_file = home_->path() + "/stdout", err_file = home_->path() + "/stderr";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string var = *e;
      const std::string name = var.substr(0, var.find('='));
      if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "QT_QPA_PLATFORM" && name != "XDG_CONFIG_HOME")
        env.push_back(var);
    }
    env.push_back("XDG_CONFIG_HOME=" + config_);
    std::string front_path = front.empty() ? program_ : "/usr/bin/" + front;
    std::vector<char*> argv{front_path.data()}, envp;
    std::vector<std::string> owned = args;
    if (!front_flag.empty()) owned.insert(owned.begin(), front_flag);
    for (auto& a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
      const int out = ::open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (out < 0 || err < 0 || ::chdir(dir.path().c_str()) != 0) ::_exit(126);
      ::dup2(out, 1);
      ::dup2(err, 2);
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
    return pid;
  }

  // app.qln beside src/, which holds app.exe, readme.txt and notes.txt;
  // `lists` is what follows [MainForm]. A `dest` that begins with "<src>"
  // starts at the source directory, written as an absolute path.
  std::string MakeProject(const std::string& lists, const std::string& appname = "app",
                          std::string dest = "<src>/dist/") {
    dir.Write("src/app.exe", "program");
    dir.Write("src/readme.txt", "read me");
    dir.Write("src/notes.txt", "notes");
    if (dest.rfind("<src>", 0) == 0) dest.replace(0, 5, dir / "src");
    return dir.Write("app.qln", "[MainForm]\r\nAppname=" + appname +
                                     "\r\nZIPPath=/usr/bin/zip\r\nDestPath=" + dest + "\r\nSourcePath=" + dir / "src" +
                                     "\r\n" + lists);
  }

  // Every file under the test's directory with its bytes.
  std::vector<std::pair<std::string, std::string>> Snapshot() const {
    std::vector<std::pair<std::string, std::string>> files;
    for (auto& e : fs::recursive_directory_iterator(dir.path()))
      if (e.is_regular_file()) files.emplace_back(e.path().string(), ReadFile(e.path().string()));
    std::sort(files.begin(), files.end());
    return files;
  }

  static constexpr const char* kSettings =
      "[MainForm]\r\nForm_Top=10\r\nForm_Left=20\r\nZIPPath=/settings/zip\r\nDestPath=/settings/\r\n"
      "SourcePath=/nonexistent\r\n";
  static inline TempDir* home_ = nullptr;
  static inline std::string program_, settings_, config_;
  TempDir dir;
};

const std::string kClassified =
    "[Program Files]\r\nFile#0=app.exe\r\n[Help Files]\r\nFile#0=readme.txt\r\n[Unused Files]\r\nFile#0=notes.txt\r\n";
const std::string kAllClassified =
    "[Program Files]\r\nFile#0=app.exe\r\n[Help Files]\r\nFile#0=readme.txt\r\n[Trash Files]\r\nFile#0=notes.txt\r\n";

TEST_F(CommandLineTest, HelpAndVersionGoToStandardOutput) {
  const Result help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: zipquillon [OPTION]... [PROJECT.qln]\n", 0), 0u) << help.out;
  for (const char* option : {"--update", "--check", "--batch", "--script", "--pack", "--force", "--verify", "--verbose", "--version"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  EXPECT_EQ(help.err, "");

  const Result version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "zipquillon " ZQ_VERSION "\n");
}

TEST_F(CommandLineTest, BadUsageExitsWithTwoAndWritesNothing) {
  MakeProject(kClassified);
  dir.Write("other.qln", "[MainForm]\r\n");
  dir.Write("locked.qln", "[MainForm]\r\n");
  dir.Write("bad-template.qln", ReadFile(dir / "app.qln") + "[Archives]\r\nArchiveName={app}.zip\r\n");
  ::chmod((dir / "locked.qln").c_str(), 0);
  ASSERT_EQ(::mkfifo((dir / "pipe.qln").c_str(), 0600), 0);
  const bool root = ::geteuid() == 0;
  const auto before = Snapshot();
  struct Case {
    std::vector<std::string> args;
    std::string first_line;
  } cases[] = {
      {{"--frobnicate", "app.qln"}, "zipquillon: Unknown option 'frobnicate'."},
      {{"--check"}, "zipquillon: No project file given."},
      {{"--batch", "app.qln", "other.qln"}, "zipquillon: More than one project file: app.qln, other.qln."},
      {{"--verbose", "app.qln"}, "zipquillon: --verbose goes with a command option."},
      {{"--force", "--update", "app.qln"}, "zipquillon: --force goes with --pack."},
      {{"--pack", "bad-template.qln"},
       "zipquillon: ArchiveName: \"{app}.zip\" makes the same name \"app.zip\" for \"P\" Files and \"H\" Files."},
      {{"--check", "missing.qln"}, "zipquillon: Cannot open project file missing.qln: File not found."},
      {{"--update", "src"}, "zipquillon: Cannot open project file src: Is a directory."},
      {{"--check", "pipe.qln"}, "zipquillon: Cannot open project file pipe.qln: Not a regular file."},
      {{"--batch", "locked.qln"}, root ? "" : "zipquillon: Cannot open project file locked.qln: File access denied."},
  };
  for (const auto& c : cases) {
    if (c.first_line.empty()) continue;  // root reads any file
    const Result r = Run(c.args);
    EXPECT_EQ(r.status, 2) << c.first_line;
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.first_line);
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(Snapshot(), before);
}

// A file with no [MainForm] section is no project: taken for one, it would
// be rewritten as a project and "/" listed, reported into and packed as its
// source directory. Every option refuses it before anything is opened.
TEST_F(CommandLineTest, AFileThatIsNotAProjectExitsWithTwoAndTouchesNothing) {
  const bool report_in_root = fs::exists("/qlnupdate.txt");
  struct Case {
    const char* name;
    std::string bytes;
  } files[] = {
      {"Makefile", "all:\n\tcc -o app app.c\n"},
      {"empty.qln", ""},
      {"lists.qln", "[Program Files]\r\nFile#0=app.exe\r\n"},
      {"inline.qln", "x=[MainForm]\r\nAppname=app\r\n"},   // not a section line
      {"comment.qln", "; [MainForm]\r\nAppname=app\r\n"},
  };
  for (const auto& f : files) dir.Write(f.name, f.bytes);
  const auto before = Snapshot();
  for (const auto& f : files) {
    for (const char* option : {"--update", "--check", "--batch", "--script", "--pack"}) {
      SCOPED_TRACE(std::string(f.name) + " " + option);
      const Result r = Run({"-v", option, f.name});
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.err, "zipquillon: " + std::string(f.name) +
                           ": not a ZIP Quillon project file (no [MainForm] section)\n");
    }
  }
  EXPECT_EQ(Snapshot(), before);
  if (!report_in_root && fs::exists("/qlnupdate.txt")) {
    fs::remove("/qlnupdate.txt");
    ADD_FAILURE() << "a report was written into /";
  }

  // A [MainForm] section makes a project, however few keys it holds and
  // wherever it stands; so does one after a byte order mark.
  MakeProject(kAllClassified);
  for (const std::string& bytes : {"[Other]\r\nk=v\r\n" + ReadFile(dir / "app.qln"),
                                   "\xEF\xBB\xBF" + ReadFile(dir / "app.qln")}) {
    dir.Write("app.qln", bytes);
    const Result r = Run({"--check", "app.qln"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
  }
}

// An editor's byte order mark does not hide the first section: the update
// keeps every classified name, and the saved project keeps the mark.
TEST_F(CommandLineTest, UpdateOfAProjectWithAByteOrderMarkKeepsItsNames) {
  MakeProject(kAllClassified);
  const std::string bom = "\xEF\xBB\xBF";
  const std::string project = dir.Write("app.qln", bom + ReadFile(dir / "app.qln"));
  const Result r = Run({"--update", "app.qln"});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string saved = ReadFile(project);
  EXPECT_EQ(saved.rfind(bom + "[MainForm]\r\nAppname=app\r\n", 0), 0u) << saved;
  EXPECT_EQ(saved.find(bom, 1), std::string::npos);
  EXPECT_NE(saved.find("[Program Files]\r\nFile#0=app.exe\r\n[Help Files]\r\nFile#0=readme.txt\r\n"
                       "[Trash Files]\r\nFile#0=notes.txt\r\n"),
            std::string::npos)
      << saved;
  const std::string report = ReadFile(dir / "src/qlnupdate.txt");
  EXPECT_EQ(report.find(" -- app.exe"), std::string::npos) << report;
}

TEST_F(CommandLineTest, UpdateWritesTheReportAndSavesTheProject) {
  MakeProject("[Program Files]\r\nFile#0=app.exe\r\nFile#1=gone.dll\r\n[Help Files]\r\nFile#0=readme.txt\r\n");
  dir.Write("src/new.dat", "new");

  const Result r = Run({"--update", "app.qln"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");  // silent unless asked

  const auto report = CrLfLines(ReadFile(dir / "src/qlnupdate.txt"));
  ASSERT_EQ(report.size(), 20u);
  EXPECT_EQ(report[3], "File: \"" + dir / "app.qln" + "\"");
  EXPECT_EQ(report[7], " -- gone.dll");
  EXPECT_EQ(report[17], "New Files Found:");
  EXPECT_EQ(report[18], " -- new.dat");
  EXPECT_EQ(report[19], " -- notes.txt");

  const std::string saved = ReadFile(dir / "app.qln");
  EXPECT_EQ(saved.find("gone.dll"), std::string::npos);
  EXPECT_NE(saved.find("[Unused Files]\r\nFile#0=new.dat\r\nFile#1=notes.txt\r\n"), std::string::npos) << saved;
}

TEST_F(CommandLineTest, CheckListsWhatIsNotAccountedForAndWritesNothing) {
  struct Case {
    const char* what;
    std::string lists;
    std::vector<std::string> extra_files;
    int status;
    std::string err;
    std::string dest = "dist/";
  } cases[] = {
      {"every file classified, the trash included", kAllClassified, {}, 0, ""},
      {"an unused file", kClassified, {}, 1, "zipquillon: notes.txt: not classified\n"},
      {"a new file and a gone one",
       "[Program Files]\r\nFile#0=app.exe\r\nFile#1=gone.dll\r\n[Data Files]\r\nFile#0=readme.txt\r\n"
       "[Trash Files]\r\nFile#0=notes.txt\r\nFile#1=vanished.bak\r\n",
       {"new.dat"},
       1,
       "zipquillon: new.dat: not classified\nzipquillon: gone.dll: in \"P\" Files, but not found\n"},
      {"the program's own outputs while unclassified", kAllClassified,
       {"qlnupdate.txt", "appZIP.bat", "appZIP.sh"}, 0, ""},
      {"another project's outputs", kAllClassified, {"otherZIP.bat"}, 1,
       "zipquillon: otherZIP.bat: not classified\n"},
      {"archives packed into the source directory", kAllClassified, {"appp.zip", "apps.zip"}, 0, "", ""},
      {"archives packed elsewhere", kAllClassified, {"appp.zip"}, 1, "zipquillon: appp.zip: not classified\n"},
      {"a name held twice, one file", kAllClassified + "[Source Files]\r\nFile#0=app.exe\r\n", {}, 1,
       "zipquillon: app.exe: in \"S\" Files, but not found\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MakeProject(c.lists, "app", c.dest);
    for (const auto& name : c.extra_files) dir.Write("src/" + name, "x");
    const auto before = Snapshot();

    const Result r = Run({"--check", "app.qln"});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(Snapshot(), before);
    for (const auto& name : c.extra_files) fs::remove(dir / ("src/" + name));
  }
}

// The program's own files in the tree: --update lists none as new, --check
// none as unclassified, run after run; a list that holds one keeps it.
TEST_F(CommandLineTest, UpdateAndCheckAgreeOnTheProgramsOwnFiles) {
  const struct {
    const char* what;
    std::string main_form;  // after DestPath's line
    std::vector<std::string> own;
    std::string dest = "dist/";
    std::string project = "app.qln";  // where the project file lies
  } cases[] = {
      {"the report, the batch file and the script", "", {"qlnupdate.txt", "appZIP.bat", "appZIP.sh"}},
      {"archives packed into the source directory", "", {"appp.zip", "apps.zip"}, ""},
      {"the project file in the tree", "", {}, "dist/", "src/app.qln"},
      {"archives in a folder of the tree", "Subdirectories=1\r\n", {"dist/appp.zip", "dist/appd.zip"}},
      {"the project file in a folder of the tree", "Subdirectories=1\r\n", {}, "dist/", "src/proj/app.qln"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir / "src");
    const std::string text = ReadFile(MakeProject(c.main_form + kAllClassified, "app", c.dest));
    fs::remove(dir / "app.qln");
    dir.Write(c.project, text);
    for (const auto& name : c.own) dir.Write("src/" + name, "x");
    for (int run = 0; run < 2; ++run) {
      const Result r = Run({"--update", "--check", c.project});
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(r.err, "");
      const auto report = CrLfLines(ReadFile(dir / "src/qlnupdate.txt"));
      ASSERT_FALSE(report.empty());
      EXPECT_EQ(report.back(), "New Files Found:");
      EXPECT_EQ(ReadFile(dir / c.project).find("[Unused Files]"), std::string::npos) << ReadFile(dir / c.project);
    }
  }

  // Classified, the batch file stays where it is.
  fs::remove_all(dir / "src");
  MakeProject("[Program Files]\r\nFile#0=app.exe\r\nFile#1=appZIP.bat\r\n[Help Files]\r\nFile#0=readme.txt\r\n"
              "[Trash Files]\r\nFile#0=notes.txt\r\n");
  dir.Write("src/appZIP.bat", "x");
  const Result r = Run({"--update", "--check", "app.qln"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(ReadFile(dir / "app.qln").find("File#1=appZIP.bat\r\n"), std::string::npos);
}

// The lines of a file split at LF (a CR before it kept).
std::vector<std::string> LfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < bytes.size();) {
    const size_t end = std::min(bytes.find('\n', start), bytes.size());
    lines.push_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

TEST_F(CommandLineTest, BatchAndScriptWriteWhatTheMenuCommandsWrite) {
  MakeProject(kClassified + "[Source Files]\r\nFile#0=read me.txt\r\nFile#1=it's.c\r\n");
  const Result r = Run({"--script", "--batch", "app.qln"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");

  // The same project loaded here gives the same lines, but for the time they were made.
  Project project;
  project.ProjectFile = dir / "app.qln";
  LoadProject(project);
  const FixedClock clock("d", "t");
  struct Case {
    const char* file;
    std::vector<std::string> expected;
    size_t made_line;
  } cases[] = {
      {"src/appZIP.bat", BatchFileLines(project, clock), 1},
      {"src/appZIP.sh", LfLines(ShellScriptText(project, clock)), 5},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<std::string> written = LfLines(ReadFile(dir / c.file));
    if (std::string(c.file).ends_with(".bat")) written = CrLfLines(ReadFile(dir / c.file));
    ASSERT_EQ(written.size(), c.expected.size());
    ASSERT_LT(c.made_line, written.size());
    EXPECT_NE(written[c.made_line].find("Made: "), std::string::npos) << written[c.made_line];
    written[c.made_line] = c.expected[c.made_line] = "";
    EXPECT_EQ(written, c.expected);
  }
  struct stat st {};
  ASSERT_EQ(::stat((dir / "src/appZIP.sh").c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR);
}

// The entries of an archive as an independent reader lists them.
std::vector<std::string> ArchiveEntries(const std::string& archive) {
  std::vector<std::string> entries;
  for (auto& line : LfLines(test::ShellOutput("unzip -Z1 '" + archive + "' 2>/dev/null")))
    if (!line.empty()) entries.push_back(line);
  std::sort(entries.begin(), entries.end());
  return entries;
}

TEST_F(CommandLineTest, PackMakesTheArchivesSilentlyUnlessAskedOrOnATerminal) {
  MakeProject(kClassified + "[Data Files]\r\nFile#0=notes.txt\r\n");
  dir.Mkdir("src/dist");

  const Result quiet = Run({"--pack", "app.qln"});
  EXPECT_EQ(quiet.status, 0) << quiet.err;
  EXPECT_EQ(quiet.err, "");
  EXPECT_EQ(DirectoryEntries(dir / "src/dist"), (std::vector<std::string>{"appd.zip", "apph.zip", "appp.zip"}));
  EXPECT_EQ(ArchiveEntries(dir / "src/dist/appp.zip"), std::vector<std::string>{"app.exe"});
  EXPECT_EQ(ArchiveEntries(dir / "src/dist/apph.zip"), std::vector<std::string>{"readme.txt"});
  EXPECT_EQ(ArchiveEntries(dir / "src/dist/appd.zip"), std::vector<std::string>{"notes.txt"});

  const Result verbose = Run({"--pack", "--verbose", "app.qln"});
  EXPECT_EQ(verbose.status, 0);
  EXPECT_NE(verbose.err.find("zipquillon: pack: " + dir / "src/dist/appd.zip" + ": 1 file, "), std::string::npos)
      << verbose.err;
  EXPECT_NE(verbose.err.find("zipquillon: Packed 3 archives, 3 files, "), std::string::npos) << verbose.err;
  EXPECT_NE(verbose.err.find(" into " + dir / "src/dist/\n"), std::string::npos) << verbose.err;

  // On a terminal one line is updated in place and blanked at the end.
  const Result terminal = Run({"-c", program_ + " --pack app.qln 2>&1", "/dev/null"}, "script", "-qe");
  EXPECT_EQ(terminal.status, 0) << terminal.out;
  EXPECT_NE(terminal.out.find("\rzipquillon: packing 3 of 3 files, "), std::string::npos) << terminal.out;
  EXPECT_EQ(terminal.out.find('\n'), std::string::npos) << terminal.out;
}

// With the release settings: a second --pack says each archive is up to
// date, --force packs them again; --verify passes until a file changes,
// then names it, with exit status 1, and writes nothing.
TEST_F(CommandLineTest, PackSaysWhatIsUpToDateAndVerifyNamesWhatDiffers) {
  MakeProject(kClassified + "[Archives]\r\nVersion=1.4.2\r\nArchiveName={app}-{version}-{category}.zip\r\n"
                            "RootFolder={app}-{version}\r\nChecksums=SHA256SUMS\r\n");
  const Result first = Run({"--pack", "--verify", "app.qln"});
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.err, "");
  EXPECT_EQ(DirectoryEntries(dir / "src/dist"),
            (std::vector<std::string>{"SHA256SUMS", "app-1.4.2-help.zip", "app-1.4.2-program.zip"}));
  EXPECT_EQ(test::ShellOutput("cd " + ShellQuote(dir / "src/dist") + " && sha256sum -c --quiet SHA256SUMS 2>&1"), "");

  const Result again = Run({"--pack", "app.qln"});
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.err, "zipquillon: app-1.4.2-program.zip: up to date\nzipquillon: app-1.4.2-help.zip: up to date\n");
  const Result forced = Run({"--pack", "--force", "-v", "app.qln"});
  EXPECT_EQ(forced.status, 0);
  EXPECT_NE(forced.err.find("zipquillon: Packed 2 archives, 2 files, "), std::string::npos) << forced.err;
  EXPECT_EQ(forced.err.find("up to date"), std::string::npos) << forced.err;

  const Result clean = Run({"--verify", "-v", "app.qln"});
  EXPECT_EQ(clean.status, 0);
  EXPECT_NE(clean.err.find("zipquillon: verify: 2 archives, 2 entries: every entry as the source directory holds it\n"),
            std::string::npos)
      << clean.err;
  dir.Write("src/readme.txt", "read ME");
  const auto before = Snapshot();
  const Result stale = Run({"--verify", "app.qln"});
  EXPECT_EQ(stale.status, 1);
  EXPECT_EQ(stale.err, "zipquillon: app-1.4.2-help.zip: readme.txt: different (its bytes are not the file's)\n");
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(CommandLineTest, PackOfAMissingFileFailsAndKeepsTheOldArchive) {
  MakeProject(kClassified + "[Data Files]\r\nFile#0=gone.dat\r\n");
  const std::string old_archive = dir.Write("src/dist/appd.zip", "old archive");

  const Result r = Run({"--pack", "app.qln"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("gone.dat"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.rfind("zipquillon: ", 0), 0u) << r.err;
  // Which archive failed, and that its old one stays, without --verbose too.
  EXPECT_NE(r.err.find(" into " + dir / "src/dist/" + "; appd.zip failed, the old one was kept.\n"), std::string::npos)
      << r.err;
  EXPECT_EQ(ReadFile(old_archive), "old archive");
  EXPECT_EQ(DirectoryEntries(dir / "src/dist"), (std::vector<std::string>{"appd.zip", "apph.zip", "appp.zip"}));
}

// The destination is an absolute folder: "ERROR" (a settings file without
// defaults) and any other relative one are refused before anything is
// written; one without its "/" is still the folder. --jobs limits the
// threads and changes no byte of the archives.
TEST_F(CommandLineTest, PackTakesTheDestinationAsAnAbsoluteFolderAndJobsLimitTheThreads) {
  for (const char* dest : {"ERROR", "dist/", ""}) {
    SCOPED_TRACE(dest);
    MakeProject(kAllClassified, "app", dest);
    const auto before = Snapshot();
    const Result r = Run({"--pack", "app.qln"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "zipquillon: Cannot pack into \"" + std::string(dest) +
                         "\": the destination must be an absolute folder. Set Destination Dir. in Setup.\n");
    EXPECT_EQ(Snapshot(), before);
  }

  MakeProject(kAllClassified, "app", "<src>/out");
  ASSERT_EQ(Run({"--pack", "app.qln"}).status, 0);
  EXPECT_EQ(DirectoryEntries(dir / "src/out"), (std::vector<std::string>{"apph.zip", "appp.zip"}));
  EXPECT_FALSE(fs::exists(dir / "src/outappp.zip"));
  const std::string every_core = ReadFile(dir / "src/out/appp.zip");
  for (const char* jobs : {"1", "3"}) {
    const Result r = Run({"--pack", "--jobs", jobs, "app.qln"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFile(dir / "src/out/appp.zip"), every_core) << jobs;
  }
  const Result bad = Run({"--pack", "--jobs", "many", "app.qln"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err.rfind("zipquillon: --jobs takes a number of threads from 0 (every core) to 1024, not \"many\"\n", 0),
            0u)
      << bad.err;
}

// A relative source directory means the project file's own directory, from
// wherever the build runs, and is written back as it was read.
TEST_F(CommandLineTest, RelativeSourceDirectoryIsTheProjectFilesAndStaysRelative) {
  dir.Write("proj/src/app.exe", "program");
  dir.Write("proj/src/notes.txt", "notes");
  dir.Mkdir("proj/src/dist");
  dir.Write("proj/app.qln", "[MainForm]\r\nAppname=app\r\nZIPPath=\r\nDestPath=" + dir / "proj/src/dist/" +
                                "\r\nSourcePath=src\r\n"
                       "[Program Files]\r\nFile#0=app.exe\r\n[Trash Files]\r\nFile#0=notes.txt\r\n");

  const Result r = Run({"--update", "--check", "--pack", "proj/app.qln"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(ReadFile(dir / "proj/app.qln").find("\r\nSourcePath=src\r\n"), std::string::npos)
      << ReadFile(dir / "proj/app.qln");
  EXPECT_EQ(ArchiveEntries(dir / "proj/src/dist/appp.zip"), std::vector<std::string>{"app.exe"});
}

// The commands run in a fixed order, each on the result of the one before,
// and the first failure stops the run.
TEST_F(CommandLineTest, CommandsRunInOrderUntilTheFirstFailure) {
  struct Case {
    const char* what;
    std::string lists;
    std::string appname;
    std::vector<std::string> args;
    int status;
    std::string err;
    std::vector<std::string> files_in_src;
  } cases[] = {
      {"the check sees the updated lists", "[Program Files]\r\nFile#0=app.exe\r\nFile#1=gone.dll\r\n", "app",
       {"--check", "app.qln", "--update"}, 1,
       "zipquillon: notes.txt: not classified\nzipquillon: readme.txt: not classified\n",
       {"app.exe", "notes.txt", "qlnupdate.txt", "readme.txt"}},
      {"a failed check writes no batch file", kClassified, "app", {"--batch", "--check", "app.qln"}, 1,
       "zipquillon: notes.txt: not classified\n", {"app.exe", "notes.txt", "readme.txt"}},
      {"a clean check lets the batch file be written", kAllClassified, "app", {"--check", "--batch", "app.qln"}, 0,
       "", {"app.exe", "appZIP.bat", "notes.txt", "readme.txt"}},
      {"a failing command names the file in full and says why", kAllClassified, "a/b", {"--batch", "app.qln"}, 1,
       "zipquillon: Cannot create file " + dir / "src/a/bZIP.bat" +
           ": the application name holds \"/\", \"\\\" or a control character.\n",
       {"app.exe", "notes.txt", "readme.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir / "src");
    MakeProject(c.lists, c.appname);
    const Result r = Run(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(DirectoryEntries(dir / "src"), c.files_in_src);
  }
}

// A hand-made project file names a file beside the tree: every command
// refuses it by name, before it writes or changes anything.
TEST_F(CommandLineTest, EveryCommandRefusesANameOutsideTheSourceDirectory) {
  dir.Write("secret.txt", "secret");
  MakeProject(kAllClassified + "[Data Files]\r\nFile#0=../secret.txt\r\n");
  for (const char* old : {"src/appZIP.bat", "src/appZIP.sh", "src/qlnupdate.txt", "src/dist/appd.zip"})
    dir.Write(old, "old");
  const auto before = Snapshot();
  for (const char* option : {"--update", "--check", "--batch", "--script", "--pack"}) {
    SCOPED_TRACE(option);
    const Result r = Run({option, "app.qln"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "zipquillon: Refused \"../secret.txt\" in \"D\" Files: it is no file of the source directory.\n");
    EXPECT_EQ(Snapshot(), before);
  }
}

// --batch and --script take a name only when it stays beneath the source
// directory as the ZIP program follows it: no linked folder on the way, no
// file link leading out; a refused one is refused before anything is written.
TEST_F(CommandLineTest, BatchAndScriptRefuseANameThatALinkLeadsOut) {
  const std::string src = test::MakeLinkedTree(dir);
  for (const test::LinkedName& c : test::LinkedTreeNames()) {
    dir.Write("app.qln", "[MainForm]\r\nAppname=app\r\nZIPPath=/usr/bin/zip\r\nDestPath=dist/\r\nSourcePath=" + src +
                             "\r\nSubdirectories=1\r\n[Program Files]\r\nFile#0=a.txt\r\n[Data Files]\r\nFile#0=" +
                             c.name + "\r\n");
    for (const auto& [option, output] : {std::pair{"--batch", "appZIP.bat"}, std::pair{"--script", "appZIP.sh"}}) {
      SCOPED_TRACE(std::string(option) + ", " + c.what + ": " + c.name);
      dir.Write(std::string("src/") + output, "old");
      const auto before = Snapshot();
      const Result r = Run({option, "app.qln"});
      if (c.taken) {
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(ReadFile(src + "/" + output), "old");
      } else {
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "zipquillon: Refused \"" + std::string(c.name) +
                             "\" in \"D\" Files: it is no file of the source directory.\n");
        EXPECT_EQ(Snapshot(), before);
      }
    }
  }
}

// The window's "Cannot create file qlnupdate.txt" names neither the directory
// nor the reason; a build log needs both.
TEST_F(CommandLineTest, AFileThatCannotBeWrittenIsNamedInFullWithTheReason) {
  const std::string src = dir / "src";
  struct Case {
    const char* option;
    const char* blocked;  // a directory where the file should be
    std::string err;
  } cases[] = {
      {"--update", "qlnupdate.txt", "Cannot create file " + src + "/qlnupdate.txt: Is a directory."},
      {"--batch", "appZIP.bat", "Cannot create file " + src + "/appZIP.bat: Is a directory."},
      {"--script", "appZIP.sh", "Cannot create file " + src + "/appZIP.sh: Is a directory."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    fs::remove_all(dir / "src");
    MakeProject(kAllClassified);
    dir.Mkdir(std::string("src/") + c.blocked);
    const Result r = Run({c.option, "app.qln"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "zipquillon: " + c.err + "\n");
  }

  // A write that fails after the file was made: the file size limit, whose
  // signal the shell ignores, so that the write fails with EFBIG.
  fs::remove_all(dir / "src");
  std::string names;
  for (int i = 0; i < 200; ++i) names += "File#" + std::to_string(i) + "=a-rather-long-file-name-" + std::to_string(i) + "\r\n";
  MakeProject(kAllClassified + "[Data Files]\r\n" + names);
  dir.Write("src/appZIP.bat", "old");
  const Result r = Run({"-c", "trap '' XFSZ; ulimit -f 8; exec \"$0\" --batch app.qln", program_}, "sh");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "zipquillon: Cannot write file " + src + "/appZIP.bat: File too large.\n");
  EXPECT_EQ(ReadFile(dir / "src/appZIP.bat"), "old");
}

// The update report, the batch file and the script standing as a second name
// of a file elsewhere: the name gets a file of its own, the other file stays.
TEST_F(CommandLineTest, AHardLinkAtAnOutputsNameIsReplacedNotWritten) {
  MakeProject(kAllClassified);
  const std::string outside = dir.Write("outside.txt", "not yours");
  for (const char* name : {"qlnupdate.txt", "appZIP.bat", "appZIP.sh"})
    fs::create_hard_link(outside, dir / ("src/" + std::string(name)));
  const Result r = Run({"--update", "--batch", "--script", "app.qln"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(outside), "not yours");
  EXPECT_EQ(fs::hard_link_count(outside), 1u);
  EXPECT_EQ(ReadFile(dir / "src/qlnupdate.txt").rfind("Update Report\r\n", 0), 0u);
}

// The project is saved before the report is written: a save that fails
// leaves the earlier report, never one of removals the project still holds.
TEST_F(CommandLineTest, UpdateSavesTheProjectBeforeTheReport) {
  MakeProject("[Program Files]\r\nFile#0=app.exe\r\nFile#1=gone.dll\r\n");
  dir.Write("src/qlnupdate.txt", "earlier report");
  ::chmod((dir / "app.qln").c_str(), 0444);  // refused for root too
  const std::string project = ReadFile(dir / "app.qln");
  const Result r = Run({"--update", "app.qln"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "zipquillon: Cannot create file " + dir / "app.qln" + ": Permission denied.\n");
  EXPECT_EQ(ReadFile(dir / "src/qlnupdate.txt"), "earlier report");
  EXPECT_EQ(ReadFile(dir / "app.qln"), project);
}

// What a killed run left (its temporary files keep one name per output) goes
// with the next run of the command; nothing else hidden is touched.
TEST_F(CommandLineTest, TheNextRunRemovesTheLeftoversOfAKilledOne) {
  MakeProject(kAllClassified, "app", "<src>/");
  const char* leftovers[] = {".qlnupdate.txt.zq-new", ".appZIP.bat.zq-new", ".appZIP.sh.zq-new", ".appp.zip.zq-new",
                             ".app.qln.zq-new"};
  for (const char* name : leftovers) dir.Write(std::string(name) == ".app.qln.zq-new" ? name : "src/" + std::string(name), "half");
  dir.Write("src/.keep", "a hidden file of the user");
  const Result r = Run({"--update", "--batch", "--script", "--pack", "app.qln"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(DirectoryEntries(dir / "src"),
            (std::vector<std::string>{".keep", "app.exe", "appZIP.bat", "appZIP.sh", "apph.zip", "appp.zip",
                                      "notes.txt", "qlnupdate.txt", "readme.txt"}));
  EXPECT_FALSE(fs::exists(dir / ".app.qln.zq-new"));
}

// Hidden files of the outputs being written, whatever their name.
std::vector<std::string> Temporaries(const std::string& dir) {
  std::vector<std::string> found;
  for (const std::string& name : DirectoryEntries(dir))
    if (name[0] == '.') found.push_back(name);
  return found;
}

// Waits until a hidden file (a temporary one) is made in `dir`; false after
// 30 s. `inotify` watches `dir` for new entries.
bool WaitForTemporary(int inotify) {
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    pollfd wait{inotify, POLLIN, 0};
    if (::poll(&wait, 1, 30000) != 1) return false;
    const ssize_t n = ::read(inotify, buffer, sizeof buffer);
    if (n <= 0) return false;
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->len > 0 && event->name[0] == '.') return true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

// A signal while a command writes its output: the program ends by that
// signal, the old output stays, and no temporary file is left. The program
// is stopped the moment its temporary file appears, then given the signal.
TEST_F(CommandLineTest, ASignalWhileAnOutputIsWrittenLeavesTheOldOneAndNoTemporary) {
  struct rlimit no_core {0, 0};
  ::setrlimit(RLIMIT_CORE, &no_core);  // SIGQUIT would dump one into the tree
  std::string names = "[Data Files]\r\n";
  for (int i = 0; i < 60000; ++i) names += "File#" + std::to_string(i) + "=gone-file-with-a-long-name-" + std::to_string(i) + "\r\n";
  // Bytes that deflate cannot shrink take their time to pack.
  std::mt19937 random(7);
  std::string noise(16 << 20, '\0');
  for (char& byte : noise) byte = static_cast<char>(random());
  struct Case {
    const char* option;
    int signo;
    const char* output;  // under src/, where its temporary file appears
    std::string lists;
  } cases[] = {
      {"--update", SIGINT, "qlnupdate.txt", kAllClassified + names},
      {"--script", SIGTERM, "appZIP.sh", kAllClassified + names},
      {"--batch", SIGHUP, "appZIP.bat", kAllClassified + names},
      {"--pack", SIGQUIT, "dist/apps.zip", kAllClassified + "[Source Files]\r\nFile#0=big.bin\r\n"},
      {"--pack", SIGHUP, "dist/apps.zip", kAllClassified + "[Source Files]\r\nFile#0=big.bin\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " " + strsignal(c.signo));
    fs::remove_all(dir / "src");
    MakeProject(c.lists);
    dir.Write("src/big.bin", noise);
    const std::string output = dir.Write("src/" + std::string(c.output), "old");
    const std::string out_dir = DirPart(output);

    const int inotify = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(inotify, 0);
    ASSERT_GE(::inotify_add_watch(inotify, out_dir.c_str(), IN_CREATE), 0);
    const pid_t pid = Start({c.option, "app.qln"});
    const bool seen = WaitForTemporary(inotify);
    ::kill(pid, SIGSTOP);
    ::close(inotify);
    ::kill(pid, c.signo);
    ::kill(pid, SIGCONT);
    const int status = test::WaitExit(pid, 30);
    ASSERT_TRUE(seen) << "no temporary file was made";
    EXPECT_EQ(status, 128 + c.signo);
    EXPECT_EQ(ReadFile(output), "old");
    EXPECT_EQ(Temporaries(out_dir), std::vector<std::string>{});
    EXPECT_EQ(Temporaries(dir.path()), std::vector<std::string>{});
    // --update saved the project before it began the report.
    if (std::string(c.option) == "--update") {
      EXPECT_EQ(ReadFile(dir / "app.qln").find("gone-file"), std::string::npos);
    }
  }
}

// A project that keeps rules: the Update places the new files, the check
// warns of a rule that takes nothing and still passes, and --list tells
// where each name is and which rule matches it, all in one run.
TEST_F(CommandLineTest, RulesPlaceTheNewFilesAndTheListShowsThem) {
  MakeProject("[Program Files]\r\nFile#0=app.exe\r\n[Unused Files]\r\nFile#0=notes.txt\r\n"
              "[Rules]\r\nRule#0=U *.tmp\r\nRule#1=H *.txt\r\nRule#2=T *.bak\r\nRule#3=D *.dat\r\n");
  dir.Write("src/new.dat", "d");
  dir.Write("src/x.tmp", "t");
  // notes.txt was unused before: it stays so, and the check finds it.
  Result r = Run({"--list", "--check", "-v", "--update", "app.qln"});
  EXPECT_EQ(r.status, 1);
  const std::string src = dir / "src";
  EXPECT_EQ(r.err, "zipquillon: opened " + dir / "app.qln" + "; source directory " + src + "\n" +
                       "zipquillon: update: 0 names removed, 3 new files found, 2 placed by rules; report " + src +
                       "/qlnupdate.txt; saved " + dir / "app.qln" + "\n" +
                       "zipquillon: notes.txt: not classified\n"
                       "zipquillon: x.tmp: not classified\n"
                       "zipquillon: warning: Rule#2 \"T *.bak\" matches no file of the source directory\n"
                       "zipquillon: check: 2 files not classified, 0 classified names not found in " + src + "\n");
  EXPECT_EQ(r.out, "");  // the failed check stopped the run before the list
  EXPECT_NE(ReadFile(src + "/qlnupdate.txt").find("\r\n \r\nPlaced by Rules:\r\n -- new.dat (D: *.dat)\r\n -- readme.txt (H: *.txt)\r\n"),
            std::string::npos);
  EXPECT_NE(ReadFile(dir / "app.qln").find("[Rules]\r\nRule#0=U *.tmp\r\n"), std::string::npos);

  // Once the rest is classified, the warning leaves the exit status alone.
  fs::remove(src + "/x.tmp");
  fs::remove(src + "/notes.txt");
  fs::remove(src + "/qlnupdate.txt");
  const auto before = Snapshot();
  r = Run({"--check", "--list", "app.qln"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "zipquillon: warning: Rule#0 \"U *.tmp\" matches no file of the source directory\n"
                   "zipquillon: warning: Rule#2 \"T *.bak\" matches no file of the source directory\n");
  EXPECT_EQ(r.out, "P\tapp.exe\nH\treadme.txt\tH *.txt\nD\tnew.dat\tD *.dat\n");
  EXPECT_EQ(Snapshot(), before);  // neither writes a file
}

// A rule that cannot be read refuses the project for every option, by its
// key, before anything is written: bad usage, as a file that is no project.
TEST_F(CommandLineTest, EveryOptionRefusesARuleThatCannotBeRead) {
  MakeProject(kAllClassified + "[Rules]\r\nRule#0=P *.exe\r\nRule#1=Q *.txt\r\n");
  const auto before = Snapshot();
  for (const char* option : {"--update", "--check", "--list", "--batch", "--script", "--pack"}) {
    SCOPED_TRACE(option);
    const Result r = Run({option, "app.qln"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "zipquillon: Rule#1: \"Q\" is no category: a rule's category is P, H, D, S, T or U.\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Snapshot(), before);
  }
}

TEST_F(CommandLineTest, VerboseTellsWhatEachStepDid) {
  MakeProject(kAllClassified);
  const Result r = Run({"-v", "--update", "--check", "--batch", "app.qln"});
  EXPECT_EQ(r.status, 0);
  const std::string src = dir / "src";
  EXPECT_EQ(r.err, "zipquillon: opened " + dir / "app.qln" + "; source directory " + src + "\n" +
                       "zipquillon: update: 0 names removed, 0 new files found; report " + src +
                       "/qlnupdate.txt; saved " + dir / "app.qln" + "\n" +
                       "zipquillon: check: every file of " + src + " is classified\n" +
                       "zipquillon: batch file " + src + "/appZIP.bat written\n");
}

}  // namespace
}  // namespace zq
