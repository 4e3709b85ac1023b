/*
 * Exercises the project model on its own: lists of names, the moves between them, the trash and
 * the snapshot that puts a project back. Most checks follow one pattern: fill a list, attach an
 * observer, make a change, then compare the content, the selection and the logged events. NameList
 * is tested first by itself, because the project's moves rest on its order and on how its
 * selection follows an entry. The Moves fixture then gives its tests a fresh Project with three
 * unused files and records what the project announces. Random rounds compare AddMany with adding
 * the same names one at a time.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/project.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "platform/names.h"

namespace zq {
namespace {

using ::testing::ThrowsMessage;

using Names = std::vector<std::string>;

// Logs every announcement together with the list's count at that moment, so
// that a "before" event that comes after the change shows up.
class Recorder : public ListObserver {
 public:
  // Does not register itself: the tests call SetObserver once the list is filled and selected, so
  // that the preparation stays out of the log. The list must outlive the recorder's last event, as
  // every entry asks it for its count.
  explicit Recorder(const NameList& list) : list_(list) {}
  void BeginReset() override { Log("BeginReset"); }
  void EndReset() override { Log("EndReset"); }
  void BeginInsert(int index) override { Log("BeginInsert " + std::to_string(index)); }
  void EndInsert() override { Log("EndInsert"); }
  void BeginRemove(int index) override { Log("BeginRemove " + std::to_string(index)); }
  void EndRemove() override { Log("EndRemove"); }
  void SelectionChanged(int index) override { Log("Selection " + std::to_string(index)); }
  // Hands over the log and leaves it empty, so that the next Take shows just what was announced
  // since this one.
  Names Take() { return std::exchange(events, {}); }
  Names events;

 private:
  // "BeginInsert 0 @3" followed by "EndInsert @4" means that the list still held three names at
  // the first event and four at the second.
  void Log(const std::string& what) { events.push_back(what + " @" + std::to_string(list_.Count())); }
  const NameList& list_;
};

// All three kinds of announcement go into one log, each with its own first word, so a comparison
// also checks their order and that nothing else was announced.
class ProjectRecorder : public ProjectObserver {
 public:
  void CaptionChanged(const std::string& c) override { events.push_back("caption " + c); }
  void StatusChanged(const std::string& t) override { events.push_back("status " + t); }
  void TrashIndicatorChanged(TrashCan picture, const std::string& label) override {
    // The picture goes in as its number, so a can holding three files reads "trash 1 Files: 3".
    events.push_back("trash " + std::to_string(picture) + " " + label);
  }
  Names events;
};

// Goes through Add for every name, which makes it the reference that AddMany is measured against.
// It adds to what the list already holds, and a sorted list puts the names in its own order
// whatever order they come in.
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
  // Two blanks here, one after the indicator has run: the label changes with the first update even
  // if the count is still 0.
  EXPECT_EQ(p.TrashLabel(), "Files:  0");
  EXPECT_EQ(p.TrashList.order(), NameList::kArrival);
  EXPECT_TRUE(p.TrashList.Empty());
  for (const auto& list : p.Categories) {
    EXPECT_EQ(list.order(), NameList::kSorted);
    EXPECT_TRUE(list.Empty());
  }
  // The list already names the current directory and a mask, but creating a project does not read
  // that directory.
  EXPECT_TRUE(p.Unused.Empty());
  EXPECT_EQ(p.Unused.Directory(), CurrentDir());
  EXPECT_EQ(p.Unused.Mask(), "*.*");
  EXPECT_EQ(p.StatusText(), "");
}

TEST(Project, WindowTextsAreAnnounced) {
  Project p;
  ProjectRecorder rec;
  p.SetObserver(&rec);
  p.SetCaption(p.TitleText + " - " + "newfile");
  p.SetStatusText("Source dir - /x");
  EXPECT_EQ(p.Caption(), " Quillon - newfile");
  EXPECT_EQ(p.StatusText(), "Source dir - /x");
  // The two blanks after "caption" are the recorder's own and the one that TitleText begins with.
  EXPECT_EQ(rec.events, (Names{"caption  Quillon - newfile", "status Source dir - /x"}));
}

// ---- NameList --------------------------------------------------------------

TEST(NameList, SortedKeepsDuplicatesAndPlacesNewAfterEquals) {
  NameList list;
  EXPECT_EQ(list.Add("b.txt"), 0);
  EXPECT_EQ(list.Add("A.txt"), 0);
  EXPECT_EQ(list.Add("a.txt"), 1);
  EXPECT_EQ(list.Add("b.txt"), 3);  // after the b.txt already there
  // "C" lands after both "b.txt" entries, though its byte value is lower than that of "b": the
  // order goes by letter before case.
  EXPECT_EQ(list.Add("C"), 4);
  EXPECT_EQ(list.Items(), (Names{"A.txt", "a.txt", "b.txt", "b.txt", "C"}));
  // Of equal names the first is found: they stand at 2 and 3 here.
  EXPECT_EQ(list.IndexOf("b.txt"), 2);
  EXPECT_EQ(list.IndexOf("B.TXT"), -1);  // byte for byte
  EXPECT_EQ(list.IndexOf("a.txt"), 1);
}

TEST(NameList, ArrivalOrder) {
  NameList list(NameList::kArrival);
  EXPECT_EQ(list.Add("c"), 0);
  EXPECT_EQ(list.Add("a"), 1);
  EXPECT_EQ(list.Add("c"), 2);
  // In arrival order the batch is appended as given, so "b" stays before "A".
  list.AddMany({"b", "A"});
  EXPECT_EQ(list.Items(), (Names{"c", "a", "c", "b", "A"}));
  EXPECT_EQ(list.IndexOf("c"), 0);
}

TEST(NameList, AddManyEqualsAddingOneByOne) {
  // A fixed seed makes every run draw the same names, so the round number in a failure message is
  // enough to find the case again.
  std::mt19937 rng(7);
  // Few names, so duplicates are frequent, and chosen to strain the order: pairs that differ in
  // case alone, digits, an underscore, a path and bytes outside ASCII.
  const Names pool = {"a", "A", "b", "B.txt", "b.txt", "sub/a", "_x", "10", "9", "\xc3\xa9", "zz", "Zz"};
  for (int round = 0; round < 50; ++round) {
    Names before, added;
    // Zero to seven names, so some rounds may start from an empty list; the batch below has one to
    // eight and is never empty.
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
    // A number from 0 to 49 after each pool name gives at most 600 different names for 300
    // entries, so equal names turn up here too.
    for (int i = 0; i < 300; ++i) before.push_back(pool[rng() % pool.size()] + std::to_string(rng() % 50));
    // One to five names against 300; about half of them are copies of names already in the list,
    // which must go after their equals.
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
      // Adds one for each equal name before the index: in a, b, b, c the entry at 2 has rank 1.
      // The name alone could not show that the selection had slipped to the other "b".
      int r = 0;
      for (int k = 0; k < index; ++k) r += l.At(k) == l.At(index);
      return r;
    };
    const int rank_before = rank(many, selected);
    if (round % 2) added.push_back(name);  // an equal of the selected entry goes after it
    Fill(one, added);
    many.AddMany(added);
    ASSERT_EQ(many.Items(), one.Items()) << "round " << round;
    // Must stop the test when nothing is selected, because the next lines use this index to read
    // the list.
    ASSERT_GE(many.Selected(), 0);
    EXPECT_EQ(many.At(many.Selected()), name) << "round " << round;
    EXPECT_EQ(rank(many, many.Selected()), rank_before) << "round " << round;
  }
}

TEST(NameList, AssignSortsAndDropsTheSelection) {
  NameList list;
  Fill(list, {"x", "y"});
  list.Select(1);
  Recorder rec(list);
  list.SetObserver(&rec);
  list.Assign({"c", "A", "b"});
  EXPECT_EQ(list.Items(), (Names{"A", "b", "c"}));
  EXPECT_EQ(list.Selected(), -1);
  EXPECT_EQ(rec.Take(), (Names{"BeginReset @2", "EndReset @3", "Selection -1 @3"}));
  list.Clear();
  EXPECT_TRUE(list.Empty());
  // No selection event this time: Assign had already dropped the selection, so clearing changes
  // nothing about it.
  EXPECT_EQ(rec.Take(), (Names{"BeginReset @3", "EndReset @0"}));
}

// Unmarked entries stay in their order, with equal names kept apart, as one
// replacement of the whole content.
TEST(NameList, AssignUnmarkedKeepsTheRestInOrderAsOneReplacement) {
  NameList list;
  Fill(list, {"a", "B", "b", "b", "c"});
  list.Select(2);
  const unsigned fills = list.Fills();
  Recorder rec(list);
  list.SetObserver(&rec);
  // One mark for each entry, where 1 drops it: "a" and the first "b", which is the selected one,
  // go, and the second "b" stays.
  list.AssignUnmarked({1, 0, 1, 0, 0});
  EXPECT_EQ(list.Items(), (Names{"B", "b", "c"}));
  EXPECT_EQ(list.Selected(), -1);
  EXPECT_NE(list.Fills(), fills);
  EXPECT_EQ(rec.Take(), (Names{"BeginReset @5", "EndReset @3", "Selection -1 @3"}));
  list.AssignUnmarked({1, 1, 1});
  EXPECT_TRUE(list.Empty());
  // The list is empty by now, so a single mark does not match its count. That is reported as
  // std::logic_error, not as the Error that a bad index gives.
  EXPECT_THROW(list.AssignUnmarked({0}), std::logic_error);
}

TEST(NameList, SelectionFollowsItsEntry) {
  NameList list;
  Fill(list, {"b", "d", "f"});
  Recorder rec(list);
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
  // "d" went from 1 to 2 and back to 1, yet no selection event appears: an observer has to work
  // out the shift from the insert and remove events.
  EXPECT_EQ(rec.Take(), (Names{"BeginInsert 0 @3", "EndInsert @4", "BeginInsert 4 @4", "EndInsert @5",
                               "BeginRemove 0 @5", "EndRemove @4", "BeginRemove 3 @4", "EndRemove @3"}));

  list.Delete(1);  // the selected entry itself
  EXPECT_EQ(list.Selected(), -1);
  EXPECT_EQ(list.Items(), (Names{"b", "f"}));
  // The lost selection is announced after EndRemove, when the count is already down to 2.
  EXPECT_EQ(rec.Take(), (Names{"BeginRemove 1 @3", "EndRemove @2", "Selection -1 @2"}));
}

TEST(NameList, AddManyKeepsTheSelectedEntry) {
  NameList list;
  Fill(list, {"b", "m", "x"});
  list.Select(1);
  Recorder rec(list);
  list.SetObserver(&rec);
  list.AddMany({"z", "m", "a", "c"});
  EXPECT_EQ(list.Items(), (Names{"a", "b", "c", "m", "m", "x", "z"}));
  EXPECT_EQ(list.Selected(), 3);  // the old "m", which stays before the new one
  // A reset says nothing about where entries went, so the selection's new index is announced,
  // unlike after a single insert.
  EXPECT_EQ(rec.Take(), (Names{"BeginReset @3", "EndReset @7", "Selection 3 @7"}));

  // -1 is a valid argument here and means no selection, while Delete rejects it below.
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
  // A rejected index leaves both the names and the selection as they were.
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.Selected(), -1);
}

// ---- moves ---------------------------------------------------------------

class Moves : public ::testing::Test {
 protected:
  void SetUp() override {
    p.SetObserver(&rec);
    Fill(p.Unused, {"readme.txt", "app.exe", "data.dat"});
    // Set after the filling, so that linked holds nothing but texts sent during the test itself.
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
  // Neither list has a selection after the move: the entry that had it is gone, and its copy in
  // the target is not selected.
  EXPECT_EQ(p.Unused.Selected(), -1);
  EXPECT_EQ(D().Selected(), -1);
}

TEST_F(Moves, BetweenCategoriesAsBareName) {
  Fill(P(), {"sub/a.txt", "b.txt"});
  P().Select(P().IndexOf("sub/a.txt"));
  EXPECT_TRUE(p.MoveToCategory(P(), S()));
  EXPECT_EQ(P().Items(), (Names{"b.txt"}));
  // The move between categories drops the folder part, whereas the trash keeps the whole name.
  EXPECT_EQ(S().Items(), (Names{"a.txt"}));
  // "\" is an ordinary character here, so such a name stays whole.
  Fill(P(), {"sub\\c.txt"});
  P().Select(P().IndexOf("sub\\c.txt"));
  EXPECT_TRUE(p.MoveToCategory(P(), S()));
  EXPECT_EQ(S().Items(), (Names{"a.txt", "sub\\c.txt"}));
}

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
  // The copy goes in first and can shift the dragged entry. In a, c, z/b the new "b" lands at 1
  // and pushes "z/b" from 2 to 3; deleting at the old index 2 would take "c" instead.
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
  // Without a selection this move reports false and changes nothing; the move to the trash throws
  // in the same situation.
  EXPECT_FALSE(p.MoveToCategory(p.Unused, P()));
  EXPECT_FALSE(p.MoveToCategory(S(), P()));  // from an empty list
  EXPECT_EQ(P().Items(), (Names{"x"}));
  EXPECT_EQ(p.Unused.Count(), 3);
}

TEST_F(Moves, TrashWithNothingSelectedFails) {
  EXPECT_THAT([&] { p.MoveToTrash(S()); }, ThrowsMessage<Error>("List index out of bounds (-1)"));
  EXPECT_EQ(ErrorBoxText("List index out of bounds (-1)"), "List index out of bounds (-1)");  // no full stop after ")"
  EXPECT_THAT([&] { p.MoveToTrash(p.Unused); }, ThrowsMessage<Error>("List index out of bounds (-1)"));
  EXPECT_TRUE(p.TrashList.Empty());
  EXPECT_EQ(p.Unused.Count(), 3);
  EXPECT_TRUE(rec.events.empty());  // the indicator is not redrawn
  EXPECT_EQ(p.TrashLabel(), "Files:  0");
}

TEST_F(Moves, TrashKeepsOrderOfArrivalAndWholeNames) {
  Fill(P(), {"sub/a.txt"});
  // "readme.txt" goes before "app.exe", against the alphabet, so that a sorted trash would fail
  // the comparison below.
  for (const char* name : {"readme.txt", "app.exe"}) {
    p.Unused.Select(p.Unused.IndexOf(name));
    p.MoveToTrash(p.Unused);
  }
  P().Select(0);
  p.MoveToTrash(P());
  EXPECT_EQ(p.TrashList.Items(), (Names{"readme.txt", "app.exe", "sub/a.txt"}));
  EXPECT_EQ(p.Unused.Items(), (Names{"data.dat"}));
  EXPECT_TRUE(P().Empty());
  EXPECT_TRUE(rec.events.empty());  // the drop handler redraws, not the move
  p.UpdateTrashIndicator();
  EXPECT_EQ(p.TrashPicture(), 1);
  EXPECT_EQ(p.TrashLabel(), "Files: 3");
  EXPECT_EQ(rec.events, (Names{"trash 1 Files: 3"}));
}

TEST_F(Moves, TrashFromTheFileListLeavesTheNameBox) {
  p.Unused.Select(p.Unused.IndexOf("readme.txt"));
  EXPECT_EQ(linked, (Names{"readme.txt"}));
  p.MoveToTrash(p.Unused);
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
  EXPECT_EQ(p.Unused.Items(), (Names{"app.exe", "app.exe", "data.dat", "readme.txt", "Zeta"}));
  // The restored "app.exe" goes in after its equal and pushes "data.dat" from 1 to 2; the
  // selection has to follow.
  EXPECT_EQ(p.Unused.At(p.Unused.Selected()), "data.dat");
  EXPECT_TRUE(p.TrashList.Empty());
  EXPECT_EQ(rec.events, (Names{"trash 0 Files: 0"}));
}

TEST_F(Moves, RestoreEmptyTrashStillUpdatesTheIndicator) {
  p.RestoreTrash();
  EXPECT_EQ(p.Unused.Items(), (Names{"app.exe", "data.dat", "readme.txt"}));
  EXPECT_EQ(p.TrashPicture(), 0);
  EXPECT_EQ(p.TrashLabel(), "Files: 0");  // one blank now
  // Announced although no file moved, since the picture still goes from -1 to 0.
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
  EXPECT_EQ(p.TrashLabel(), "Files: 0");
  EXPECT_EQ(rec.events, (Names{"trash 0 Files: 0"}));
  // Clearing empties the lists and updates the indicator; the paths, the application name, the
  // listed directory and the mask stay.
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
    // Both passes use the same project, so the second has to get rid of what the first one
    // restored before it fills the lists again.
    p.ClearAllLists();
    Fill(p.Unused, {"readme.txt", "app.exe", "data.dat"});
    Fill(P(), {"b.exe", "a.exe", "c.exe"});
    P().Select(1);
    Fill(D(), {"x.dat"});
    p.TrashList.Add("z.bak");
    p.TrashList.Add("y.bak");
    p.TrashList.Select(1);
    p.Unused.Select(p.Unused.IndexOf("data.dat"));
    p.UpdateTrashIndicator();
    const auto fills = [&] {
      std::vector<unsigned> f;
      for (auto& list : p.Categories) f.push_back(list.Fills());
      f.push_back(p.TrashList.Fills());
      return f;
    };
    const std::vector<unsigned> fills_before = fills();

    ProjectSnapshot before(p);
    p.Appname = "other";
    if (cleared) {
      p.ClearAllLists();
      for (auto& list : p.Categories) EXPECT_TRUE(list.Empty());
      EXPECT_TRUE(p.TrashList.Empty());
      EXPECT_TRUE(p.Unused.Empty());
      EXPECT_EQ(p.TrashLabel(), "Files: 0");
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
    EXPECT_EQ(p.TrashLabel(), "Files: 2");
    const std::vector<unsigned> fills_after = fills();
    // Checked for the uncleared pass as well, where the names are the same as before: Restore
    // itself must change the number of every category and of the trash.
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
  // Unused goes from a, b, c to b, c, d; then "b.txt" moves to the program list, which leaves the
  // two entries that the two marks below need.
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

}  // namespace
}  // namespace zq
