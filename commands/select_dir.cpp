#include "commands/select_dir.h"

#include "platform/error.h"
#include "platform/fs.h"
#include "platform/message_patterns.h"

namespace zq {

namespace {

// A folder listed alone whose files lie mostly in its subfolders looks
// nearly empty: the status bar says where the rest is and how to list it.
void NoteFilesInSubfolders(Project& project) {
  size_t below = 0;
  try {
    below = CountFilesInSubfolders(project.Unused.Directory(), kSubfolderCountLimit);
  } catch (const Error&) {
    return;  // a subfolder that cannot be read: the listing itself is complete
  }
  if (below <= static_cast<size_t>(project.Unused.Count())) return;
  const Message note = below > kSubfolderCountLimit ? Message(msg::kMoreThanFilesInSubfolders, kSubfolderCountLimit)
                       : below == 1                 ? Message(msg::kOneFileInSubfolders)
                                                    : Message(msg::kFilesInSubfolders, below);
  project.SetStatusText(note);
}

}  // namespace

void ApplySourceDir(Project& project) {
  if (project.SourcePath.empty()) project.SourcePath = project.Unused.Directory();
  project.SetStatusText(Message(msg::kSourceDir, project.SourcePath));
  project.Unused.Clear();
  // A listing made on the way is the one asked for: the list is not read twice.
  if (!project.Unused.ApplyPath(project.SourceDir())) {
    project.Unused.ReadList();
  } else if (project.Unused.Selected() != -1) {
    project.Unused.Select(-1);  // what the read would leave: nothing selected, the mask shown
  }
  if (!project.Subdirectories()) NoteFilesInSubfolders(project);
}

void SelectDirCommand(Project& project, DirectoryDialog& dialog) {
  if (project.SourcePath.empty()) project.SourcePath = project.Unused.Directory();
  std::string dir = project.SourceDir();
  if (!dialog.SelectDirectory(dir)) return;
  project.SourcePath = dir;
  ApplySourceDir(project);
}

void SelectGivenDirCommand(Project& project, const std::string& dir) {
  class Given : public DirectoryDialog {
   public:
    explicit Given(const std::string& dir) : dir_(dir) {}
    bool SelectDirectory(std::string& dir) override {
      dir = dir_;
      return true;
    }

   private:
    const std::string& dir_;
  } given(dir);
  SelectDirCommand(project, given);
}

}  // namespace zq
