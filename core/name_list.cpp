#include "core/name_list.h"

#include <algorithm>
#include <stdexcept>

#include "platform/error.h"
#include "platform/names.h"

namespace zq {

int NameList::Add(std::string name) {
  size_t pos = items_.size();
  if (order_ == kSorted)
    pos = static_cast<size_t>(std::upper_bound(items_.begin(), items_.end(), name, NameOrder()) - items_.begin());
  const int index = static_cast<int>(pos);
  if (observer_) observer_->BeginInsert(index);
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(pos), std::move(name));
  ++changes_;
  if (selected_ >= index) ++selected_;
  if (observer_) observer_->EndInsert();
  return index;
}

void NameList::AddMany(std::vector<std::string> names) {
  if (names.empty()) return;
  ++changes_;
  if (observer_) observer_->BeginReset();
  if (order_ == kSorted) {
    // A saved project hands its names over in order already.
    if (!std::is_sorted(names.begin(), names.end(), NameOrder())) SortNames(names);
    // Merged in place from the back, so the list needs no second copy. On a
    // tie the name already there comes first, as Add places a new name after
    // its equals.
    const int old_selected = selected_;
    size_t i = items_.size(), j = names.size();
    items_.resize(i + j);
    const auto at = [this](size_t k) { return items_.begin() + static_cast<std::ptrdiff_t>(k); };
    if (j * 32 < i) {
      // A few names into a long list (a Restore): each finds its place by a
      // binary search and the old names after it move up in one block.
      while (j > 0) {
        const size_t place = static_cast<size_t>(std::upper_bound(at(0), at(i), names[j - 1], NameOrder()) - at(0));
        if (old_selected >= static_cast<int>(place) && old_selected < static_cast<int>(i))
          selected_ = old_selected + static_cast<int>(j);
        std::move_backward(at(place), at(i), at(i + j));
        i = place;
        --j;
        items_[i + j] = std::move(names[j]);
      }
    } else {
      size_t out = items_.size();
      while (j > 0) {
        if (i > 0 && NameLess(names[j - 1], items_[i - 1])) {
          --i;
          if (static_cast<int>(i) == old_selected) selected_ = static_cast<int>(out - 1);
          items_[--out] = std::move(items_[i]);
        } else {
          items_[--out] = std::move(names[--j]);
        }
      }
    }
  } else {
    items_.insert(items_.end(), std::make_move_iterator(names.begin()), std::make_move_iterator(names.end()));
  }
  if (observer_) observer_->EndReset();
  // A reset loses a view's selection: tell it again where the entry stands.
  if (selected_ != -1) AnnounceSelection();
}

template <class Change>
void NameList::ReplaceContent(Change change) {
  if (observer_) observer_->BeginReset();
  const int old_selected = selected_;
  change();
  ++fills_;
  ++changes_;
  selected_ = -1;
  if (observer_) observer_->EndReset();
  if (old_selected != -1) AnnounceSelection();
}

void NameList::Assign(std::vector<std::string> names) {
  ReplaceContent([&] {
    items_ = std::move(names);
    if (order_ == kSorted && !std::is_sorted(items_.begin(), items_.end(), NameOrder())) SortNames(items_);
  });
}

void NameList::AssignUnmarked(const std::vector<char>& marked) {
  if (marked.size() != items_.size()) throw std::logic_error("AssignUnmarked needs one flag per entry");
  ReplaceContent([&] {
    size_t out = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
      if (marked[i]) continue;
      if (out != i) items_[out] = std::move(items_[i]);
      ++out;
    }
    items_.resize(out);
  });
}

void NameList::CheckIndex(int index) const {
  if (index < 0 || index >= Count())
    throw Error("List index out of bounds (" + std::to_string(index) + ")");
}

void NameList::Delete(int index) {
  CheckIndex(index);
  if (observer_) observer_->BeginRemove(index);
  items_.erase(items_.begin() + index);
  ++changes_;
  bool lost = false;
  if (selected_ == index) {
    selected_ = -1;
    lost = true;
  } else if (selected_ > index) {
    --selected_;
  }
  if (observer_) observer_->EndRemove();
  if (lost) AnnounceSelection();
}

std::vector<std::string> NameList::RemoveMany(const std::vector<int>& indices) {
  std::vector<std::string> removed;
  if (indices.empty()) return removed;
  for (size_t k = 0; k < indices.size(); ++k)
    if (k > 0 && indices[k] <= indices[k - 1]) throw Error("List index out of bounds (" + std::to_string(indices[k]) + ")");
  CheckIndex(indices.front());
  CheckIndex(indices.back());
  removed.reserve(indices.size());
  if (observer_) observer_->BeginReset();
  const int old_selected = selected_;
  selected_ = -1;
  size_t out = static_cast<size_t>(indices.front()), next = 0;
  for (size_t i = out; i < items_.size(); ++i) {
    if (next < indices.size() && static_cast<size_t>(indices[next]) == i) {
      removed.push_back(std::move(items_[i]));
      ++next;
      continue;
    }
    if (static_cast<int>(i) == old_selected) selected_ = static_cast<int>(out);
    if (out != i) items_[out] = std::move(items_[i]);
    ++out;
  }
  if (old_selected >= 0 && old_selected < indices.front()) selected_ = old_selected;
  items_.resize(out);
  ++changes_;
  if (observer_) observer_->EndReset();
  // A reset loses a view's selection: tell it again, also when the entry went.
  if (old_selected != -1) AnnounceSelection();
  return removed;
}

void NameList::Clear() {
  Assign({});
}

std::vector<std::string> NameList::TakeAll() {
  std::vector<std::string> names;
  ReplaceContent([&] { names.swap(items_); });
  return names;
}

int NameList::IndexOf(const std::string& name) const {
  if (order_ == kSorted) {
    // Equal bytes imply equal folded order, so the first match lies in the equal range.
    auto range = std::equal_range(items_.begin(), items_.end(), name, NameOrder());
    for (auto it = range.first; it != range.second; ++it)
      if (*it == name) return static_cast<int>(it - items_.begin());
    return -1;
  }
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i] == name) return static_cast<int>(i);
  return -1;
}

void NameList::Select(int index) {
  if (index != -1) CheckIndex(index);
  if (index == selected_) return;
  selected_ = index;
  AnnounceSelection();
  OnSelected();
}

void NameList::AnnounceSelection() {
  if (observer_) observer_->SelectionChanged(selected_);
  OnSelectionChanged();
}

}  // namespace zq
