#include "core/name_list.h"

#include <algorithm>
#include <utility>
#include <stdexcept>

#include "platform/error.h"
#include "platform/names.h"

namespace zq {

Name NameList::At(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= items_.size()) throw std::out_of_range("NameList::At");
  return items_[static_cast<size_t>(index)];
}

int NameList::Add(std::string_view text) {
  NameBuilder builder;
  builder.Add(text);
  const NameArray one = builder.Finish();
  return Add(one[0]);
}

int NameList::Add(Name name) {
  size_t pos = items_.size();
  if (order_ == kSorted)
    pos = static_cast<size_t>(std::upper_bound(items_.begin(), items_.end(), name, ListOrder()) - items_.begin());
  const int index = static_cast<int>(pos);
  if (observer_) observer_->BeginInsert(index);
  NameArray::Data& d = items_.Edit();
  d.names.insert(d.names.begin() + static_cast<std::ptrdiff_t>(pos), name);
  d.Keep(name.chunk());
  d.Prune();
  Tally(&name, &name + 1, 1);
  ++changes_;
  if (selected_ >= index) ++selected_;
  if (observer_) observer_->EndInsert();
  AnnounceTotals();
  return index;
}

void NameList::AddMany(const NameArray& names) {
  if (names.empty()) return;
  // Held apart from the list, so that the list's own names added again are
  // copied before the list changes.
  const NameArray added = names;
  ++changes_;
  if (observer_) observer_->BeginReset();
  NameArray::Data& d = items_.Edit();
  d.KeepAll(*added.data_);
  Tally(added.begin(), added.end(), 1);
  auto& items = d.names;
  if (order_ == kSorted) {
    // A saved project hands its names over in order already.
    std::vector<Name> sorted;
    const Name* names = added.begin();
    if (!std::is_sorted(added.begin(), added.end(), ListOrder())) {
      sorted.assign(added.begin(), added.end());
      std::sort(sorted.begin(), sorted.end(), ListOrder());
      names = sorted.data();
    }
    // Merged in place from the back, so the list needs no second copy. On a
    // tie the name already there comes first, as Add places a new name after
    // its equals.
    const int old_selected = selected_;
    size_t i = items.size(), j = added.size();
    items.resize(i + j);
    const auto at = [&items](size_t k) { return items.begin() + static_cast<std::ptrdiff_t>(k); };
    if (j * 32 < i) {
      // A few names into a long list (a Restore): each finds its place by a
      // binary search and the old names after it move up in one block.
      while (j > 0) {
        const size_t place = static_cast<size_t>(std::upper_bound(at(0), at(i), names[j - 1], ListOrder()) - at(0));
        if (old_selected >= static_cast<int>(place) && old_selected < static_cast<int>(i))
          selected_ = old_selected + static_cast<int>(j);
        std::move_backward(at(place), at(i), at(i + j));
        i = place;
        --j;
        items[i + j] = names[j];
      }
    } else {
      size_t out = items.size();
      while (j > 0) {
        if (i > 0 && ListOrder()(names[j - 1], items[i - 1])) {
          --i;
          if (static_cast<int>(i) == old_selected) selected_ = static_cast<int>(out - 1);
          items[--out] = items[i];
        } else {
          items[--out] = names[--j];
        }
      }
    }
  } else {
    items.insert(items.end(), added.begin(), added.end());
  }
  if (observer_) observer_->EndReset();
  AnnounceTotals();
  // A reset loses a view's selection: tell it again where the entry stands.
  if (selected_ != -1) AnnounceSelection();
}

NameArray NameList::InListOrder(std::vector<std::string> texts) const {
  if (order_ == kSorted && !std::is_sorted(texts.begin(), texts.end(), NameOrder())) SortNames(texts);
  return NameArray(texts);
}

void NameList::AddMany(std::vector<std::string> texts) { AddMany(InListOrder(std::move(texts))); }

void NameList::Assign(std::vector<std::string> texts) { Assign(InListOrder(std::move(texts))); }

template <class Change>
void NameList::ReplaceContent(Change change) {
  if (observer_) observer_->BeginReset();
  const int old_selected = selected_;
  change();
  bytes_ = 0;
  unsized_ = 0;
  Tally(items_.begin(), items_.end(), 1);
  ++fills_;
  ++changes_;
  selected_ = -1;
  if (observer_) observer_->EndReset();
  AnnounceTotals();
  if (old_selected != -1) AnnounceSelection();
}

void NameList::Assign(NameArray names) {
  ReplaceContent([&] {
    items_ = std::move(names);
    if (order_ == kSorted && !std::is_sorted(items_.begin(), items_.end(), ListOrder())) {
      auto& items = items_.Edit().names;
      std::sort(items.begin(), items.end(), ListOrder());
    }
  });
}

void NameList::AssignUnmarked(const std::vector<char>& marked) {
  if (marked.size() != items_.size()) throw std::logic_error("AssignUnmarked needs one flag per entry");
  ReplaceContent([&] {
    NameArray::Data& d = items_.Edit();
    size_t out = 0;
    for (size_t i = 0; i < d.names.size(); ++i) {
      if (marked[i]) continue;
      d.names[out++] = d.names[i];
    }
    d.names.resize(out);
    d.Prune();
  });
}

void NameList::CheckIndex(int index) const {
  if (index < 0 || index >= Count())
    throw Error(Message(msg::kListIndexOutOfBounds, index));
}

void NameList::Delete(int index) {
  CheckIndex(index);
  if (observer_) observer_->BeginRemove(index);
  auto& items = items_.Edit().names;
  Tally(&items[static_cast<size_t>(index)], &items[static_cast<size_t>(index)] + 1, -1);
  items.erase(items.begin() + index);
  ++changes_;
  bool lost = false;
  if (selected_ == index) {
    selected_ = -1;
    lost = true;
  } else if (selected_ > index) {
    --selected_;
  }
  if (observer_) observer_->EndRemove();
  AnnounceTotals();
  if (lost) AnnounceSelection();
}

NameArray NameList::RemoveMany(const std::vector<int>& indices) {
  if (indices.empty()) return {};
  std::vector<Name> removed;
  for (size_t k = 0; k < indices.size(); ++k)
    if (k > 0 && indices[k] <= indices[k - 1]) throw Error(Message(msg::kListIndexOutOfBounds, indices[k]));
  CheckIndex(indices.front());
  CheckIndex(indices.back());
  removed.reserve(indices.size());
  if (observer_) observer_->BeginReset();
  const int old_selected = selected_;
  selected_ = -1;
  NameArray::Data& d = items_.Edit();
  // The removed names keep their chunks through the array that holds them.
  NameArray taken;
  taken.data_ = std::make_shared<NameArray::Data>();
  taken.data_->chunks = d.chunks;
  auto& items = d.names;
  size_t out = static_cast<size_t>(indices.front()), next = 0;
  for (size_t i = out; i < items.size(); ++i) {
    if (next < indices.size() && static_cast<size_t>(indices[next]) == i) {
      removed.push_back(items[i]);
      ++next;
      continue;
    }
    if (static_cast<int>(i) == old_selected) selected_ = static_cast<int>(out);
    items[out++] = items[i];
  }
  if (old_selected >= 0 && old_selected < indices.front()) selected_ = old_selected;
  items.resize(out);
  d.Prune();
  Tally(removed.data(), removed.data() + removed.size(), -1);
  taken.data_->names = std::move(removed);
  taken.data_->Prune();
  ++changes_;
  if (observer_) observer_->EndReset();
  AnnounceTotals();
  // A reset loses a view's selection: tell it again, also when the entry went.
  if (old_selected != -1) AnnounceSelection();
  return taken;
}

void NameList::Clear() {
  Assign(NameArray());
}

int NameList::IndexOf(std::string_view name) const {
  if (order_ == kSorted) {
    // Equal bytes imply equal folded order, so the first match lies in the equal range.
    const SplitText split(name);
    auto it = std::lower_bound(items_.begin(), items_.end(), split,
                               [](const Name& a, const SplitText& b) { return CompareNames(a, b) < 0; });
    for (; it != items_.end() && CompareNames(*it, split) == 0; ++it)
      if (*it == name) return static_cast<int>(it - items_.begin());
    return -1;
  }
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i] == name) return static_cast<int>(i);
  return -1;
}

void NameList::TakeSizesFrom(const NameArray& listing) {
  if (listing.empty() || items_.empty()) return;
  const ListTotals before = Totals();
  NameArray::Data* d = nullptr;  // copied (when shared) at the first swap only
  const auto take = [&](size_t i, const Name& found) {
    const Name old = items_[i];
    // A listing holds each path once: a name of its chunk is that entry.
    if (old.chunk() == found.chunk() || old != found) return;
    if (!d) d = &items_.Edit();
    d->names[i] = found;
    Tally(&old, &old + 1, -1);
    Tally(&found, &found + 1, 1);
  };
  const ListOrder less;
  if (order_ == kSorted) {
    // Both in list order: one walk along the listing, in strides where the
    // list is the shorter one.
    size_t j = 0;
    for (size_t i = 0; i < items_.size() && j < listing.size(); ++i) {
      const Name name = items_[i];
      j = PartitionFrom(listing, j, listing.size(), [&](const Name& listed) { return less(listed, name); });
      if (j < listing.size()) take(i, listing[j]);
    }
  } else {
    for (size_t i = 0; i < items_.size(); ++i) {
      const auto it = std::lower_bound(listing.begin(), listing.end(), items_[i], less);
      if (it != listing.end()) take(i, *it);
    }
  }
  if (!d) return;
  d->KeepAll(*listing.data_);
  d->Prune(true);  // the chunk the names came from may be needed no more
  if (Totals() != before) AnnounceTotals();
}

void NameList::Select(int index) {
  if (index != -1) CheckIndex(index);
  if (index == selected_) return;
  selected_ = index;
  AnnounceSelection();
  OnSelected();
}

ListTotals TotalsOf(const NameArray& names) {
  ListTotals totals{static_cast<int>(names.size()), 0, 0};
  for (const Name& name : names) {
    if (const auto size = name.FileSize())
      totals.bytes += *size;
    else
      ++totals.unsized;
  }
  return totals;
}

void NameList::Tally(const Name* begin, const Name* end, int sign) {
  uint64_t bytes = 0;
  int unsized = 0;
  for (const Name* name = begin; name != end; ++name) {
    if (const auto size = name->FileSize())
      bytes += *size;
    else
      ++unsized;
  }
  if (sign > 0) {
    bytes_ += bytes;
    unsized_ += unsized;
  } else {
    bytes_ -= bytes;
    unsized_ -= unsized;
  }
}

void NameList::AnnounceTotals() {
  if (totals_listener_) totals_listener_();
}

void NameList::AnnounceSelection() {
  if (observer_) observer_->SelectionChanged(selected_);
  OnSelectionChanged();
}

}  // namespace zq
