#pragma once
// A list of file names that a window mirrors: sorted (case-folded order,
// duplicates kept) or in order of arrival, with at most one selected entry.
// The names are handles into the shared store (core/name_store.h): moving a
// name between lists copies no text, and a copy of Items() is a snapshot
// that costs nothing until the list changes.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/name_store.h"

namespace zq {

// Told of every change, before and after, so that a view can follow at once.
class ListObserver {
 public:
  virtual ~ListObserver() = default;
  virtual void BeginReset() {}
  virtual void EndReset() {}
  virtual void BeginInsert(int /*index*/) {}
  virtual void EndInsert() {}
  virtual void BeginRemove(int /*index*/) {}
  virtual void EndRemove() {}
  virtual void SelectionChanged(int /*index*/) {}
};

// How many names a list holds and the sizes of their files added up. A
// name whose size is not known (read from a project file, not listed since)
// counts as 0 bytes and once in `unsized`.
struct ListTotals {
  int files = 0;
  uint64_t bytes = 0;
  int unsized = 0;
  friend bool operator==(const ListTotals&, const ListTotals&) = default;
};
// The totals of these names, by a walk over them.
ListTotals TotalsOf(const NameArray& names);

class NameList {
 public:
  enum Order { kSorted, kArrival };
  explicit NameList(Order order = kSorted) : order_(order) {}
  virtual ~NameList() = default;
  NameList(const NameList&) = delete;
  NameList& operator=(const NameList&) = delete;

  Order order() const { return order_; }
  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  Name At(int index) const;
  const NameArray& Items() const { return items_; }
  // Kept up to date by every change: no walk over the names.
  ListTotals Totals() const { return {Count(), bytes_, unsized_}; }

  // Adds one name at its sorted place (after equal names), or at the end of
  // an arrival-order list; returns its index. A text gets a chunk of its own.
  int Add(Name name);
  int Add(std::string_view text);
  // Adds many names in one step (one sort and one merge), placed as Add would
  // place them one by one; one reset is announced, then the selected entry
  // (which stays selected at its new index) is announced again.
  void AddMany(const NameArray& names);
  // Texts are sorted before they go into a chunk of their own, which then
  // holds them in list order.
  void AddMany(std::vector<std::string> texts);
  void AddMany(std::initializer_list<std::string_view> texts) { AddMany(NameArray(texts)); }
  // Replaces the whole content (sorted as the list keeps itself).
  void Assign(NameArray names);
  void Assign(std::vector<std::string> texts);
  void Assign(std::initializer_list<std::string_view> texts) { Assign(NameArray(texts)); }
  // Assign() of the entries whose flag in `marked` (one per entry) is 0, in
  // their order: they need no sorting.
  void AssignUnmarked(const std::vector<char>& marked);
  // Throws "List index out of bounds (i)" for a bad index.
  void Delete(int index);
  // Removes the entries at `indices` (ascending, no repeats) in one step and
  // returns them: one reset is announced; the selected entry stays selected
  // unless it went.
  NameArray RemoveMany(const std::vector<int>& indices);
  void Clear();
  // How often the whole content was replaced (Assign, Clear): moves recorded
  // for Undo hold only while this stays the same.
  unsigned Fills() const { return fills_; }
  // How often the content changed in any way (the selection does not count):
  // what tells a changed project from the one last saved.
  unsigned Changes() const { return changes_; }

  // Index of the first entry equal byte for byte, or -1.
  int IndexOf(std::string_view name) const;

  // Every name that the sorted `listing` holds too is swapped for the
  // listing's own (the same text, with the size it read), so that the old
  // chunk can go; the order, the selection, Fills() and Changes() stay, and
  // only the totals listener hears of it.
  void TakeSizesFrom(const NameArray& listing);

  int Selected() const { return selected_; }
  // -1 selects nothing; an index out of range throws like Delete.
  void Select(int index);

  void SetObserver(ListObserver* observer) { observer_ = observer; }
  ListObserver* observer() const { return observer_; }
  // Called once Totals() changed: after every change of the names (once
  // its observer has been told), and when a listing gave them their sizes.
  // Apart from the observer, which a second window of the same list takes.
  void SetTotalsListener(std::function<void()> listener) { totals_listener_ = std::move(listener); }

 protected:
  // Runs after every change of the selected index, also when a deletion or
  // a reset drops the selection.
  virtual void OnSelectionChanged() {}
  // Runs only when Select() changes the selection: the user chose an entry.
  virtual void OnSelected() {}

 private:
  void AnnounceSelection();
  void CheckIndex(int index) const;
  // Texts in this list's order, in a chunk of their own that holds them so.
  NameArray InListOrder(std::vector<std::string> texts) const;
  // Runs `change` on the entries as one reset: the selection goes, and the
  // whole content counts as filled anew.
  template <class Change>
  void ReplaceContent(Change change);
  // Adds the sizes of these names to the totals, or takes them off (-1).
  void Tally(const Name* begin, const Name* end, int sign);
  void AnnounceTotals();
  std::function<void()> totals_listener_;

  Order order_;
  NameArray items_;
  int selected_ = -1;
  unsigned fills_ = 0;
  unsigned changes_ = 0;
  uint64_t bytes_ = 0;
  int unsized_ = 0;
  ListObserver* observer_ = nullptr;
};

}  // namespace zq
