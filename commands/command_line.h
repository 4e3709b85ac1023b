#pragma once
// The commands run from the command line, without a window. The project file
// alone drives them: the settings file is neither read nor written, so a
// build gives the same result on every machine.
#include <ostream>
#include <string>
#include <vector>

#include "core/dialogs.h"
#include "core/project.h"

namespace zq {

inline constexpr const char* kProgramName = "zipquillon";

enum ExitStatus { kExitDone = 0, kExitFailed = 1, kExitUsage = 2 };

// What the command line asked for. The commands run in the order of the
// fields, each on the result of the one before.
struct CommandLineRequest {
  bool update = false;
  bool check = false;
  bool list = false;
  bool batch = false;
  bool script = false;
  bool pack = false;
  bool force = false;  // --pack packs every archive, up to date or not
  bool verify = false;
  bool verbose = false;
  bool show_progress = false;  // packing progress in one line updated in place
  int jobs = 0;                // the most packing threads; 0: one per core
  std::string project_file;  // as given; relative to the current directory

  bool AnyCommand() const { return update || check || list || batch || script || pack || verify; }
};

// Answers File, Open's dialog with a name chosen beforehand, so that a
// project named on the command line is opened exactly as File, Open would.
class GivenFileDialogs : public FileDialogs {
 public:
  explicit GivenFileDialogs(std::string file) : file_(std::move(file)) {}
  bool Open(FileDialogRequest& request) override {
    request.file_name = file_;
    return true;
  }
  bool Save(FileDialogRequest&) override { return false; }

 private:
  std::string file_;
};

// What --check finds: files of the source directory that no list but the
// unused one holds, and names of the category lists whose file is gone.
struct CheckFindings {
  std::vector<std::string> unclassified;
  struct Gone {
    int category;  // kProgram ... kSource
    std::string name;
  };
  std::vector<Gone> gone;
  // The rules (their indices) that match no file of the source directory:
  // a warning, which leaves the check clean.
  std::vector<size_t> idle_rules;
  bool Clean() const { return unclassified.empty() && gone.empty(); }
};

// Lists the unused list's directory afresh (the listing the Update would
// see) and compares it with the lists; the project, its unused list
// included, and the current directory are left as they were. The
// trash counts as classified. The program's own files (OwnOutputs) do not
// count while no list holds them. A category list
// name that is no file of the source directory is refused first.
CheckFindings CheckProject(const Project& project);

// What --list writes of the project: a line per name of the category lists
// and the trash, in their order: its letter, a tab, the name, and, when a
// rule matches it, a tab and the first such rule as stored ("P bin/*"); control
// characters written as \xNN.
void ListProject(const Project& project, std::ostream& out);

// Runs the request: opens the project file, then each command asked for;
// the first failure stops the run. What --list writes goes to `out`; every
// message goes to `err`, one line each, prefixed with the program's name; a file that cannot be written is
// named by its full path with the system's reason. Returns the exit status;
// a signal (SIGINT, SIGTERM, SIGHUP, SIGQUIT) during any command ends the
// process by that signal once the command has cleaned up: no temporary file
// is left, and the file or archive being written keeps its old bytes. A
// project with a rule that cannot be read is bad usage, as a file that is no
// project is.
int RunCommandLine(const CommandLineRequest& request, std::ostream& err, std::ostream& out);
// The same with `out` standard output.
int RunCommandLine(const CommandLineRequest& request, std::ostream& err);

}  // namespace zq
