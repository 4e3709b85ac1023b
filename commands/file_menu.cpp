#include "commands/file_menu.h"

#include "commands/caption.h"
#include "files/project_file.h"
#include "platform/fs.h"
#include "platform/names.h"

namespace zq {

void NewCommand(Project& project, WindowPosition& window) {
  project.SetSubdirectories(false);  // a new project starts flat
  project.ClearAllLists();
  LoadSettings(project, window);
  project.Appname = "newfile";
  ShowCaption(project, project.Appname);
}

void NewCommand(Project& project, WindowPosition& window, const std::string& settings_path) {
  project.SetSubdirectories(false);
  project.ClearAllLists();
  LoadSettings(project, window, settings_path);
  project.Appname = "newfile";
  ShowCaption(project, project.Appname);
}

namespace {

// Both project dialogs start in the file list's directory and add ".qln".
FileDialogRequest ProjectDialogRequest(const Project& project, const char* filter) {
  FileDialogRequest request;
  request.initial_dir = project.Unused.Directory();
  request.filter = filter;
  request.default_ext = "qln";
  return request;
}

}  // namespace

void OpenCommand(Project& project, FileDialogs& dialogs) {
  FileDialogRequest request = ProjectDialogRequest(project, "ZIP Quillon files (*.qln)|*.qln");
  if (!dialogs.Open(request)) return;

  // A failure at any step leaves the project as it was before the Open.
  CurrentDirGuard current_dir;
  // A file to load replaces the names, so its directory is not listed for
  // them, and the lists are emptied only by LoadProject, which leaves their
  // names with the snapshot: they are not copied first. Without a file the
  // unused list shows that directory, and its names are copied.
  const bool file_to_load = RegularFileExists(request.file_name);
  ProjectSnapshot before(project, file_to_load ? ProjectSnapshot::kTakenWhenCleared : ProjectSnapshot::kCopied);
  try {
    project.ProjectFile = request.file_name;
    project.Unused.ApplyPath(DirPart(project.ProjectFile), file_to_load ? FileList::kDeferred : FileList::kListNow);
    project.SetStatusText(project.ProjectFile);
    LoadProject(project, &before);
    ShowCaption(project, project.Appname);
  } catch (...) {
    before.Restore(project);
    throw;
  }
  current_dir.Keep();
}

void SaveCommand(Project& project, FileDialogs& dialogs, const TextMeasure& measure) {
  FileDialogRequest request = ProjectDialogRequest(project, "ZIP Quillon files (*.qln)|*.qln|All Files|*.*");
  if (!dialogs.Save(request)) return;

  project.ProjectFile = request.file_name;
  const std::string shortened = ShortenPath(project.ProjectFile, kCaptionPathWidth, measure);
  project.SetStatusText(project.ProjectFile);
  ShowCaption(project, shortened);
  SaveProject(project);
}

}  // namespace zq
