#include "commands/setup.h"

#include "commands/select_dir.h"
#include "platform/fs.h"
#include "platform/names.h"

namespace zq {

ZipProgramCheck CheckZipProgram(const std::string& zip_path) {
  if (zip_path.empty()) return ZipProgramCheck::kFine;
  if (zip_path.find(kSeparator) != std::string::npos)
    return IsExecutableFile(zip_path) ? ZipProgramCheck::kFine : ZipProgramCheck::kNotExecutable;
  return FindInPath(zip_path).empty() ? ZipProgramCheck::kNotOnPath : ZipProgramCheck::kFine;
}

std::string WithTrailingSeparator(std::string dir) {
  // A destination ending in "\" is kept: the batch file may be meant for Windows.
  if (dir.empty() || (dir.back() != kSeparator && dir.back() != '\\')) dir += kSeparator;
  return dir;
}

void SetupCommand(Project& project, SetupDialog& dialog) {
  SetupValues values;
  values.title_text = project.TitleText;
  values.appname = project.Appname;
  values.zip_path = project.ZIPPath;
  values.dest_path = project.DestPath;
  values.subdirectories = project.Subdirectories();
  values.archives = project.Archives();
  values.pack_threads = project.PackThreads;
  if (!dialog.Edit(values)) return;
  // Settings that make no names change nothing.
  CheckArchiveSettings(values.archives, values.appname);

  project.Appname = values.appname;
  project.ZIPPath = values.zip_path;
  project.DestPath = WithTrailingSeparator(values.dest_path);
  project.SaveDefaults = values.save_defaults;
  const bool relist = values.archives.keep_links != project.Archives().keep_links;
  project.SetArchives(values.archives);
  project.PackThreads = values.pack_threads;
  if (values.subdirectories != project.Subdirectories()) {
    // The names change their kind: a move recorded before means nothing now.
    project.SetSubdirectories(values.subdirectories);
    project.ClearHistory();
    ApplySourceDir(project);
  } else if (relist) {
    // Links to folders are listed now, or no more.
    ApplySourceDir(project);
  }
}

}  // namespace zq
