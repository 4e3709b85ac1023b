// The sorted and arrival-order lists: where names go, what is announced,
// how the selection follows its entry.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/name_list.h"
#include "mock/list_observer.h"
#include "platform/error.h"
#include "platform/names.h"

namespace zq {
namespace {

using ::testing::ThrowsMessage;
using Names = std::vector<std::string>;

void Fill(NameList& list, const Names& names) {
  for (const auto& n : names) list.Add(n);
}

TEST(NameList, SortedKeepsDuplicatesAndPlacesNewAfterEquals) {
  NameList list;
  EXPECT_EQ(list.Add("b.txt"), 0);
  EXPECT_EQ(list.Add("A.txt"), 0);
  EXPECT_EQ(list.Add("a.txt"), 1);
  EXPECT_EQ(list.Add("b.txt"), 3);  // after the b.txt already there
  EXPECT_EQ(list.Add("C"), 4);
  EXPECT_EQ(list.Items(), (Names{"A.txt", "a.txt", "b.txt", "b.txt", "C"}));
  EXPECT_EQ(list.IndexOf("b.txt"), 2);
  EXPECT_EQ(list.IndexOf("B.TXT"), -1);  // byte for byte
  EXPECT_EQ(list.IndexOf("a.txt"), 1);
}

TEST(NameList, ArrivalOrder) {
  NameList list(NameList::kArrival);
  EXPECT_EQ(list.Add("c"), 0);
  EXPECT_EQ(list.Add("a"), 1);
  EXPECT_EQ(list.Add("c"), 2);
  list.AddMany({"b", "A"});
  EXPECT_EQ(list.Items(), (Names{"c", "a", "c", "b", "A"}));
  EXPECT_EQ(list.IndexOf("c"), 0);
}

TEST(NameList, AddManyEqualsAddingOneByOne) {
  std::mt19937 rng(7);
  const Names pool = {"a", "A", "b", "B.txt", "b.txt", "sub/a", "_x", "10", "9", "\xc3\xa9", "zz", "Zz"};
  for (int round = 0; round < 50; ++round) {
    Names before, added;
    for (int i = 0, n = static_cast<int>(rng() % 8); i < n; ++i) before.push_back(pool[rng() % pool.size()]);
    for (int i = 0, n = static_cast<int>(rng() % 8) + 1; i < n; ++i) added.push_back(pool[rng() % pool.size()]);
    NameList one, many;
    Fill(one, before);
    Fill(many, before);
    Fill(one, added);
    many.AddMany(added);
    ASSERT_EQ(many.Items(), one.Items()) << "round " << round;
  }
}

// A few names into a list many times longer take another way in (a Restore
// into a big unused list); the result and the selected entry must be the same.
TEST(NameList, AddManyOfAFewIntoALongList) {
  std::mt19937 rng(11);
  const Names pool = {"a", "A", "b", "B.txt", "b.txt", "_x", "10", "9", "\xc3\xa9", "zz", "Zz", "m"};
  for (int round = 0; round < 40; ++round) {
    Names before, added;
    for (int i = 0; i < 300; ++i) before.push_back(pool[rng() % pool.size()] + std::to_string(rng() % 50));
    for (int i = 0, n = static_cast<int>(rng() % 5) + 1; i < n; ++i)
      added.push_back(rng() % 2 ? before[rng() % before.size()] : pool[rng() % pool.size()]);
    NameList one, many;
    Fill(one, before);
    Fill(many, before);
    const int selected = static_cast<int>(rng() % before.size());
    many.Select(selected);
    const std::string name = many.At(selected);
    // Equal names: the selected one is told apart by how many equals stand before it.
    const auto rank = [](const NameList& l, int index) {
      int r = 0;
      for (int k = 0; k < index; ++k) r += l.At(k) == l.At(index);
      return r;
    };
    const int rank_before = rank(many, selected);
    if (round % 2) added.push_back(name);  // an equal of the selected entry goes after it
    Fill(one, added);
    many.AddMany(added);
    ASSERT_EQ(many.Items(), one.Items()) << "round " << round;
    ASSERT_GE(many.Selected(), 0);
    EXPECT_EQ(many.At(many.Selected()), name) << "round " << round;
    EXPECT_EQ(rank(many, many.Selected()), rank_before) << "round " << round;
  }
}

TEST(NameList, AssignSortsAndDropsTheSelection) {
  NameList list;
  Fill(list, {"x", "y"});
  list.Select(1);
  test::RecordingListObserver rec(list);
  list.SetObserver(&rec);
  list.Assign({"c", "A", "b"});
  EXPECT_EQ(list.Items(), (Names{"A", "b", "c"}));
  EXPECT_EQ(list.Selected(), -1);
  EXPECT_EQ(rec.Take(), (Names{"BeginReset @2", "EndReset @3", "Selection -1 @3"}));
  list.Clear();
  EXPECT_TRUE(list.Empty());
  EXPECT_EQ(rec.Take(), (Names{"BeginReset @3", "EndReset @0"}));
}

// Unmarked entries stay in their order, with equal names kept apart, as one
// replacement of the whole content.
TEST(NameList, AssignUnmarkedKeepsTheRestInOrderAsOneReplacement) {
  NameList list;
  Fill(list, {"a", "B", "b", "b", "c"});
  list.Select(2);
  const unsigned fills = list.Fills();
  test::RecordingListObserver rec(list);
  list.SetObserver(&rec);
  list.AssignUnmarked({1, 0, 1, 0, 0});
  EXPECT_EQ(list.Items(), (Names{"B", "b", "c"}));
  EXPECT_EQ(list.Selected(), -1);
  EXPECT_NE(list.Fills(), fills);
  EXPECT_EQ(rec.Take(), (Names{"BeginReset @5", "EndReset @3", "Selection -1 @3"}));
  list.AssignUnmarked({1, 1, 1});
  EXPECT_TRUE(list.Empty());
  EXPECT_THROW(list.AssignUnmarked({0}), std::logic_error);
}

TEST(NameList, SelectionFollowsItsEntry) {
  NameList list;
  Fill(list, {"b", "d", "f"});
  test::RecordingListObserver rec(list);
  list.SetObserver(&rec);
  list.Select(1);  // "d"
  EXPECT_EQ(rec.Take(), (Names{"Selection 1 @3"}));
  list.Select(1);  // no change, no event
  EXPECT_TRUE(rec.Take().empty());

  list.Add("a");  // before: the entry moves down
  EXPECT_EQ(list.At(list.Selected()), "d");
  list.Add("z");  // after
  EXPECT_EQ(list.At(list.Selected()), "d");
  list.Delete(0);  // before: moves up
  EXPECT_EQ(list.Selected(), 1);
  list.Delete(3);  // after
  EXPECT_EQ(list.Selected(), 1);
  EXPECT_EQ(rec.Take(), (Names{"BeginInsert 0 @3", "EndInsert @4", "BeginInsert 4 @4", "EndInsert @5",
                               "BeginRemove 0 @5", "EndRemove @4", "BeginRemove 3 @4", "EndRemove @3"}));

  list.Delete(1);  // the selected entry itself
  EXPECT_EQ(list.Selected(), -1);
  EXPECT_EQ(list.Items(), (Names{"b", "f"}));
  EXPECT_EQ(rec.Take(), (Names{"BeginRemove 1 @3", "EndRemove @2", "Selection -1 @2"}));
}

TEST(NameList, AddManyKeepsTheSelectedEntry) {
  NameList list;
  Fill(list, {"b", "m", "x"});
  list.Select(1);
  test::RecordingListObserver rec(list);
  list.SetObserver(&rec);
  list.AddMany({"z", "m", "a", "c"});
  EXPECT_EQ(list.Items(), (Names{"a", "b", "c", "m", "m", "x", "z"}));
  EXPECT_EQ(list.Selected(), 3);  // the old "m", which stays before the new one
  EXPECT_EQ(rec.Take(), (Names{"BeginReset @3", "EndReset @7", "Selection 3 @7"}));

  list.Select(-1);
  rec.Take();
  list.AddMany({"q"});
  EXPECT_EQ(list.Selected(), -1);
  EXPECT_EQ(rec.Take(), (Names{"BeginReset @7", "EndReset @8"}));
  list.AddMany({});  // nothing to add, nothing announced
  EXPECT_TRUE(rec.Take().empty());
}

TEST(NameList, BadIndexes) {
  NameList list;
  Fill(list, {"a", "b"});
  EXPECT_THAT([&] { list.Delete(-1); }, ThrowsMessage<Error>("List index out of bounds (-1)"));
  EXPECT_THAT([&] { list.Delete(2); }, ThrowsMessage<Error>("List index out of bounds (2)"));
  EXPECT_THAT([&] { list.Select(5); }, ThrowsMessage<Error>("List index out of bounds (5)"));
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Selected(), -1);
}

// The list's own names given back to it: the merge reads them from a copy.
TEST(NameList, AddManyOfItsOwnNames) {
  for (const auto order : {NameList::kSorted, NameList::kArrival}) {
    NameList list(order);
    list.Assign(Names{"b", "a", "c"});
    list.AddMany(list.Items());
    EXPECT_EQ(list.Items(), order == NameList::kSorted ? (Names{"a", "a", "b", "b", "c", "c"})
                                                       : (Names{"b", "a", "c", "b", "a", "c"}));
  }
}

TEST(NameListRemoveMany, RemovesInOneResetAndFollowsTheSelection) {
  struct Case {
    Names items;
    int selected;
    std::vector<int> indices;
    Names after;
    int selected_after;
  } cases[] = {
      {{"a", "b", "c", "d", "e"}, 4, {1, 3}, {"a", "c", "e"}, 2},
      {{"a", "b", "c", "d", "e"}, 0, {1, 3}, {"a", "c", "e"}, 0},
      {{"a", "b", "c", "d", "e"}, 3, {1, 3}, {"a", "c", "e"}, -1},
      {{"a", "b", "c"}, -1, {0, 1, 2}, {}, -1},
      {{"a", "a", "b"}, 1, {0}, {"a", "b"}, 0},
  };
  for (const auto& c : cases) {
    NameList list;
    Fill(list, c.items);
    list.Select(c.selected);
    test::RecordingListObserver seen;
    list.SetObserver(&seen);
    list.RemoveMany(c.indices);
    EXPECT_EQ(list.Items(), c.after);
    EXPECT_EQ(list.Selected(), c.selected_after);
    EXPECT_EQ(seen.resets, 1);
    EXPECT_EQ(seen.single, 0);
    // A view loses its selection in a reset, so it is told again.
    EXPECT_EQ(seen.selections, c.selected < 0 ? std::vector<int>{} : std::vector<int>{c.selected_after});
  }
  NameList list;
  Fill(list, {"a", "b"});
  for (const auto& bad : std::vector<std::vector<int>>{{2}, {-1}, {1, 0}, {0, 0}})
    EXPECT_THROW(list.RemoveMany(bad), Error);
  EXPECT_EQ(list.Count(), 2);
}

}  // namespace
}  // namespace zq

namespace zq {
namespace {

// Names as a listing makes them, each with its size.
NameArray Listed(const std::vector<std::pair<std::string, uint64_t>>& files) {
  NameBuilder builder(NameBuilder::kSized);
  for (const auto& [text, size] : files) builder.Add(text, size);
  return builder.Finish();
}

// Every kind of change keeps the totals as a walk would find them, and
// announces them once, after the change.
TEST(NameListTotals, FollowEveryChange) {
  const NameArray sized = Listed({{"a.bin", 10}, {"b.bin", 200}, {"c.bin", 3000}, {"d.bin", 40000}});
  const NameArray plain(Names{"e.txt", "f.txt"});  // from a project file: no sizes
  for (const auto order : {NameList::kSorted, NameList::kArrival}) {
    NameList list(order);
    test::RecordingListObserver rec(list);
    list.SetObserver(&rec);
    int announced = 0;
    ListTotals told;
    size_t events_before = 0;  // what the observer had heard by then
    list.SetTotalsListener([&] {
      ++announced;
      told = list.Totals();
      events_before = rec.events.size();
    });
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"Add", [&] { list.Add(sized[2]); }},
        {"Add of a text", [&] { list.Add("g.txt"); }},
        {"AddMany", [&] { list.AddMany(sized); }},
        {"AddMany of unsized names", [&] { list.AddMany(plain); }},
        {"Delete", [&] { list.Delete(1); }},
        {"RemoveMany", [&] { list.RemoveMany({0, 2, 3}); }},
        {"AssignUnmarked", [&] { list.AssignUnmarked({1, 0, 0, 0}); }},
        {"Assign", [&] { list.Assign(sized); }},
        {"Clear", [&] { list.Clear(); }},
    };
    for (const auto& [what, step] : steps) {
      const int before = announced;
      rec.events.clear();
      step();
      EXPECT_EQ(list.Totals(), TotalsOf(list.Items())) << what;
      EXPECT_EQ(announced, before + 1) << what;
      EXPECT_EQ(told, list.Totals()) << what;
      ASSERT_GE(events_before, 2u) << what;  // the view has followed the change
      EXPECT_THAT(rec.events[events_before - 1], ::testing::StartsWith("End")) << what;
    }
    EXPECT_EQ(list.Totals(), ListTotals());
  }
}

// A listing gives the names a list shares with it their sizes, and nothing
// else changes: the texts, their order, the selection, the counters.
TEST(NameListTotals, AListingGivesItsSizes) {
  const NameArray listing = Listed({{"a", 1}, {"b", 20}, {"d/x", 300}});
  for (const auto order : {NameList::kSorted, NameList::kArrival}) {
    NameList list(order);
    list.AddMany(order == NameList::kSorted ? Names{"a", "b", "b", "c", "d/x"} : Names{"d/x", "c", "b", "a", "b"});
    list.Select(2);
    const std::weak_ptr<const NameChunk> old = list.At(0).chunk()->weak_from_this();
    const Names texts = list.Items();
    const unsigned fills = list.Fills(), changes = list.Changes();
    EXPECT_EQ(list.Totals(), (ListTotals{5, 0, 5}));
    test::RecordingListObserver rec(list);
    list.SetObserver(&rec);
    int announced = 0;
    list.SetTotalsListener([&] { ++announced; });
    list.TakeSizesFrom(listing);
    EXPECT_EQ(list.Items(), texts);
    EXPECT_EQ(list.Totals(), (ListTotals{5, 1 + 20 + 20 + 300, 1}));  // "c" was not listed
    EXPECT_EQ(list.Totals(), TotalsOf(list.Items()));
    EXPECT_EQ(list.Selected(), 2);
    EXPECT_EQ(list.Fills(), fills);
    EXPECT_EQ(list.Changes(), changes);
    EXPECT_TRUE(rec.Take().empty());
    EXPECT_EQ(announced, 1);
    list.TakeSizesFrom(listing);  // nothing new: nothing announced
    EXPECT_EQ(announced, 1);
    EXPECT_FALSE(old.expired());  // "c" still needs its chunk
  }
  // Once every name is the listing's, the chunk they came from goes.
  NameList list;
  list.AddMany({"b", "a"});
  const std::weak_ptr<const NameChunk> old = list.At(0).chunk()->weak_from_this();
  list.TakeSizesFrom(listing);
  EXPECT_TRUE(old.expired());
  EXPECT_EQ(list.Totals(), (ListTotals{2, 21, 0}));
}

}  // namespace
}  // namespace zq
