#include "core/project.h"

#include "platform/error.h"
#include "platform/names.h"

namespace zq {

Project::Project() : caption_(TitleText + Appname) {
  Unused.SetListedListener([this] { ShowStatus(); });
}

void Project::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (observer_) observer_->CaptionChanged(caption_);
}

void Project::SetStatusText(const std::string& text) {
  status_text_ = text;
  ShowStatus();
}

void Project::ShowStatus() {
  status_ = status_text_;
  // Such names are listed nowhere; the user should know they are there.
  if (const int n = Unused.LineBreakNames(); n == 1)
    status_ += " (1 file with a line break in its name is not listed)";
  else if (n > 1)
    status_ += " (" + std::to_string(n) + " files with line breaks in their names are not listed)";
  if (observer_) observer_->StatusChanged(status_);
}

void Project::ClearAllLists() {
  for (auto& list : Categories) list.Clear();
  TrashList.Clear();
  Unused.Clear();
  UpdateTrashIndicator();
}

bool Project::MoveToCategory(NameList& source, NameList& target) {
  int index = source.Selected();
  if (index < 0) return false;
  const int added = target.Add(BareName(source.At(index)));
  // Dropped on itself: the copy may have landed before the dragged entry.
  if (&source == &target && added <= index) ++index;
  source.Delete(index);
  return true;
}

void Project::MoveToTrash(NameList& source) {
  const int index = source.Selected();
  if (index < 0) throw Error("List index out of bounds (-1)");
  TrashList.Add(source.At(index));
  source.Delete(index);
}

void Project::RestoreTrash() {
  if (!TrashList.Empty()) {
    Unused.AddMany(TrashList.Items());
    TrashList.Clear();
  }
  UpdateTrashIndicator();
}

void Project::UpdateTrashIndicator() {
  trash_picture_ = TrashList.Empty() ? 0 : 1;
  trash_label_ = "Files: " + std::to_string(TrashList.Count());
  if (observer_) observer_->TrashIndicatorChanged(trash_picture_, trash_label_);
}

std::string Project::SourceDir() const {
  if (SourcePath.empty() || SourcePath[0] == kSeparator) return SourcePath;
  return DirPart(ProjectFile) + SourcePath;
}

ProjectSnapshot::ProjectSnapshot(const Project& project)
    : appname_(project.Appname),
      zip_path_(project.ZIPPath),
      dest_path_(project.DestPath),
      source_path_(project.SourcePath),
      project_file_(project.ProjectFile),
      caption_(project.Caption()),
      status_text_(project.status_text_),
      trash_(project.TrashList.Items()),
      trash_picture_(project.TrashPicture()),
      trash_label_(project.TrashLabel()),
      unused_(project.Unused.SavedState()) {
  for (size_t c = 0; c < 4; ++c) {
    categories_[c] = project.Categories[c].Items();
    selected_[c] = project.Categories[c].Selected();
  }
  selected_[4] = project.TrashList.Selected();
}

void ProjectSnapshot::Restore(Project& project) {
  project.Appname = std::move(appname_);
  project.ZIPPath = std::move(zip_path_);
  project.DestPath = std::move(dest_path_);
  project.SourcePath = std::move(source_path_);
  project.ProjectFile = std::move(project_file_);
  auto put_back = [](NameList& list, std::vector<std::string>& items, int selected) {
    list.Assign(std::move(items));
    if (selected >= 0 && selected < list.Count()) list.Select(selected);
  };
  for (size_t c = 0; c < 4; ++c) put_back(project.Categories[c], categories_[c], selected_[c]);
  put_back(project.TrashList, trash_, selected_[4]);
  project.Unused.Restore(std::move(unused_));
  project.trash_picture_ = trash_picture_;
  project.trash_label_ = std::move(trash_label_);
  if (project.observer_) project.observer_->TrashIndicatorChanged(project.trash_picture_, project.trash_label_);
  project.SetCaption(caption_);
  project.SetStatusText(status_text_);
}

}  // namespace zq
