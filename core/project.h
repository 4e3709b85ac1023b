#pragma once
// The one record of the open project and the moves between its lists.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/archive_settings.h"
#include "core/file_list.h"
#include "core/name_list.h"
#include "core/rules.h"
#include "core/sections.h"
#include "platform/message.h"
#include "platform/message_patterns.h"

namespace zq {

// The trash picture: the design picture until the indicator first runs,
// then the empty or the full can.
enum TrashCan { kDesignPicture = -1, kEmptyCan = 0, kFullCan = 1 };

// What the window must show when the project's own texts change.
class ProjectObserver {
 public:
  virtual ~ProjectObserver() = default;
  virtual void CaptionChanged(const std::string& /*caption*/) {}
  virtual void StatusChanged(const Message& /*text*/) {}
  virtual void TrashIndicatorChanged(TrashCan /*picture*/, const Message& /*label*/) {}
  // One of the six lists changed its Totals() (the unused list perhaps its
  // ListingTotals() with them).
  virtual void ListTotalsChanged(const NameList& /*list*/) {}
};

class ProjectSnapshot;

struct Project {
  Project();

  // Fields in the order the window holds them.
  std::string ZIPPath;
  std::string DestPath;
  std::string Appname;
  bool SaveDefaults = false;
  // The most threads packing may use, 0 for one per core: the machine's
  // setting, kept in the settings file (or given by --jobs), never in a project.
  int PackThreads = 0;
  std::string SourcePath = "/";
  std::string SettingsFile;
  std::string ProjectFile;
  std::string TitleText = " Quillon";
  NameList TrashList{NameList::kArrival};

  // The four category lists "P", "H", "D", "S" and the unused list.
  std::array<NameList, kCategoryCount> Categories;
  FileList Unused;

  // Whether the lists hold paths below the source directory: the unused
  // list walks the whole tree, and moves keep the paths. Stored with the
  // project; kept by the unused list, which lists by it.
  bool Subdirectories() const { return Unused.Subdirectories(); }
  void SetSubdirectories(bool on) { Unused.SetSubdirectories(on); }
  // What a category list keeps of a name moved into it: the whole path with
  // subdirectories, else the bare name.
  Name CategoryName(Name name) const { return Subdirectories() ? name : name.Bare(); }

  // The settings of release archives, kept with the project. Links kept
  // lists links to folders too (the unused list keeps that): the next
  // listing follows a change.
  const ArchiveSettings& Archives() const { return archives_; }
  void SetArchives(ArchiveSettings settings);

  // The rules that place files, in order, kept with the project. SetRules
  // counts as a change only when their texts differ from the rules held.
  const RuleSet& Rules() const { return rules_; }
  void SetRules(RuleSet rules);
  unsigned RulesChanges() const { return rules_changes_; }
  // The list a rule puts names into: a category list or the trash; null for U.
  NameList* ListOfRule(RuleCategory category);
  // A rule's category for a category list or the trash; nothing for another list.
  std::optional<RuleCategory> RuleCategoryOf(const NameList& list) const;

  // Window texts kept here so that every command can be checked without a window.
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  // The status bar: the text given, followed, while the unused list leaves
  // out names with a line break, by a note that says how many.
  const Message& StatusText() const { return status_; }
  void SetStatusText(Message text);
  TrashCan TrashPicture() const { return trash_picture_; }
  const Message& TrashLabel() const { return trash_label_; }

  void SetObserver(ProjectObserver* observer) { observer_ = observer; }

  // Empties "P", "H", "D", "S", the trash and the unused list, then
  // UpdateTrashIndicator. Nothing else changes.
  void ClearAllLists();

  // Moves the source's selected entry, as CategoryName() gives it, into the target.
  // False (and no change) when nothing is selected.
  bool MoveToCategory(NameList& source, NameList& target);
  // Appends the source's selected entry, unchanged, to the trash. Throws
  // "List index out of bounds (-1)" when nothing is selected.
  void MoveToTrash(NameList& source);
  // Every trash name back into the unused list; the trash empties.
  void RestoreTrash();
  // The full can when the trash holds a name, else the empty one; "Files: <count>".
  void UpdateTrashIndicator();

  // SourcePath as a directory to go to: a relative one means relative to the
  // project file's directory, at every use (SourcePath itself stays as it
  // was read, and is written back so).
  std::string SourceDir() const;

  // Every entry of `source` moved at once, as drags would move them one by
  // one to `target` (a category list or the trash list): into a category list
  // as bare names at their sorted places, or to the end of the trash in the
  // source's order with the indicator updated once. One rebuild per list.
  // Returns how many names moved.
  int MoveAll(NameList& source, NameList& target);
  // The same for the entries of the unused list that `mask` matches.
  int MoveShown(const std::string& mask, NameList& target);
  // The same for the entries of a category list that `mask` matches, as a
  // listing would match them.
  int MoveShown(NameList& source, const std::string& mask, NameList& target);
  // The same for the entries of the unused list below `folder` (a path
  // ending in "/"): what the mask folder + "*" takes, taken by the bytes, so
  // that a "*" or "?" in the folder's own name is no wildcard. One run of
  // the list (core/folder_tree.h), one step for Undo.
  int MoveFolder(const std::string& folder, NameList& target);
  // A move by key: the source's selected entry goes to `target` as its drop
  // there would take it (the trash indicator follows); the source then
  // selects the entry that took its place, or its new last one. False, and
  // nothing happens, when nothing is selected.
  bool MoveSelected(NameList& source, NameList& target);

  // The entries of `source` at `indices` (ascending, none twice), moved at
  // once as the bulk moves move them: into a category list as CategoryName()
  // gives them, to the end of the trash as they stand, or back into the
  // unused list as they stand (from a category list or the trash). One
  // rebuild per list, one step for Undo; the trash indicator follows a move
  // from or to the trash. Returns how many moved.
  int MoveNames(NameList& source, const std::vector<int>& indices, NameList& target);

  // Each entry of the unused list at `indices` (ascending) that a rule
  // places goes to that rule's list, as a bulk move would take it there:
  // one rebuild per list, and all of it one step that Undo takes back whole.
  // Returns, per index, the first rule that matches the name (a U rule's
  // name stays), or RuleSet::kNone.
  std::vector<size_t> PlaceUnused(const std::vector<int>& indices);

  // The last move, while it was a Move All Shown to or a Move Folder to and
  // the lists still stand as it left them: what it took and where to.
  struct BulkMove {
    std::string mask;  // Move All Shown to's mask, or the folder ("doc/")
    bool folder = false;
    const NameList* to = nullptr;
    const NameArray* names = nullptr;  // as the unused list held them; the history's own, not a copy
  };
  std::optional<BulkMove> LastBulkMove() const;
  // The last bulk move is offered no more (it was kept as a rule).
  void ForgetBulkMove();

  // Takes back the last move (a drop, key, bulk move or Restore) made since
  // the lists were last filled: its names return to the list they came from,
  // at their places. A single name is selected there again. Returns that
  // list, or null when there is nothing to take back.
  NameList* Undo();
  bool CanUndo() const;
  // Forgets every move: none of them can be taken back any more.
  void ClearHistory() { history_.clear(); }

 private:
  friend class ProjectSnapshot;
  void ShowStatus();
  // After every listing: the other lists' names take the sizes just read.
  void TakeListedSizes();
  std::string caption_;
  Message status_;
  Message status_text_;  // as given, without the note
  TrashCan trash_picture_ = kDesignPicture;
  Message trash_label_{msg::kTrashCountAtStart};
  ProjectObserver* observer_ = nullptr;
  RuleSet rules_;
  unsigned rules_changes_ = 0;
  ArchiveSettings archives_;

  // One move: the names as `from` held them, in its order.
  struct Move {
    Move(NameList* f, NameList* t, NameArray n) : from(f), to(t), names(std::move(n)) {}
    NameList* from;
    NameList* to;
    NameArray names;
    bool joined = false;  // taken back together with the move before it
    // Where the names stood in `from` when it keeps the order of arrival
    // (the trash): Undo puts them back there, not at its end.
    std::vector<int> places;
    std::string mask;     // a bulk move's mask or folder, while it may be kept as a rule
    bool folder = false;
  };
  using Fills = std::array<unsigned, 6>;
  Fills ListFills() const;
  // No list was filled anew since the last move was recorded.
  bool HistoryHolds() const { return fills_ == ListFills(); }
  bool IsCategory(const NameList* list) const;
  int MoveEntries(NameList& source, const std::vector<int>& indices, NameList& target);
  // Where the names of `move` stand in its `to` list, or nothing when the
  // list no longer holds them as the move left them.
  std::optional<std::vector<int>> PlacesOf(const Move& move) const;
  // Adds a move made while the history stood as `held` said.
  void Record(bool held, NameList& from, NameList& to, NameArray names);

  std::vector<Move> history_;
  Fills fills_{};  // the lists' fills when the last move was recorded
};

// Everything that a command which fails part way puts back: the four values,
// every list (the unused list with its directory and mask), the rules and the
// archives' settings, the project
// file's name, the caption, the status bar and the trash indicator. The
// lists' names are shared with the lists, not copied.
class ProjectSnapshot {
 public:
  explicit ProjectSnapshot(const Project& project);
  void Restore(Project& project);

 private:
  std::string appname_, zip_path_, dest_path_, source_path_, project_file_, caption_;
  Message status_text_;
  std::array<NameArray, kCategoryCount> categories_;
  NameArray trash_;
  std::array<int, kCategoryCount + 1> selected_{};  // the categories', then the trash's
  TrashCan trash_picture_;
  Message trash_label_;
  FileList::State unused_;
  RuleSet rules_;
  ArchiveSettings archives_;
};

}  // namespace zq
