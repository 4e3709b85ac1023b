#include "core/project.h"

#include <algorithm>
#include <stdexcept>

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

void Project::SetStatusText(Message text) {
  status_text_ = std::move(text);
  ShowStatus();
}

void Project::ShowStatus() {
  // Such names are listed nowhere; the user should know they are there.
  if (const int n = Unused.LineBreakNames(); n == 1)
    status_ = Message(msg::kOneLineBreakNotListed, status_text_);
  else if (n > 1)
    status_ = Message(msg::kLineBreaksNotListed, status_text_, n);
  else
    status_ = status_text_;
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
  const bool held = HistoryHolds();
  const Name name = source.At(index);
  NameArray moved = NameArray::Of({name});
  const int added = target.Add(CategoryName(name));
  // Dropped on itself: the copy may have landed before the dragged entry.
  if (&source == &target && added <= index) ++index;
  source.Delete(index);
  Record(held, source, target, std::move(moved));
  return true;
}

void Project::MoveToTrash(NameList& source) {
  const int index = source.Selected();
  if (index < 0) throw Error(Message(msg::kListIndexOutOfBounds, -1));
  const bool held = HistoryHolds();
  TrashList.Add(source.At(index));
  source.Delete(index);
  Record(held, source, TrashList, NameArray::Of({TrashList.At(TrashList.Count() - 1)}));
}

void Project::RestoreTrash() {
  if (!TrashList.Empty()) {
    const bool held = HistoryHolds();
    NameArray names = TrashList.Items();
    Unused.AddMany(names);
    TrashList.Clear();
    Record(held, TrashList, Unused, std::move(names));
  }
  UpdateTrashIndicator();
}

void Project::UpdateTrashIndicator() {
  trash_picture_ = TrashList.Empty() ? kEmptyCan : kFullCan;
  trash_label_ = Message(msg::kTrashCount, TrashList.Count());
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
      trash_picture_(project.TrashPicture()),
      trash_label_(project.TrashLabel()),
      unused_(project.Unused.SavedState()) {
  for (size_t c = 0; c < kCategoryCount; ++c) {
    categories_[c] = project.Categories[c].Items();
    selected_[c] = project.Categories[c].Selected();
  }
  trash_ = project.TrashList.Items();
  selected_[kCategoryCount] = project.TrashList.Selected();
}

void ProjectSnapshot::Restore(Project& project) {
  project.Appname = std::move(appname_);
  project.ZIPPath = std::move(zip_path_);
  project.DestPath = std::move(dest_path_);
  project.SourcePath = std::move(source_path_);
  project.ProjectFile = std::move(project_file_);
  // Lists never emptied are as they were: they are put back all the same,
  // so that every list counts as filled anew.
  auto put_back = [](NameList& list, NameArray& items, int selected) {
    list.Assign(std::move(items));
    if (selected >= 0 && selected < list.Count()) list.Select(selected);
  };
  for (size_t c = 0; c < kCategoryCount; ++c) put_back(project.Categories[c], categories_[c], selected_[c]);
  put_back(project.TrashList, trash_, selected_[kCategoryCount]);
  project.Unused.Restore(std::move(unused_));
  project.trash_picture_ = trash_picture_;
  project.trash_label_ = std::move(trash_label_);
  if (project.observer_) project.observer_->TrashIndicatorChanged(project.trash_picture_, project.trash_label_);
  project.SetCaption(caption_);
  project.SetStatusText(status_text_);
}

int Project::MoveAll(NameList& source, NameList& target) {
  std::vector<int> indices(static_cast<size_t>(source.Count()));
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<int>(i);
  return MoveEntries(source, indices, target);
}

int Project::MoveShown(const std::string& mask, NameList& target) {
  return MoveEntries(Unused, Unused.Matching(mask), target);
}

int Project::MoveFolder(const std::string& folder, NameList& target) {
  if (folder.empty() || folder.back() != kSeparator) return 0;
  std::vector<int> indices;
  const NameArray& items = Unused.Items();
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].folder().starts_with(folder)) indices.push_back(static_cast<int>(i));
  return MoveEntries(Unused, indices, target);
}

int Project::MoveEntries(NameList& source, const std::vector<int>& indices, NameList& target) {
  if (indices.empty() || &source == &target) return 0;
  if (&target != &TrashList && !IsCategory(&target)) throw std::logic_error("a move goes to a category or the trash");
  const bool held = HistoryHolds();
  const bool bare = &target != &TrashList;
  std::vector<Name> added;
  added.reserve(indices.size());
  for (int index : indices) added.push_back(bare ? CategoryName(source.At(index)) : source.At(index));
  target.AddMany(NameArray::Of(added));
  Record(held, source, target, source.RemoveMany(indices));
  if (&target == &TrashList) UpdateTrashIndicator();
  return static_cast<int>(indices.size());
}

bool Project::MoveSelected(NameList& source, NameList& target) {
  const int index = source.Selected();
  if (index < 0) return false;
  if (&target == &TrashList) {
    MoveToTrash(source);
    UpdateTrashIndicator();
  } else {
    MoveToCategory(source, target);
  }
  // The next name stands where the moved one stood; a drop on itself leaves it there too.
  source.Select(std::min(index, source.Count() - 1));
  return true;
}

void Project::Record(bool held, NameList& from, NameList& to, NameArray names) {
  if (!held) history_.clear();  // the earlier moves were made on lists filled since
  history_.push_back({&from, &to, std::move(names)});
  fills_ = ListFills();
}

bool Project::CanUndo() const {
  return !history_.empty() && HistoryHolds();
}

NameList* Project::Undo() {
  if (!CanUndo()) {
    history_.clear();
    return nullptr;
  }
  Move& move = history_.back();
  NameList& to = *move.to;
  // Where the names stand in the list they went to.
  std::vector<int> at;
  at.reserve(move.names.size());
  if (to.order() == NameList::kArrival) {
    // The trash got them last, at its end.
    const int first = to.Count() - static_cast<int>(move.names.size());
    for (size_t k = 0; first >= 0 && k < move.names.size(); ++k)
      if (to.At(first + static_cast<int>(k)) == move.names[k]) at.push_back(first + static_cast<int>(k));
  } else {
    std::vector<Name> added(move.names.begin(), move.names.end());
    if (IsCategory(&to))
      for (auto& name : added) name = CategoryName(name);
    if (!std::is_sorted(added.begin(), added.end(), ListOrder())) std::sort(added.begin(), added.end(), ListOrder());
    // Both in list order: one walk finds every name, equal ones side by side.
    const NameArray& items = to.Items();
    size_t i = 0;
    for (const Name& name : added) {
      while (i < items.size() && ListOrder()(items[i], name)) ++i;
      if (i == items.size() || items[i] != name) break;
      at.push_back(static_cast<int>(i++));
    }
  }
  if (at.size() != move.names.size()) {
    history_.clear();  // not as the move left it: nothing is taken back
    return nullptr;
  }
  Move taken = std::move(move);
  history_.pop_back();
  to.RemoveMany(at);
  const std::string single = taken.names.size() == 1 ? taken.names[0].str() : std::string();
  const bool one = taken.names.size() == 1;
  taken.from->AddMany(taken.names);
  if (one && taken.from->order() == NameList::kSorted) taken.from->Select(taken.from->IndexOf(single));
  if (taken.from == &TrashList || &to == &TrashList) UpdateTrashIndicator();
  fills_ = ListFills();
  return taken.from;
}

Project::Fills Project::ListFills() const {
  return {Categories[0].Fills(), Categories[1].Fills(), Categories[2].Fills(),
          Categories[3].Fills(), TrashList.Fills(),     Unused.Fills()};
}

bool Project::IsCategory(const NameList* list) const {
  for (const auto& category : Categories)
    if (list == &category) return true;
  return false;
}

}  // namespace zq
