/*
 * Handles a drop in two steps: MeaningOfDrop looks at the paths and the disk without touching the
 * project, and DropCommand then runs the command that fits the result. The dropped path takes the
 * place of a dialog's answer there.
 */
#include "commands/drop.h"

#include "commands/select_dir.h"
#include "platform/fs.h"

namespace zq {

namespace {

bool HasProjectExtension(const std::string& path) {
  static const std::string kExtension = ".qln";
  // The path must be longer than the extension, so ".qln" alone fails; this also keeps the
  // subtraction below from wrapping.
  if (path.size() <= kExtension.size()) return false;
  for (size_t i = 0; i < kExtension.size(); ++i) {
    char c = path[path.size() - kExtension.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kExtension[i]) return false;
  }
  return true;
}

}  // namespace

DropMeaning MeaningOfDrop(const std::vector<std::string>& paths) {
  if (paths.size() != 1 || paths[0].empty()) return {};
  const std::string& path = paths[0];
  // Tested before the extension, so a directory named "old.qln" becomes the source directory.
  if (DirectoryExists(path)) return {DropMeaning::kSourceDir, path};
  if (HasProjectExtension(path) && RegularFileExists(path)) return {DropMeaning::kOpenProject, path};
  return {};
}

void DropCommand(Project& project, ProjectSession& session, FileMenuDialogs& dialogs, const DropMeaning& drop) {
  switch (drop.action) {
    case DropMeaning::kSourceDir:
      SelectGivenDirCommand(project, drop.path);
      break;
    case DropMeaning::kOpenProject:
      OpenProjectFileCommand(project, session, dialogs, drop.path);
      break;
    case DropMeaning::kRefused:
      break;
  }
}

}  // namespace zq
