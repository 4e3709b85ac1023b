#include "commands/select_dir.h"

namespace zq {

void ApplySourceDir(Project& project) {
  if (project.SourcePath.empty()) project.SourcePath = project.Unused.Directory();
  project.SetStatusText("Source dir - " + project.SourcePath);
  project.Unused.Clear();
  project.Unused.ApplyPath(project.SourceDir());
  project.Unused.ReadList();
}

void SelectDirCommand(Project& project, DirectoryDialog& dialog) {
  if (project.SourcePath.empty()) project.SourcePath = project.Unused.Directory();
  std::string dir = project.SourceDir();
  if (!dialog.SelectDirectory(dir)) return;
  project.SourcePath = dir;
  ApplySourceDir(project);
}

}  // namespace zq
