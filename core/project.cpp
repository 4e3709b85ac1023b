/*
 * Moves names between the four category lists, the trash and the unused list, and keeps a history
 * from which moves can be taken back. A move reads HistoryHolds before touching a list, fills the
 * target, empties the source, and then records the names as the source held them along with the
 * fill counts of the six lists. Undo relies on those counts and on finding the moved names still
 * in place; otherwise it drops the history. The project's caption, status and trash texts are kept
 * here too and passed to an observer when one is set, and a snapshot can put the whole state back.
 */
#include "core/project.h"

#include <algorithm>
#include <stdexcept>

#include "core/folder_tree.h"
#include "platform/error.h"
#include "platform/names.h"

namespace zq {

// The listeners capture `this` and the lists' addresses, so the project has to stay where it was
// built. They test observer_ when they run, not here, so an observer set later is told as well.
Project::Project() : caption_(TitleText + Appname) {
  // The status is made again after a listing because its notes count the names that listing left
  // out.
  Unused.SetListedListener([this] {
    TakeListedSizes();
    ShowStatus();
  });
  const auto tell = [this](NameList& list) {
    list.SetTotalsListener([this, &list] {
      if (observer_) observer_->ListTotalsChanged(list);
    });
  };
  for (auto& list : Categories) tell(list);
  tell(TrashList);
  tell(Unused);
}

void Project::TakeListedSizes() {
  const NameArray& listing = Unused.Items();
  for (auto& list : Categories) list.TakeSizesFrom(listing);
  TrashList.TakeSizesFrom(listing);
}

void Project::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (observer_) observer_->CaptionChanged(caption_);
}

// The text is kept apart from what is shown, so that a later listing can put new notes on the same
// text.
void Project::SetStatusText(Message text) {
  status_text_ = std::move(text);
  ShowStatus();
}

void Project::SetArchives(ArchiveSettings settings) {
  archives_ = std::move(settings);
  Unused.SetFolderLinks(archives_.keep_links);
}

// Starts from status_text_ every time, so notes never pile up over repeated calls. The second note
// wraps the result of the first: with one line-break name and three folder links, the text goes
// into kOneLineBreakNotListed, and that message goes into kFolderLinksNotListed with 3.
void Project::ShowStatus() {
  // Such names are listed nowhere; the user should know they are there.
  if (const int n = Unused.LineBreakNames(); n == 1)
    status_ = Message(msg::kOneLineBreakNotListed, status_text_);
  else if (n > 1)
    status_ = Message(msg::kLineBreaksNotListed, status_text_, n);
  else
    status_ = status_text_;
  // Nor are the links to folders, unless links are kept.
  if (const int n = Unused.FolderLinksLeftOut(); n == 1)
    status_ = Message(msg::kOneFolderLinkNotListed, status_);
  else if (n > 1)
    status_ = Message(msg::kFolderLinksNotListed, status_, n);
  if (observer_) observer_->StatusChanged(status_);
}

void Project::ClearAllLists() {
  for (auto& list : Categories) list.Clear();
  TrashList.Clear();
  Unused.Clear();
  UpdateTrashIndicator();
}

// `held` is asked before the edits, because HistoryHolds compares the fill counts of this moment
// with those of the last recorded move; Record stores the counts found after the edits.
bool Project::MoveToCategory(NameList& source, NameList& target) {
  int index = source.Selected();
  if (index < 0) return false;
  const bool held = HistoryHolds();
  const Name name = source.At(index);
  // Made before the deletion: a Name is a bare handle, valid while some list or array holds its
  // chunk, and the source may let go of it. The name is kept with its folder, even if the target
  // gets it bare.
  NameArray moved = NameArray::Of({name});
  const int added = target.Add(CategoryName(name));
  // Dropped on itself: the copy may have landed before the dragged entry.
  if (&source == &target && added <= index) ++index;
  // For example, entry 3 dropped on its own list with the copy landing at 2 has been pushed to 4,
  // and 4 is what must go.
  source.Delete(index);
  Record(held, source, target, std::move(moved));
  return true;
}

// Leaves the trash indicator to the caller, as MoveSelected shows. The throw comes before any
// change.
void Project::MoveToTrash(NameList& source) {
  const int index = source.Selected();
  if (index < 0) throw Error(Message(msg::kListIndexOutOfBounds, -1));
  const bool held = HistoryHolds();
  TrashList.Add(source.At(index));
  source.Delete(index);
  // The trash keeps the order of arrival, so the name just added is its last one. Reading it back
  // from there gives a handle whose chunk the trash holds.
  Record(held, source, TrashList, NameArray::Of({TrashList.At(TrashList.Count() - 1)}));
}

void Project::RestoreTrash() {
  if (!TrashList.Empty()) {
    const bool held = HistoryHolds();
    // A copy that shares the trash's array, taken before Clear so that there is still something to
    // record.
    NameArray names = TrashList.Items();
    Unused.AddMany(names);
    TrashList.Clear();
    Record(held, TrashList, Unused, std::move(names));
  }
  // Runs for an empty trash too, so the design picture gives way to the empty can.
  UpdateTrashIndicator();
}

void Project::UpdateTrashIndicator() {
  trash_picture_ = TrashList.Empty() ? kEmptyCan : kFullCan;
  trash_label_ = Message(msg::kTrashCount, TrashList.Count());
  if (observer_) observer_->TrashIndicatorChanged(trash_picture_, trash_label_);
}

// An empty or absolute path is returned as it is. A relative one is put straight after the project
// file's directory, with no separator added.
std::string Project::SourceDir() const {
  if (SourcePath.empty() || SourcePath[0] == kSeparator) return SourcePath;
  return DirPart(ProjectFile) + SourcePath;
}

// Takes status_text_, not StatusText(): Restore passes it through SetStatusText, which adds the
// notes again, and they would otherwise appear twice.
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
      unused_(project.Unused.SavedState()),
      rules_(project.Rules()),
      archives_(project.Archives()) {
  for (size_t c = 0; c < kCategoryCount; ++c) {
    categories_[c] = project.Categories[c].Items();
    selected_[c] = project.Categories[c].Selected();
  }
  trash_ = project.TrashList.Items();
  selected_[kCategoryCount] = project.TrashList.Selected();
}

// Works once per snapshot, since most of the fields are moved out. The lists go back before the
// status text, because the notes are counted from the unused list.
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
    // A stored -1 means nothing was selected and is skipped.
    if (selected >= 0 && selected < list.Count()) list.Select(selected);
  };
  for (size_t c = 0; c < kCategoryCount; ++c) put_back(project.Categories[c], categories_[c], selected_[c]);
  put_back(project.TrashList, trash_, selected_[kCategoryCount]);
  project.Unused.Restore(std::move(unused_));
  // Set directly, not through SetRules, so RulesChanges() does not count it.
  project.rules_ = std::move(rules_);
  project.archives_ = std::move(archives_);  // the unused list's state has its links option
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
  const int moved = MoveEntries(Unused, Unused.Matching(mask), target);
  // A positive count means MoveEntries has just recorded this move, so back() exists and is the
  // right one. The mask is what makes LastBulkMove offer it.
  if (moved > 0) history_.back().mask = mask;
  return moved;
}

// The unused list takes the other overload so that the mask is remembered; moves out of other
// lists keep none and are not offered by LastBulkMove.
int Project::MoveShown(NameList& source, const std::string& mask, NameList& target) {
  if (&source == &Unused) return MoveShown(mask, target);
  return MoveEntries(source, MatchingNames(source.Items(), mask, Subdirectories()), target);
}

int Project::MoveNames(NameList& source, const std::vector<int>& indices, NameList& target) {
  return MoveEntries(source, indices, target);
}

int Project::MoveFolder(const std::string& folder, NameList& target) {
  if (folder.empty() || folder.back() != kSeparator) return 0;
  const IndexRange below = NamesBelow(Unused.Items(), folder);
  std::vector<int> indices(static_cast<size_t>(below.size()));
  // A range starting at 4 with three names gives 4, 5, 6: ascending, as MoveEntries needs.
  for (int i = 0; i < below.size(); ++i) indices[static_cast<size_t>(i)] = below.first + i;
  const int moved = MoveEntries(Unused, indices, target);
  if (moved > 0) {
    history_.back().mask = folder;
    history_.back().folder = true;
  }
  return moved;
}

// The result points into history_, so it must not be kept past the next change to the history.
std::optional<Project::BulkMove> Project::LastBulkMove() const {
  if (!CanUndo() || history_.back().mask.empty()) return std::nullopt;
  const Move& move = history_.back();
  return BulkMove{move.mask, move.folder, move.to, &move.names};
}

// Only the mask goes; the move itself can still be undone.
void Project::ForgetBulkMove() {
  if (!history_.empty()) history_.back().mask.clear();
}

void Project::SetRules(RuleSet rules) {
  auto texts = [](const RuleSet& set) {
    std::vector<std::string> out;
    for (const Rule& rule : set.rules()) out.push_back(RuleText(rule));
    return out;
  };
  if (texts(rules) != texts(rules_)) ++rules_changes_;
  rules_ = std::move(rules);
}

NameList* Project::ListOfRule(RuleCategory category) {
  switch (category) {
    case RuleCategory::kProgram:
      return &Categories[kProgram];
    case RuleCategory::kHelp:
      return &Categories[kHelp];
    case RuleCategory::kData:
      return &Categories[kData];
    case RuleCategory::kSource:
      return &Categories[kSource];
    case RuleCategory::kTrash:
      return &TrashList;
    case RuleCategory::kUnused:
      break;
  }
  return nullptr;
}

std::optional<RuleCategory> Project::RuleCategoryOf(const NameList& list) const {
  // The cast below takes a category's index for its RuleCategory, so the two numberings must
  // agree.
  static_assert(kProgram == 0 && kSource == 3);
  for (size_t c = 0; c < kCategoryCount; ++c)
    if (&list == &Categories[c]) return static_cast<RuleCategory>(c);
  if (&list == &TrashList) return RuleCategory::kTrash;
  return std::nullopt;
}

// Sorts the indices by target first, then fills the targets, and empties the unused list last.
// With indices 2, 5, 7 matched by help, trash and help rules, help takes 2 and 7, the trash takes
// 5, and the second move is joined to the first.
std::vector<size_t> Project::PlaceUnused(const std::vector<int>& indices) {
  std::vector<size_t> rule_of(indices.size(), RuleSet::kNone);
  if (rules_.empty() || indices.empty()) return rule_of;
  // The targets in the order of the categories, the trash last.
  constexpr size_t kTargets = kCategoryCount + 1;
  std::vector<int> taken[kTargets];
  std::vector<int> all;
  RuleSet::Matcher matcher(rules_);
  for (size_t k = 0; k < indices.size(); ++k) {
    const size_t rule = matcher.FirstMatch(Unused.At(indices[k]));
    rule_of[k] = rule;
    // A U rule still shows up in the returned value, but its name is not moved.
    if (rule == RuleSet::kNone || rules_[rule].category == RuleCategory::kUnused) continue;
    // Indexed by the category's own value, so the trash must have the value kCategoryCount, the
    // last slot.
    taken[static_cast<size_t>(rules_[rule].category)].push_back(indices[k]);
    all.push_back(indices[k]);
  }
  if (all.empty()) return rule_of;

  const bool held = HistoryHolds();
  std::vector<Move> step;
  for (size_t t = 0; t < kTargets; ++t) {
    if (taken[t].empty()) continue;
    NameList& target = *ListOfRule(static_cast<RuleCategory>(t));
    std::vector<Name> names, added;
    names.reserve(taken[t].size());
    added.reserve(taken[t].size());
    for (const int index : taken[t]) {
      names.push_back(Unused.At(index));
      added.push_back(&target == &TrashList ? names.back() : CategoryName(names.back()));
    }
    target.AddMany(NameArray::Of(added));
    // Holds the names with their folders, not the possibly bare ones added to the target, so that
    // Undo can return full paths.
    Move move{&Unused, &target, NameArray::Of(names)};
    move.joined = !step.empty();
    step.push_back(std::move(move));
  }
  // Done after the last target is filled: removing earlier would shift the indices still to be
  // read.
  Unused.RemoveMany(all);
  // Record would not do here: with `held` false it clears the history at each call and would lose
  // the earlier moves of this same step.
  if (!held) history_.clear();
  for (Move& move : step) history_.push_back(std::move(move));
  fills_ = ListFills();
  if (!taken[kCategoryCount].empty()) UpdateTrashIndicator();
  return rule_of;
}

// The common path of the bulk moves. Nothing to move, or a source that is its own target, returns
// 0 and leaves the history alone.
int Project::MoveEntries(NameList& source, const std::vector<int>& indices, NameList& target) {
  if (indices.empty() || &source == &target) return 0;
  const bool back = &target == &Unused && (&source == &TrashList || IsCategory(&source));
  if (&target != &TrashList && !IsCategory(&target) && !back)
    throw std::logic_error("a move goes to a category, the trash, or back to the unused list");
  const bool held = HistoryHolds();
  const bool bare = IsCategory(&target);
  std::vector<Name> added;
  added.reserve(indices.size());
  for (int index : indices) added.push_back(bare ? CategoryName(source.At(index)) : source.At(index));
  target.AddMany(NameArray::Of(added));
  // RemoveMany returns the names as the source held them, and as an argument it runs before Record
  // reads the new fill counts.
  Record(held, source, target, source.RemoveMany(indices));
  // A sorted list finds the places again by itself; a list in order of arrival cannot, so they are
  // written down.
  if (source.order() == NameList::kArrival) history_.back().places = indices;
  if (&target == &TrashList || &source == &TrashList) UpdateTrashIndicator();
  return static_cast<int>(indices.size());
}

// The index is cut to the new last entry afterwards: moving entry 4 of five selects 3, and a
// source left empty gets -1.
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

// Call it after both lists have changed, or the stored fill counts could be out of date at once
// and the move could not be undone.
void Project::Record(bool held, NameList& from, NameList& to, NameArray names) {
  if (!held) history_.clear();  // the earlier moves were made on lists filled since
  history_.push_back(Move{&from, &to, std::move(names)});
  fills_ = ListFills();
}

bool Project::CanUndo() const {
  return !history_.empty() && HistoryHolds();
}

std::optional<std::vector<int>> Project::PlacesOf(const Move& move) const {
  const NameList& to = *move.to;
  std::vector<int> at;
  at.reserve(move.names.size());
  if (to.order() == NameList::kArrival) {
    // The trash got them last, at its end.
    const int first = to.Count() - static_cast<int>(move.names.size());
    // With ten names in the trash and three moved, entries 7, 8 and 9 are compared. A mismatch
    // leaves `at` short, and a trash now smaller than the move makes `first` negative; both end as
    // nothing.
    for (size_t k = 0; first >= 0 && k < move.names.size(); ++k)
      if (to.At(first + static_cast<int>(k)) == move.names[k]) at.push_back(first + static_cast<int>(k));
  } else {
    std::vector<Name> added(move.names.begin(), move.names.end());
    if (IsCategory(&to))
      for (auto& name : added) name = CategoryName(name);
    // Dropping the folders can break the order the names had in their source, and the walk below
    // needs both sides sorted.
    if (!std::is_sorted(added.begin(), added.end(), ListOrder())) std::sort(added.begin(), added.end(), ListOrder());
    // Both in list order: one walk finds every name, equal ones side by side.
    const NameArray& items = to.Items();
    size_t i = 0;
    for (const Name& name : added) {
      while (i < items.size() && ListOrder()(items[i], name)) ++i;
      if (i == items.size() || items[i] != name) break;
      // Stepping past each hit gives equal names places of their own: two equal names at 0 and 1
      // yield 0 and 1, not 0 twice.
      at.push_back(static_cast<int>(i++));
    }
  }
  if (at.size() != move.names.size()) return std::nullopt;
  return at;
}

NameList* Project::Undo() {
  if (!CanUndo()) {
    history_.clear();
    return nullptr;
  }
  // The last step: its moves came from one list, each to a list of its own.
  size_t first = history_.size() - 1;
  while (first > 0 && history_[first].joined) --first;
  // Every place is looked up before any list is touched, so a step that cannot be taken back whole
  // changes no list.
  std::vector<std::vector<int>> places;
  for (size_t m = first; m < history_.size(); ++m) {
    std::optional<std::vector<int>> at = PlacesOf(history_[m]);
    if (!at) {
      history_.clear();  // not as the step left it: nothing is taken back
      return nullptr;
    }
    places.push_back(std::move(*at));
  }
  std::vector<Move> taken(std::make_move_iterator(history_.begin() + static_cast<std::ptrdiff_t>(first)),
                          std::make_move_iterator(history_.end()));
  history_.erase(history_.begin() + static_cast<std::ptrdiff_t>(first), history_.end());
  NameList* from = taken.front().from;
  size_t count = 0;
  bool trash = from == &TrashList;
  for (size_t m = 0; m < taken.size(); ++m) {
    // The moves of one step have different targets, so removing from one does not shift the places
    // found in another.
    taken[m].to->RemoveMany(places[m]);
    count += taken[m].names.size();
    trash = trash || taken[m].to == &TrashList;
  }
  const std::string single = count == 1 ? taken.front().names[0].str() : std::string();
  if (taken.size() == 1 && !taken.front().places.empty()) {
    // Back among the names it kept, each where it stood: the trash's order is the order of throwing.
    const Move& move = taken.front();
    std::vector<Name> names;
    names.reserve(static_cast<size_t>(from->Count()) + move.names.size());
    size_t kept = 0, back = 0;
    // Merges two sequences by final position. With places 1 and 3 and three names kept, the result
    // is kept, moved, kept, moved, kept. This needs the places ascending.
    for (size_t at = 0; at < static_cast<size_t>(from->Count()) + move.names.size(); ++at) {
      if (back < move.places.size() && static_cast<size_t>(move.places[back]) == at)
        names.push_back(move.names[back++]);
      else
        names.push_back(from->At(static_cast<int>(kept++)));
    }
    from->Assign(NameArray::Of(names));
  } else if (taken.size() == 1) {
    from->AddMany(taken.front().names);
  } else {
    // Gathered into one array so that the source is rebuilt once, not once per target.
    std::vector<Name> names;
    names.reserve(count);
    for (const Move& move : taken) names.insert(names.end(), move.names.begin(), move.names.end());
    from->AddMany(NameArray::Of(names));
  }
  if (count == 1 && from->order() == NameList::kSorted) from->Select(from->IndexOf(single));
  if (trash) UpdateTrashIndicator();
  // Takes in the changes Undo made itself, so that the moves before this one can still be undone.
  fills_ = ListFills();
  return from;
}

// The counts are compared as a whole: one list filled anew is enough to make HistoryHolds false.
Project::Fills Project::ListFills() const {
  return {Categories[0].Fills(), Categories[1].Fills(), Categories[2].Fills(),
          Categories[3].Fills(), TrashList.Fills(),     Unused.Fills()};
}

// Compares addresses, not contents, so the list passed must be the project's own and not a copy.
bool Project::IsCategory(const NameList* list) const {
  for (const auto& category : Categories)
    if (list == &category) return true;
  return false;
}

}  // namespace zq
