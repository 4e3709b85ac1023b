#include "output/own_outputs.h"

#include <algorithm>

#include "core/archive_settings.h"
#include "core/project.h"
#include "core/sections.h"
#include "output/batch_file.h"
#include "output/shell_script.h"
#include "output/update_report.h"
#include "platform/fs.h"
#include "platform/names.h"

namespace zq {

namespace {

// The absolute `path` relative to `dir` when it lies in its tree, else "". The folder is
// resolved as the listing's directory was, so links and ".." on the way to
// either make no difference.
std::string RelativeTo(const std::string& dir, const std::string& path) {
  const std::string folder = RealPath(DirPart(path));
  if (folder.empty()) return {};
  const std::string name = BareName(path);
  if (folder == dir) return name;
  const std::string prefix = JoinPath(dir, "");
  if (folder.compare(0, prefix.size(), prefix) != 0) return {};
  return JoinPath(folder.substr(prefix.size()), name);
}

}  // namespace

std::vector<std::string> OwnOutputs(const Project& project, const std::string& dir) {
  std::vector<std::string> own = {kUpdateReportFile};
  const bool appname_names_files = AppnameMakesFileName(project.Appname);
  if (appname_names_files) {
    own.push_back(BatchFileName(project));
    own.push_back(ShellScriptName(project));
  }
  auto add = [&](const std::string& path) {
    if (std::string relative = RelativeTo(dir, path); !relative.empty()) own.push_back(std::move(relative));
  };
  if (!project.ProjectFile.empty()) add(AbsolutePath(project.ProjectFile));
  const ArchiveSettings& settings = project.Archives();
  // A template's names were checked when the project was read, whatever the Appname.
  if (appname_names_files || !settings.archive_name.empty())
    for (int c = 0; c < kCategoryCount; ++c) {
      // Where packing puts them, and where the batch file's and the script's
      // ZIP program does when the destination is no folder of its own; a
      // relative destination starts at the source directory. The ZIP
      // archives' names stay the program's own whatever the formats.
      for (const std::string& archive : {PackedArchiveName(project, c), ArchiveName(project, c)})
        add(!archive.empty() && archive[0] == kSeparator ? archive : JoinPath(dir, archive));
      for (const ArchiveFormat format : settings.formats)
        if (format != ArchiveFormat::kZip) {
          const std::string archive = PackedArchiveName(project, c, format);
          add(!archive.empty() && archive[0] == kSeparator ? archive : JoinPath(dir, archive));
        }
    }
  if (const std::string checksums = ChecksumsFileName(settings, project.Appname); !checksums.empty())
    if (const std::string path = JoinPath(project.DestPath, checksums); path[0] == kSeparator) add(path);
  // The same archive twice when the destination ends in "/".
  std::sort(own.begin(), own.end());
  own.erase(std::unique(own.begin(), own.end()), own.end());
  return own;
}

void LeaveOwnOutputsOutOfListings(Project& project) {
  project.Unused.SetOwnFiles([&project](const std::string& dir) { return OwnOutputs(project, dir); });
}

}  // namespace zq
