// The project record: its values and window texts, the moves between its
// lists (one at a time, many at once, by key), taking moves back, and the
// snapshot that a failing command puts back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "commands/file_menu.h"
#include "commands/select_dir.h"
#include "commands/update.h"
#include "core/dialogs.h"
#include "core/project.h"
#include "files/project_file.h"
#include "files/settings_file.h"
#include "output/update_report.h"
#include "mock/dialogs.h"
#include "mock/list_observer.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "platform/names.h"
#include "test_support.h"

namespace zq {
namespace {

using ::testing::ThrowsMessage;
using Names = std::vector<std::string>;

// Puts the three kinds of announcement into one list of strings, so that one comparison checks
// their text, their order and that nothing else was announced.
class ProjectRecorder : public ProjectObserver {
 public:
  void CaptionChanged(const std::string& c) override { events.push_back("caption " + c); }
  void StatusChanged(const Message& t) override { events.push_back("status " + t.English()); }
  void TrashIndicatorChanged(TrashCan picture, const Message& label) override {
    events.push_back("trash " + std::to_string(picture) + " " + label.English());
  }
  Names events;
};

// Overrides just the trash callback and leaves the others to the base class, so caption and status
// changes don't show up in `shown`. An entry is the picture number, a blank and the label, such as
// "1 Files: 5".
class Indicator : public ProjectObserver {
 public:
  void TrashIndicatorChanged(TrashCan picture, const Message& label) override {
    shown.push_back(std::to_string(picture) + " " + label.English());
  }
  Names shown;
};

// Goes through Add name by name, so the list's own order applies: a sorted list ends up sorted
// whatever order the names are given in, while the trash keeps them as given.
void Fill(NameList& list, const Names& names) {
  for (const auto& n : names) list.Add(n);
}

// ---- Project creation ----------------------------------------------------

TEST(Project, CreationValues) {
  Project p;
  EXPECT_EQ(p.ZIPPath, "");
  EXPECT_EQ(p.DestPath, "");
  EXPECT_EQ(p.Appname, "");
  EXPECT_FALSE(p.SaveDefaults);
  EXPECT_EQ(p.SourcePath, "/");
  EXPECT_EQ(p.SettingsFile, "");
  EXPECT_EQ(p.ProjectFile, "");
  EXPECT_EQ(p.TitleText, " Quillon");
  EXPECT_EQ(p.Caption(), " Quillon");
  EXPECT_EQ(p.TrashPicture(), -1);  // the design picture until the indicator first runs
  // Two blanks stand before the 0 at creation. The indicator writes one blank once it has run, so
  // tests use the two forms to tell whether it ran at all.
  EXPECT_EQ(p.TrashLabel().English(), "Files:  0");
  EXPECT_EQ(p.TrashList.order(), NameList::kArrival);
  EXPECT_TRUE(p.TrashList.Empty());
  for (const auto& list : p.Categories) {
    EXPECT_EQ(list.order(), NameList::kSorted);
    EXPECT_TRUE(list.Empty());
  }
  EXPECT_TRUE(p.Unused.Empty());
  // The unused list starts in the current directory of the process although SourcePath starts as
  // "/"; the two are separate values and must be set separately.
  EXPECT_EQ(p.Unused.Directory(), CurrentDir());
  EXPECT_EQ(p.Unused.Mask(), "*.*");
  EXPECT_EQ(p.StatusText().English(), "");
}

TEST(Project, WindowTextsAreAnnounced) {
  Project p;
  ProjectRecorder rec;
  p.SetObserver(&rec);
  p.SetCaption(p.TitleText + " - " + "newfile");
  p.SetStatusText(Message(msg::kVerbatim, std::string("Source dir - /x")));
  EXPECT_EQ(p.Caption(), " Quillon - newfile");
  EXPECT_EQ(p.StatusText().English(), "Source dir - /x");
  // The observer gets the whole new text, and the two events come in the order of the calls.
  EXPECT_EQ(rec.events, (Names{"caption  Quillon - newfile", "status Source dir - /x"}));
}

// ---- moves ---------------------------------------------------------------

class Moves : public ::testing::Test {
 protected:
  // The unused list sorts what it is given, so the indexes are app.exe 0, data.dat 1, readme.txt
  // 2. Filling the lists records nothing in `rec`, which is why tests can later expect
  // `rec.events` to be empty.
  void SetUp() override {
    p.SetObserver(&rec);
    Fill(p.Unused, {"readme.txt", "app.exe", "data.dat"});
    p.Unused.SetLinkedTextListener([this](const std::string& t) { linked.push_back(t); });
  }
  NameList& P() { return p.Categories[kProgram]; }
  NameList& S() { return p.Categories[kSource]; }
  NameList& D() { return p.Categories[kData]; }
  Project p;
  ProjectRecorder rec;
  Names linked;
};

TEST_F(Moves, FromUnusedToCategory) {
  Fill(D(), {"a.dat", "z.dat"});
  p.Unused.Select(p.Unused.IndexOf("data.dat"));
  linked.clear();
  EXPECT_TRUE(p.MoveToCategory(p.Unused, D()));
  EXPECT_EQ(D().Items(), (Names{"a.dat", "data.dat", "z.dat"}));
  EXPECT_EQ(p.Unused.Items(), (Names{"app.exe", "readme.txt"}));
  // A drop leaves no selection in the source or in the target. MoveSelected differs here: it goes
  // on to select the next name in the source.
  EXPECT_EQ(p.Unused.Selected(), -1);
  EXPECT_EQ(D().Selected(), -1);
}

TEST_F(Moves, BetweenCategoriesAsBareName) {
  // A category entry may carry a directory part. A move to another category keeps what follows the
  // last "/", so "sub/a.txt" arrives as "a.txt".
  Fill(P(), {"sub/a.txt", "b.txt"});
  P().Select(P().IndexOf("sub/a.txt"));
  EXPECT_TRUE(p.MoveToCategory(P(), S()));
  EXPECT_EQ(P().Items(), (Names{"b.txt"}));
  EXPECT_EQ(S().Items(), (Names{"a.txt"}));
  // "\" is an ordinary character here, so such a name stays whole.
  Fill(P(), {"sub\\c.txt"});
  P().Select(P().IndexOf("sub\\c.txt"));
  EXPECT_TRUE(p.MoveToCategory(P(), S()));
  EXPECT_EQ(S().Items(), (Names{"a.txt", "sub\\c.txt"}));
}

// A drop on the same list adds the bare name and removes the dragged entry. With {"a", "c", "z/b"}
// the dragged entry is at 2; the copy "b" goes in at 1 and pushes it to 3, so removing index 2
// would lose "c" instead.
TEST_F(Moves, DropOnItself) {
  struct Case {
    Names names;
    std::string dragged;
    Names after;
  } cases[] = {
      {{"a", "b", "c"}, "b", {"a", "b", "c"}},
      {{"b", "b"}, "b", {"b", "b"}},
      {{"a", "c", "z/b"}, "z/b", {"a", "b", "c"}},  // the copy lands before the dragged entry
      {{"a", "a/z", "c"}, "a/z", {"a", "c", "z"}},  // ... and after it
  };
  for (const auto& c : cases) {
    NameList list;
    Fill(list, c.names);
    list.Select(list.IndexOf(c.dragged));
    EXPECT_TRUE(p.MoveToCategory(list, list));
    EXPECT_EQ(list.Items(), c.after) << c.dragged;
  }
}

TEST_F(Moves, NothingSelectedMovesNothing) {
  Fill(P(), {"x"});
  // Without a selection MoveToCategory reports false and changes nothing, while MoveToTrash throws
  // in the same situation.
  EXPECT_FALSE(p.MoveToCategory(p.Unused, P()));
  EXPECT_FALSE(p.MoveToCategory(S(), P()));  // from an empty list
  EXPECT_EQ(P().Items(), (Names{"x"}));
  EXPECT_EQ(p.Unused.Count(), 3);
}

TEST_F(Moves, TrashWithNothingSelectedFails) {
  // The selection index is -1 here, and that number ends up in the message. The unused list must
  // fail in the same way as a category list.
  EXPECT_THAT([&] { p.MoveToTrash(S()); }, ThrowsMessage<Error>("List index out of bounds (-1)"));
  EXPECT_EQ(ErrorBoxText("List index out of bounds (-1)"), "List index out of bounds (-1)");  // no full stop after ")"
  EXPECT_THAT([&] { p.MoveToTrash(p.Unused); }, ThrowsMessage<Error>("List index out of bounds (-1)"));
  EXPECT_TRUE(p.TrashList.Empty());
  EXPECT_EQ(p.Unused.Count(), 3);
  EXPECT_TRUE(rec.events.empty());  // the indicator is not redrawn
  EXPECT_EQ(p.TrashLabel().English(), "Files:  0");
}

TEST_F(Moves, TrashKeepsOrderOfArrivalAndWholeNames) {
  Fill(P(), {"sub/a.txt"});
  for (const char* name : {"readme.txt", "app.exe"}) {
    p.Unused.Select(p.Unused.IndexOf(name));
    p.MoveToTrash(p.Unused);
  }
  P().Select(0);
  p.MoveToTrash(P());
  // The trash isn't sorted and keeps the directory part: "readme.txt" stays ahead of "app.exe",
  // and "sub/a.txt" isn't cut to its bare name as it would be in a category.
  EXPECT_EQ(p.TrashList.Items(), (Names{"readme.txt", "app.exe", "sub/a.txt"}));
  EXPECT_EQ(p.Unused.Items(), (Names{"data.dat"}));
  EXPECT_TRUE(P().Empty());
  EXPECT_TRUE(rec.events.empty());  // the drop handler redraws, not the move
  p.UpdateTrashIndicator();
  EXPECT_EQ(p.TrashPicture(), 1);
  EXPECT_EQ(p.TrashLabel().English(), "Files: 3");
  EXPECT_EQ(rec.events, (Names{"trash 1 Files: 3"}));
}

TEST_F(Moves, TrashFromTheFileListLeavesTheNameBox) {
  p.Unused.Select(p.Unused.IndexOf("readme.txt"));
  EXPECT_EQ(linked, (Names{"readme.txt"}));
  p.MoveToTrash(p.Unused);
  // Selecting a name calls the listener, but losing the selection through the move doesn't. A
  // second entry here, even an empty one, would mean that the name box was changed.
  EXPECT_EQ(linked, (Names{"readme.txt"}));  // still shows what it showed before the drop
}

TEST_F(Moves, RestoreKeepsDuplicates) {
  p.Unused.Select(p.Unused.IndexOf("readme.txt"));
  p.MoveToTrash(p.Unused);
  p.TrashList.Add("app.exe");  // as if the directory had been listed again meanwhile
  p.TrashList.Add("Zeta");
  p.Unused.Select(p.Unused.IndexOf("data.dat"));
  rec.events.clear();
  p.RestoreTrash();
  // Both copies of "app.exe" stay, as restoring doesn't merge equal names. "Zeta" comes after
  // "readme.txt" because the list's order doesn't put capitals first, as a plain byte comparison
  // would.
  EXPECT_EQ(p.Unused.Items(), (Names{"app.exe", "app.exe", "data.dat", "readme.txt", "Zeta"}));
  // The selection follows the name and not the index: "data.dat" was at 1 before the restore and
  // is at 2 after it, behind the second "app.exe".
  EXPECT_EQ(p.Unused.At(p.Unused.Selected()), "data.dat");
  EXPECT_TRUE(p.TrashList.Empty());
  EXPECT_EQ(rec.events, (Names{"trash 0 Files: 0"}));
}

TEST_F(Moves, RestoreEmptyTrashStillUpdatesTheIndicator) {
  p.RestoreTrash();
  EXPECT_EQ(p.Unused.Items(), (Names{"app.exe", "data.dat", "readme.txt"}));
  EXPECT_EQ(p.TrashPicture(), 0);
  EXPECT_EQ(p.TrashLabel().English(), "Files: 0");  // one blank now
  EXPECT_EQ(rec.events, (Names{"trash 0 Files: 0"}));
}

TEST_F(Moves, ClearAllLists) {
  for (auto& list : p.Categories) Fill(list, {"x"});
  p.TrashList.Add("t");
  p.SourcePath = "/somewhere/";
  p.Appname = "app";
  const std::string dir = p.Unused.Directory();
  p.ClearAllLists();
  for (auto& list : p.Categories) EXPECT_TRUE(list.Empty());
  EXPECT_TRUE(p.TrashList.Empty());
  EXPECT_TRUE(p.Unused.Empty());
  EXPECT_EQ(p.TrashPicture(), 0);
  EXPECT_EQ(p.TrashLabel().English(), "Files: 0");
  // All the lists are emptied, yet the indicator is announced once. The project's values, the
  // directory and the mask checked below aren't part of what is cleared.
  EXPECT_EQ(rec.events, (Names{"trash 0 Files: 0"}));
  EXPECT_EQ(p.SourcePath, "/somewhere/");
  EXPECT_EQ(p.Appname, "app");
  EXPECT_EQ(p.Unused.Directory(), dir);
  EXPECT_EQ(p.Unused.Mask(), "*.*");
}

// A snapshot shares the lists' names instead of copying them, and puts back
// the same project whether or not the command got as far as emptying and
// refilling the lists; every list counts as filled anew.
TEST_F(Moves, SnapshotPutsEverythingBack) {
  for (const bool cleared : {false, true}) {
    SCOPED_TRACE(cleared ? "the lists cleared and filled anew" : "failed before the lists were cleared");
    // The second pass runs on the same project, so the lists must be emptied first or the names of
    // the first pass would be doubled.
    p.ClearAllLists();
    Fill(p.Unused, {"readme.txt", "app.exe", "data.dat"});
    Fill(P(), {"b.exe", "a.exe", "c.exe"});
    // The names are sorted on the way in, so index 1 is "b.exe", though it was the first one
    // given.
    P().Select(1);
    Fill(D(), {"x.dat"});
    p.TrashList.Add("z.bak");
    p.TrashList.Add("y.bak");
    p.TrashList.Select(1);
    p.Unused.Select(p.Unused.IndexOf("data.dat"));
    p.UpdateTrashIndicator();
    // Reads the fill counter of each category and then of the trash, in that order, so an index in
    // a failure message below 4 is a category and 4 is the trash.
    const auto fills = [&] {
      std::vector<unsigned> f;
      for (auto& list : p.Categories) f.push_back(list.Fills());
      f.push_back(p.TrashList.Fills());
      return f;
    };
    const std::vector<unsigned> fills_before = fills();

    ProjectSnapshot before(p);
    // A plain value is changed in both passes, so that Restore has something to put back even when
    // the lists were left alone.
    p.Appname = "other";
    if (cleared) {
      p.ClearAllLists();
      for (auto& list : p.Categories) EXPECT_TRUE(list.Empty());
      EXPECT_TRUE(p.TrashList.Empty());
      EXPECT_TRUE(p.Unused.Empty());
      EXPECT_EQ(p.TrashLabel().English(), "Files: 0");
      Fill(P(), {"new.exe"});
      p.TrashList.Add("new.bak");
      Fill(p.Unused, {"new.txt"});
    }
    before.Restore(p);
    EXPECT_EQ(p.Appname, "");
    EXPECT_EQ(P().Items(), (Names{"a.exe", "b.exe", "c.exe"}));
    EXPECT_EQ(P().Selected(), 1);
    EXPECT_EQ(D().Items(), (Names{"x.dat"}));
    EXPECT_TRUE(S().Empty());
    EXPECT_EQ(p.TrashList.Items(), (Names{"z.bak", "y.bak"}));
    EXPECT_EQ(p.TrashList.Selected(), 1);
    EXPECT_EQ(p.Unused.Items(), (Names{"app.exe", "data.dat", "readme.txt"}));
    EXPECT_EQ(p.Unused.At(p.Unused.Selected()), "data.dat");
    EXPECT_EQ(p.TrashLabel().English(), "Files: 2");
    const std::vector<unsigned> fills_after = fills();
    // The counter must move on in both passes, also for lists that are empty before and after.
    // Equal names are no reason to keep it, since whoever compares counters would take the list
    // for unchanged.
    for (size_t i = 0; i < fills_after.size(); ++i) EXPECT_NE(fills_after[i], fills_before[i]) << "list " << i;
  }
}

// The shared names stay as the snapshot saw them while the lists change in
// place: an entry added, deleted, moved or dropped by a reconciliation.
TEST_F(Moves, SnapshotKeepsItsNamesWhileTheListsChangeInPlace) {
  p.ClearAllLists();
  Fill(p.Unused, {"a.txt", "b.txt", "c.txt"});
  Fill(P(), {"b.exe"});
  ProjectSnapshot before(p);
  // Step by step the unused list goes from a, b, c, d to b, c, d after the Delete, and to c, d
  // once b.txt has moved to P. Each step works on names the snapshot still shares, so an edit that
  // didn't separate them first would show up after Restore.
  p.Unused.Add("d.txt");
  p.Unused.Delete(0);
  p.Unused.Select(0);
  p.MoveSelected(p.Unused, P());
  p.Unused.AssignUnmarked({1, 0});  // c.txt, d.txt left
  P().RemoveMany({0});
  before.Restore(p);
  EXPECT_EQ(p.Unused.Items(), (Names{"a.txt", "b.txt", "c.txt"}));
  EXPECT_EQ(P().Items(), (Names{"b.exe"}));
}

// ---- many at once, by key, and taken back -----------------------------------

// Every list of a project, the trash label last: what Undo must give back.
std::array<Names, 7> State(const Project& p) {
  // Indexes 0 to 3 are the categories, 4 the trash, 5 the unused list and 6 the label. Tests that
  // compare the lists without the label stop before index 6.
  return {p.Categories[0].Items(), p.Categories[1].Items(), p.Categories[2].Items(), p.Categories[3].Items(),
          p.TrashList.Items(),     p.Unused.Items(),        Names{p.TrashLabel().English()}};
}

class MovesTest : public ::testing::Test {
 protected:
  // Sorted, the unused names are a.hlp 0, B.HLP 1, main.hlp 2, notes.txt 3, read.me 4, setup.exe
  // 5, z.txt 6; the tests below select by these indexes. The observer is set after the filling, so
  // `shown` starts empty.
  void SetUp() override {
    Fill(p.Unused, {"setup.exe", "read.me", "a.hlp", "B.HLP", "main.hlp", "notes.txt", "z.txt"});
    Fill(P(), {"app.exe", "sub/lib.so"});
    Fill(H(), {"b.hlp"});
    p.SetObserver(&indicator);
  }
  NameList& P() { return p.Categories[kProgram]; }
  NameList& H() { return p.Categories[kHelp]; }
  NameList& D() { return p.Categories[kData]; }
  NameList& S() { return p.Categories[kSource]; }
  Project p;
  Indicator indicator;
};

TEST_F(MovesTest, ShownNamesAreTheMaskMatches) {
  struct Case {
    std::string mask;
    Names moved;
  } cases[] = {
      {"*.hlp", {"a.hlp", "main.hlp"}},  // case is told apart, as in a listing
      {"*.hlp;*.HLP", {"a.hlp", "B.HLP", "main.hlp"}},
      {"*.txt;z*", {"notes.txt", "z.txt"}},  // matched twice, moved once
      {"read.me", {"read.me"}},
      {"*.*", {"a.hlp", "B.HLP", "main.hlp", "notes.txt", "read.me", "setup.exe", "z.txt"}},
      {"*.none", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    // Each mask gets a project of its own, filled from `p`, which stays untouched and serves as
    // the reference for the counts.
    Project q;
    Fill(q.Unused, p.Unused.Items());
    Fill(q.Categories[kData], {"m.dat"});
    EXPECT_EQ(q.MoveShown(c.mask, q.Categories[kData]), static_cast<int>(c.moved.size())) << c.mask;
    Names expected = c.moved;
    expected.push_back("m.dat");
    // NameLess is the order the category list itself uses, so the expected names can be sorted
    // with it instead of being written out with "m.dat" in its place.
    std::sort(expected.begin(), expected.end(), NameLess);
    EXPECT_EQ(q.Categories[kData].Items(), expected) << c.mask;
    // Names moved plus names left must give the full count: for "*.hlp" that is 2 + 5 = 7. A name
    // matched by two patterns would upset this if it were counted or removed twice.
    EXPECT_EQ(q.Unused.Count() + static_cast<int>(c.moved.size()), p.Unused.Count()) << c.mask;
  }
}

// A bulk move leaves the lists as the same names dragged one by one would.
TEST(BulkMoves, EqualDragsOneByOne) {
  // The fixed seed gives the same names in each run, so a round that fails can be run again as it
  // was.
  std::mt19937 random(7);
  const char* parts[] = {"a", "B", "sub/", "x.txt", "Y.TXT", "z.hlp", "_", "1"};
  // Joins one to three pieces, so names can repeat, differ in case alone, hold more than one "/"
  // or even end in one, which leaves an empty bare name.
  auto name = [&] {
    std::string n;
    for (int k = random() % 3 + 1; k > 0; --k) n += parts[random() % 8];
    return n;
  };
  for (int round = 0; round < 30; ++round) {
    Project bulk, drags;
    // An entry already in the trash shows that moved names are added behind it and not in its
    // place.
    for (Project* q : {&bulk, &drags}) q->TrashList.Add("old");
    for (int i = 0; i < 40; ++i) {
      // The name and the list are drawn once, outside the inner loop, so both projects get the
      // same entries. Drawing inside it would make them differ before any move.
      const std::string n = name();
      const size_t list = random() % 3;
      for (Project* q : {&bulk, &drags}) {
        // 0 stands for the unused list, 1 and 2 for the categories with these indexes;
        // Categories[0] gets no names here.
        NameList& into = list == 0 ? static_cast<NameList&>(q->Unused) : q->Categories[list];
        into.Add(n);
      }
    }
    // The two conditions together repeat every six rounds, so the 30 rounds cover all four pairs
    // of source and target, each at least five times.
    const bool to_trash = round % 3 == 0;
    const bool from_category = round % 2 == 0;
    auto target = [&](Project& q) -> NameList& { return to_trash ? q.TrashList : q.Categories[kSource]; };
    auto source = [&](Project& q) -> NameList& {
      return from_category ? q.Categories[1] : static_cast<NameList&>(q.Unused);
    };
    const std::string mask = "*.txt;*a*";
    const int moved = from_category ? bulk.MoveAll(source(bulk), target(bulk)) : bulk.MoveShown(mask, target(bulk));
    // The drags take the matches top down; each drag shifts the rest up by one.
    int count = 0;
    for (int i = 0; i < source(drags).Count();) {
      const std::string& n = source(drags).At(i);
      // These are the two patterns of `mask` tested by hand, against the whole name with its
      // directory part. A name that fits both is still taken once.
      if (!from_category && !WildcardMatch("*.txt", n) && !WildcardMatch("*a*", n)) {
        ++i;
        continue;
      }
      // A drag acts on the selected entry and leaves no selection behind, so the next match has to
      // be selected anew.
      source(drags).Select(i);
      if (to_trash)
        drags.MoveToTrash(source(drags));
      else
        drags.MoveToCategory(source(drags), target(drags));
      ++count;
    }
    EXPECT_EQ(moved, count);
    // Stops before the label at index 6: the bulk move redraws the indicator itself, while single
    // drags to the trash leave that to their caller, so the labels may differ.
    for (size_t l = 0; l < 6; ++l) EXPECT_EQ(State(bulk)[l], State(drags)[l]) << "round " << round << " list " << l;
  }
}

TEST_F(MovesTest, OneRebuildPerListAndTheIndicatorOnce) {
  test::RecordingListObserver unused, trash;
  p.Unused.SetObserver(&unused);
  p.TrashList.SetObserver(&trash);
  p.TrashList.Add("first");
  EXPECT_EQ(p.MoveShown("*.hlp;*.txt", p.TrashList), 4);
  EXPECT_EQ(p.TrashList.Items(), (Names{"first", "a.hlp", "main.hlp", "notes.txt", "z.txt"}));
  // Four names leave the list, but its observer is told to rebuild once. The trash below must also
  // count one, so the single Add before the move is no reset.
  EXPECT_EQ(unused.resets, 1);
  EXPECT_EQ(trash.resets, 1);
  // One announcement for the whole move, made after it: the name already there plus four moved
  // gives 5.
  EXPECT_EQ(indicator.shown, (Names{"1 Files: 5"}));
  // Nothing shown: nothing moves and the indicator keeps its text.
  EXPECT_EQ(p.MoveShown("*.none", p.TrashList), 0);
  EXPECT_EQ(p.MoveAll(D(), p.TrashList), 0);
  EXPECT_EQ(indicator.shown.size(), 1u);
  p.SetObserver(nullptr);
}

TEST_F(MovesTest, WholeCategoryListsMoveAsDragsMoveThem) {
  EXPECT_EQ(p.MoveAll(P(), S()), 2);
  EXPECT_EQ(S().Items(), (Names{"app.exe", "lib.so"}));  // bare names
  EXPECT_TRUE(P().Empty());
  Fill(P(), {"sub/lib.so"});
  EXPECT_EQ(p.MoveAll(P(), p.TrashList), 1);
  EXPECT_EQ(p.TrashList.Items(), (Names{"sub/lib.so"}));  // the trash keeps the whole name
  // A list moved onto itself counts as no move, unlike a single name dropped on its own list,
  // which reports true.
  EXPECT_EQ(p.MoveAll(S(), S()), 0);
}

TEST_F(MovesTest, KeyMovesSelectTheNextName) {
  struct Case {
    Names items;
    std::string selected;
    bool to_trash;
    std::string next;  // empty: nothing selected
  } cases[] = {
      {{"a", "b", "c"}, "a", false, "b"},
      {{"a", "b", "c"}, "b", true, "c"},
      {{"a", "b", "c"}, "c", false, "b"},  // the last: the new last
      {{"a"}, "a", true, ""},
      {{"a", "b", "b"}, "b", false, "b"},
  };
  for (const auto& c : cases) {
    Project q;
    Fill(q.Unused, c.items);
    q.Unused.Select(q.Unused.IndexOf(c.selected));
    NameList& target = c.to_trash ? q.TrashList : q.Categories[kHelp];
    EXPECT_TRUE(q.MoveSelected(q.Unused, target));
    // Equal names are separate entries: of "a", "b", "b" just one "b" moves, and the other one is
    // then the selected name.
    EXPECT_EQ(target.Items(), Names{c.selected});
    EXPECT_EQ(q.Unused.Selected() < 0 ? "" : q.Unused.At(q.Unused.Selected()).str(), c.next) << c.selected;
    // A move by key into the trash updates the label by itself, whereas MoveToTrash leaves it to
    // the caller. After a move to a category the label still has the two blanks it was created
    // with.
    EXPECT_EQ(q.TrashLabel().English(), c.to_trash ? "Files: 1" : "Files:  0");
  }
  // Onto its own list: the name stays, and stays selected.
  P().Select(P().IndexOf("app.exe"));
  EXPECT_TRUE(p.MoveSelected(P(), P()));
  EXPECT_EQ(P().At(P().Selected()), "app.exe");
  // Nothing selected: no move and no message, not even for the trash.
  EXPECT_FALSE(p.MoveSelected(D(), p.TrashList));
  // Here a missing selection gives false for the trash too, where MoveToTrash would throw.
  EXPECT_FALSE(p.MoveSelected(p.Unused, D()));
  EXPECT_TRUE(indicator.shown.empty());
}

TEST_F(MovesTest, UndoTakesBackEveryKindOfMove) {
  // The steps build on each other, so their order matters: the indexes are those of the lists as
  // the earlier steps left them. The first drop takes B.HLP from index 1, and the later "setup*"
  // step needs setup.exe to have been placed in P by the rules.
  const std::vector<std::pair<const char*, std::function<void()>>> moves = {
      {"drop on a category", [&] { p.Unused.Select(1); p.MoveToCategory(p.Unused, H()); }},
      {"drop on itself", [&] { P().Select(P().IndexOf("sub/lib.so")); p.MoveToCategory(P(), P()); }},
      {"drop on the trash", [&] { P().Select(1); p.MoveToTrash(P()); p.UpdateTrashIndicator(); }},
      {"key", [&] { p.Unused.Select(p.Unused.Count() - 1); p.MoveSelected(p.Unused, p.TrashList); }},
      {"the rules, to a list and the trash in one step", [&] {
         p.SetRules(RuleSet({ParseRule("U *.hlp"), ParseRule("U notes*"), ParseRule("P *.exe"), ParseRule("T read*")}));
         // Passes the index of each unused name, so the rules decide about the whole list in one
         // call, which must also be one step for Undo.
         std::vector<int> all(static_cast<size_t>(p.Unused.Count()));
         for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
         p.PlaceUnused(all);
       }},
      {"several chosen to a category", [&] { p.MoveNames(p.Unused, {0, 2}, S()); }},
      {"several back to the unused list", [&] { p.MoveNames(S(), {0, 1}, p.Unused); }},
      {"shown from a category list", [&] { p.MoveShown(P(), "setup*", D()); }},
      {"shown to a category", [&] { p.MoveShown("*.hlp;*.HLP", H()); }},
      {"shown to the trash", [&] { p.MoveShown("*.*", p.TrashList); }},
      {"a whole list", [&] { p.MoveAll(P(), D()); }},
      {"some of the trash back", [&] { p.MoveNames(p.TrashList, {1}, p.Unused); }},
      {"restore", [&] { p.RestoreTrash(); }},
  };
  // Taken before the trash gets its extra name, so it differs from the state that the last Undo
  // returns to.
  const auto start = State(p);
  p.TrashList.Add("thrown");  // so that Restore has something to bring back
  // State includes the label, so the label has to match the trash before the first state is
  // recorded.
  p.UpdateTrashIndicator();
  std::vector<std::array<Names, 7>> before;
  for (const auto& [what, move] : moves) {
    before.push_back(State(p));
    move();
    // A step that changed nothing would make its Undo check below pass without proving anything.
    ASSERT_NE(State(p), before.back()) << what;
  }
  // Last in, first out, each back to the state it was made in.
  for (size_t k = moves.size(); k-- > 0;) {
    // Each call must take back exactly one step, so a step that recorded two entries, or none,
    // would shift all the comparisons after it.
    EXPECT_TRUE(p.Undo()) << moves[k].first;
    EXPECT_EQ(State(p), before[k]) << moves[k].first;
  }
  EXPECT_FALSE(p.Undo());
  EXPECT_FALSE(p.CanUndo());
  EXPECT_NE(State(p), start);  // the hand-added trash name was no move
  // With all moves taken back the trash holds just "thrown", and the indicator was announced again
  // to say so.
  EXPECT_EQ(indicator.shown.back(), "1 Files: 1");
}

TEST_F(MovesTest, UndoSelectsASingleNameAgain) {
  p.Unused.Select(p.Unused.IndexOf("notes.txt"));
  ASSERT_TRUE(p.MoveSelected(p.Unused, S()));
  // The move by key has passed the selection on to the next name. Undo must bring it back to the
  // name that returns, not leave it here.
  ASSERT_EQ(p.Unused.At(p.Unused.Selected()), "read.me");
  ASSERT_TRUE(p.Undo());
  EXPECT_EQ(p.Unused.At(p.Unused.Selected()), "notes.txt");
  EXPECT_TRUE(S().Empty());
}

class HistoryTest : public ::testing::Test {
 protected:
  // The files really exist on disk, so commands that list the directory again find names to fill
  // the list with.
  void SetUp() override {
    for (const char* name : {"a.txt", "b.txt", "c.hlp"}) src.Write(name, "x");
    p.SourcePath = src.path();
    p.ProjectFile = src / "app.qln";
    p.Unused.ApplyPath(src.path());
    p.Unused.ReadList();
  }

  test::TempDir src;
  Project p;
};

TEST_F(HistoryTest, FillingTheListsAnewClearsIt) {
  test::FixedWindow window;
  mock::DirectoryDialog dialogs;
  // The answers are set in advance: the directory dialog gives the source directory, the file
  // dialog the project file in it.
  dialogs.answer = src.path();
  mock::FileDialogs open;
  open.answer = src / "app.qln";
  mock::MessageBoxes boxes;
  const std::vector<std::pair<const char*, std::function<void()>>> commands = {
      {"New", [&] { NewCommand(p, window, src / "none.ini"); }},
      {"Open", [&] { OpenCommand(p, open); }},
      {"Select Dir", [&] { SelectDirCommand(p, dialogs); }},
      {"Update", [&] { UpdateCommand(p, boxes, [] {}, FixedClock("1.1.2024", "12:00:00")); }},
      {"Save into a directory it lists anew", [&] {
         // A directory other than the one listed makes the save fill the unused list anew, which
         // is what must clear the history; a save into the same directory keeps it.
         p.SourcePath = src.Mkdir("other");
         SaveProject(p);
       }},
  };
  for (const auto& [what, command] : commands) {
    // Saved before the moves, so that Open has a project file to read.
    SaveProject(p);
    p.Unused.Select(0);
    ASSERT_TRUE(p.MoveSelected(p.Unused, p.Categories[kData]));
    // Makes a second step, so the command has more than one to forget. The count of 1 also shows
    // that no name was left in this category by an earlier pass.
    ASSERT_EQ(p.MoveAll(p.Categories[kData], p.TrashList), 1);
    ASSERT_TRUE(p.CanUndo());
    command();
    const auto after = State(p);
    EXPECT_FALSE(p.CanUndo()) << what;
    EXPECT_FALSE(p.Undo()) << what;
    // A refused Undo must leave the lists as the command filled them, since old moves would no
    // longer fit the new names.
    EXPECT_EQ(State(p), after) << what;
    // Puts back the directory and a filled unused list, from which the next pass selects its first
    // name.
    p.SourcePath = src.path();
    p.Unused.ApplyPath(src.path());
    p.Unused.ReadList();
  }
}

TEST_F(HistoryTest, OtherCommandsKeepIt) {
  p.Unused.Select(0);
  ASSERT_TRUE(p.MoveSelected(p.Unused, p.Categories[kData]));
  SaveProject(p);  // the same directory: the list is not read again
  p.UpdateTrashIndicator();
  EXPECT_TRUE(p.Undo());
  EXPECT_EQ(p.Unused.Items(), (Names{"a.txt", "b.txt", "c.hlp"}));
}

// ---- totals --------------------------------------------------------------

// Each list's count and bytes follow every move and its Undo; a saved and
// loaded project knows no sizes until its directory is listed again.
class TotalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const auto& [name, size] : kFiles) src.Write(name, std::string(size, 'x'));
    p.SourcePath = src.path();
    // The project file lies outside the source directory, so saving it adds nothing to the totals
    // of the listed files.
    p.ProjectFile = work / "app.qln";
    p.Appname = "app";
    // This alone lists the directory with its sizes: the first step of the moves test does nothing
    // and already expects 4 files of 100 + 20 + 3 + 4000 = 4123 bytes.
    p.Unused.ApplyPath(src.path());
  }
  // "files/bytes", and "/n?" when n of them have no known size.
  static std::string Of(const NameList& list) {
    // A file without a known size is counted as a file but adds no bytes, so one such file gives
    // "1/0/1?".
    const ListTotals t = list.Totals();
    return std::to_string(t.files) + "/" + std::to_string(t.bytes) + (t.unsized ? "/" + std::to_string(t.unsized) + "?" : "");
  }
  // "P", "H", the trash, the unused list.
  static Names State(const Project& q) {
    // Inside this fixture the name hides the State function above that returns lists of names;
    // here it gives four totals as text.
    return {Of(q.Categories[kProgram]), Of(q.Categories[kHelp]), Of(q.TrashList), Of(q.Unused)};
  }
  static void Select(NameList& list, const char* name) { list.Select(list.IndexOf(name)); }
  static constexpr std::pair<const char*, size_t> kFiles[] = {{"a.exe", 100}, {"b.dat", 20}, {"c.txt", 3}, {"d.hlp", 4000}};
  test::TempDir src, work;
  Project p;
};

TEST_F(TotalsTest, FollowMovesUndoAndRestore) {
  NameList& P = p.Categories[kProgram];
  NameList& H = p.Categories[kHelp];
  const std::pair<const char*, std::function<void()>> steps[] = {
      {"listed", [] {}},
      {"drop on P", [&] {
         Select(p.Unused, "a.exe");
         p.MoveToCategory(p.Unused, P);
       }},
      {"drop on the trash", [&] {
         Select(p.Unused, "c.txt");
         p.MoveToTrash(p.Unused);
       }},
      {"Move All Shown to H", [&] { p.MoveShown("*.hlp", H); }},
      {"Undo", [&] { p.Undo(); }},
      {"Restore", [&] { p.RestoreTrash(); }},
      {"Undo of the Restore", [&] { p.Undo(); }},
      {"Move All from P to H", [&] { p.MoveAll(P, H); }},
      {"Undo of it", [&] { p.Undo(); }},
  };
  // One row per step, in the same order, each the result of all the steps so far. Dropping a.exe
  // takes the unused list from 4/4123 to 3/4023, c.txt makes it 2/4020, and the Restore brings
  // those 3 bytes back for 3/4023.
  const Names expected[] = {
      {"0/0", "0/0", "0/0", "4/4123"},    {"1/100", "0/0", "0/0", "3/4023"}, {"1/100", "0/0", "1/3", "2/4020"},
      {"1/100", "1/4000", "1/3", "1/20"}, {"1/100", "0/0", "1/3", "2/4020"}, {"1/100", "0/0", "0/0", "3/4023"},
      {"1/100", "0/0", "1/3", "2/4020"},  {"0/0", "1/100", "1/3", "2/4020"}, {"1/100", "0/0", "1/3", "2/4020"},
  };
  for (size_t k = 0; k < std::size(steps); ++k) {
    steps[k].second();
    EXPECT_EQ(State(p), expected[k]) << steps[k].first;
  }
  EXPECT_EQ(p.Unused.ListingTotals(), (ListTotals{4, 4123, 0}));  // the directory's, whatever moved since
}

TEST_F(TotalsTest, ALoadedProjectHasItsSizesFromTheNextListing) {
  Select(p.Unused, "a.exe");
  p.MoveToCategory(p.Unused, p.Categories[kProgram]);
  Select(p.Unused, "c.txt");
  p.MoveToTrash(p.Unused);
  SaveProject(p);

  Project q;
  q.ProjectFile = p.ProjectFile;
  LoadProject(q);
  // The names come back in their lists, but the sizes aren't known: a.exe in P, c.txt in the trash
  // and the other two unused.
  EXPECT_EQ(State(q), (Names{"1/0/1?", "0/0", "1/0/1?", "2/0/2?"}));
  EXPECT_EQ(q.Unused.ListingTotals(), ListTotals());

  // The new size shows that Update takes its figures from the directory as it is now: 50 bytes
  // more turn 4123 into 4173.
  src.Write("a.exe", std::string(150, 'y'));  // grown since the save
  // Each list that changed tells its new totals, the source directory's with
  // the unused list's.
  struct Told : ProjectObserver {
    explicit Told(const Project& p) : p(p) {}
    void ListTotalsChanged(const NameList& list) override {
      // Read inside the callback, so the totals of the whole listing must already be up to date
      // when the unused list announces its own.
      if (&list == &p.Unused) listed = p.Unused.ListingTotals();
      last[&list] = list.Totals();
    }
    const Project& p;
    ListTotals listed;
    std::map<const NameList*, ListTotals> last;
  } told(q);
  q.SetObserver(&told);
  mock::MessageBoxes boxes;
  UpdateCommand(q, boxes, [] {}, test::kClock);
  EXPECT_EQ(State(q), (Names{"1/150", "0/0", "1/3", "2/4020"}));
  EXPECT_EQ(q.Unused.ListingTotals(), (ListTotals{4, 4173, 0}));
  EXPECT_EQ(told.listed, q.Unused.ListingTotals());
  // A list that was never announced gets an empty entry from the map lookup. That can't equal the
  // totals here, as each of these lists holds files, so a missing announcement fails the check.
  for (const NameList* list : std::initializer_list<const NameList*>{&q.Categories[kProgram], &q.TrashList, &q.Unused})
    EXPECT_EQ(told.last[list], list->Totals());
  // `told` is declared after `q` and destroyed before it, so the project must let go of its
  // address first.
  q.SetObserver(nullptr);

  // Select Dir lists every file again, the classified ones too.
  ::unlink((src / kUpdateReportFile).c_str());
  // The update report was removed from the source directory just before, because the totals below
  // expect the four files and nothing else in it.
  SelectGivenDirCommand(q, src.path());
  // P and the trash keep their entries while a.exe and c.txt are listed as unused again, so both
  // count twice across the lists: 4020 + 150 + 3 = 4173.
  EXPECT_EQ(State(q), (Names{"1/150", "0/0", "1/3", "4/4173"}));
  q.ClearAllLists();
  EXPECT_EQ(State(q), (Names{"0/0", "0/0", "0/0", "0/0"}));
  // Clearing the lists also resets the totals of the listing, which the moves before left alone.
  EXPECT_EQ(q.Unused.ListingTotals(), ListTotals());
}

}  // namespace
}  // namespace zq
