#include "commands/file_menu.h"

#include <functional>
#include <utility>

#include "commands/caption.h"
#include "files/project_file.h"
#include "platform/fs.h"
#include "platform/message_patterns.h"
#include "platform/names.h"

namespace zq {

namespace {

void StartNewProject(Project& project, const std::function<void()>& load_settings) {
  project.SetSubdirectories(false);  // a new project starts flat, without rules
  project.SetRules({});
  project.ClearAllLists();
  // The machine's setting, which Setup may have changed since the settings file was read.
  const int threads = project.PackThreads;
  load_settings();
  project.PackThreads = threads;
  project.Appname = "newfile";
  ShowCaption(project, project.Appname);
}

}  // namespace

void NewCommand(Project& project, WindowPosition& window) {
  StartNewProject(project, [&] { LoadSettings(project, window); });
}

void NewCommand(Project& project, WindowPosition& window, const std::string& settings_path) {
  StartNewProject(project, [&] { LoadSettings(project, window, settings_path); });
}

namespace {

// Both project dialogs start in the file list's directory and add ".qln".
FileDialogRequest ProjectDialogRequest(const Project& project, std::vector<FileFilter> filters) {
  FileDialogRequest request;
  request.initial_dir = project.Unused.Directory();
  request.filters = std::move(filters);
  request.default_ext = "qln";
  return request;
}

}  // namespace

bool OpenCommand(Project& project, FileDialogs& dialogs) {
  FileDialogRequest request = ProjectDialogRequest(project, {{Message(msg::kProjectFiles), "*.qln"}});
  if (!dialogs.Open(request)) return false;

  // A failure at any step leaves the project as it was before the Open.
  CurrentDirGuard current_dir;
  // A file to load replaces the names, so its directory is not listed for
  // them. Without a file the unused list shows that directory.
  const bool file_to_load = RegularFileExists(request.file_name);
  ProjectSnapshot before(project);
  try {
    project.ProjectFile = request.file_name;
    project.Unused.ApplyPath(DirPart(project.ProjectFile), file_to_load ? FileList::kDeferred : FileList::kListNow);
    project.SetStatusText(Message(msg::kVerbatim, project.ProjectFile));
    LoadProject(project);
    ShowCaption(project, project.Appname);
  } catch (...) {
    before.Restore(project);
    throw;
  }
  current_dir.Keep();
  return true;
}

namespace {
std::vector<FileFilter> SaveFilters() {
  return {{Message(msg::kProjectFiles), "*.qln"}, {Message(msg::kAllFiles), "*.*"}};
}
}  // namespace

void SaveProjectAs(Project& project, const std::string& file, const TextMeasure& measure) {
  project.ProjectFile = file;
  const std::string shortened = ShortenPath(project.ProjectFile, kCaptionPathWidth, measure);
  project.SetStatusText(Message(msg::kVerbatim, project.ProjectFile));
  ShowCaption(project, shortened);
  SaveProject(project);
}

bool SaveCommand(Project& project, FileDialogs& dialogs, const TextMeasure& measure, const std::string& initial_dir) {
  FileDialogRequest request = ProjectDialogRequest(project, SaveFilters());
  request.initial_dir = initial_dir;
  if (!dialogs.Save(request)) return false;
  SaveProjectAs(project, request.file_name, measure);
  return true;
}

std::string FirstSaveFolder(const Project& project, const RecentProjects& recent) {
  // A project file in the tree it describes would be listed with it.
  const std::string source = project.Unused.Directory();
  const std::string below = JoinPath(source, "");
  auto apart = [&](const std::string& folder) {
    const std::string real = RealPath(folder);
    if (real.empty() || real == source) return false;
    return !project.Subdirectories() || real.compare(0, below.size(), below) != 0;
  };
  for (const std::string& path : recent.Paths())
    if (apart(DirPart(path))) return DirPart(path);
  const std::string home = HomeDir();
  return home.empty() ? std::string(kRootDir) : home;
}

// ---------------------------------------------------------------- as the window runs them

namespace {

// The Open dialog answered with one given file.
class GivenFile : public FileDialogs {
 public:
  explicit GivenFile(const std::string& file) : file_(file) {}
  bool Open(FileDialogRequest& request) override {
    request.file_name = file_;
    return true;
  }
  bool Save(FileDialogRequest&) override { return false; }

 private:
  const std::string& file_;
};

void Saved(Project& project, ProjectSession& session) {
  session.MarkUnchanged(project, project.ProjectFile);
  session.Recent.Add(project.ProjectFile);
}

void OpenTracked(Project& project, ProjectSession& session, FileDialogs& dialogs) {
  const bool was_modified = session.Modified(project);
  try {
    if (!OpenCommand(project, dialogs)) return;
  } catch (...) {
    // The failed Open put every list and value back, but the lists count
    // their changes all the same: an unchanged project stays unchanged.
    if (!was_modified) session.MarkUnchanged(project, session.File());
    throw;
  }
  session.MarkUnchanged(project, project.ProjectFile);
  // Open takes the name of a file that is not there (and shows its
  // directory): nothing to reopen.
  if (RegularFileExists(project.ProjectFile)) session.Recent.Add(project.ProjectFile);
}

}  // namespace

bool MayLeaveProject(Project& project, ProjectSession& session, FileMenuDialogs& dialogs) {
  if (!session.Modified(project)) return true;
  switch (dialogs.question.Ask(session.Name(project))) {
    case SaveChangesAnswer::kDiscard:
      return true;
    case SaveChangesAnswer::kSave:
      return SaveProjectCommand(project, session, dialogs);
    case SaveChangesAnswer::kCancel:
      break;
  }
  return false;
}

void NewProjectCommand(Project& project, ProjectSession& session, WindowPosition& window, FileMenuDialogs& dialogs) {
  if (!MayLeaveProject(project, session, dialogs)) return;
  NewCommand(project, window);
  session.MarkUnchanged(project, "");
}

void OpenProjectCommand(Project& project, ProjectSession& session, FileMenuDialogs& dialogs) {
  if (!MayLeaveProject(project, session, dialogs)) return;
  OpenTracked(project, session, dialogs.files);
}

bool SaveProjectCommand(Project& project, ProjectSession& session, FileMenuDialogs& dialogs) {
  if (!session.File().empty()) {
    SaveProjectAs(project, session.File(), dialogs.measure);
  } else if (!SaveCommand(project, dialogs.files, dialogs.measure, FirstSaveFolder(project, session.Recent))) {
    return false;
  }
  Saved(project, session);
  return true;
}

bool SaveProjectAsCommand(Project& project, ProjectSession& session, FileMenuDialogs& dialogs) {
  FileDialogRequest request = ProjectDialogRequest(project, SaveFilters());
  if (!session.File().empty()) {
    request.initial_dir = DirPart(session.File());
    request.file_name = BareName(session.File());
  } else {
    request.initial_dir = FirstSaveFolder(project, session.Recent);
  }
  if (!dialogs.files.Save(request)) return false;
  SaveProjectAs(project, request.file_name, dialogs.measure);
  Saved(project, session);
  return true;
}

void OpenProjectFileCommand(Project& project, ProjectSession& session, FileMenuDialogs& dialogs,
                            std::string file) {
  if (!MayLeaveProject(project, session, dialogs)) return;
  GivenFile given(file);
  OpenTracked(project, session, given);
}

Message ReopenGoneMessage(const std::string& file) { return Message(msg::kReopenGone, file); }

void ReopenCommand(Project& project, ProjectSession& session, FileMenuDialogs& dialogs, std::string file) {
  if (!RegularFileExists(file)) {
    session.Recent.Remove(file);
    dialogs.boxes.Stop(ReopenGoneMessage(file), kApplicationTitle);
    return;
  }
  OpenProjectFileCommand(project, session, dialogs, std::move(file));
}

}  // namespace zq
