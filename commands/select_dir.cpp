#include "commands/select_dir.h"

#include "platform/message_patterns.h"

namespace zq {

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
