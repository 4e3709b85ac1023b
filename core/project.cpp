#include "core/project.h"

#include "platform/error.h"
#include "platform/names.h"

namespace zq {

Project::Project() : caption_(TitleText + Appname) {}

void Project::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (observer_) observer_->CaptionChanged(caption_);
}

void Project::SetStatusText(const std::string& text) {
  status_ = text;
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

}  // namespace zq
