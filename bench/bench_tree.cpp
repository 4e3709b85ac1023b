// Whole trees with "Include subdirectories": the listing and the Update,
// against the floor of listing a tree (a plain recursive readdir by entry
// type collecting the relative paths, one plain sort by path); the folder
// queries of a tree view of the unused list, a move of a folder and of one
// name, each with its Undo. Sizes as "FILES:DIRS" arguments; without any,
// 100000:10000 and 1000000:50000.
// Then the Update of a project that keeps bench_rules' 50 rules, every path
// of their tree new, against the same floor, and without the rules.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands/update.h"
#include "core/file_list.h"
#include "core/folder_tree.h"
#include "core/project.h"
#include "platform/fs.h"
#include "rules_tree.h"
#include "util.h"

namespace {

class NoBoxes : public zq::MessageBoxes {
 public:
  void Stop(const zq::Message&, const std::string&) override { std::abort(); }
};

std::string SizeText(int files, int dirs) {
  return std::to_string(files) + " files in " + std::to_string(dirs) + " directories";
}

double Ms(double seconds) { return seconds * 1e3; }

// The unused list holding the listing: its folders opened and counted, a
// folder of it moved into a category and back, one name moved and back.
void FoldersAndMoves(const zq::FileList& list, const std::string& size_text, int runs) {
  const zq::NameArray& items = list.Items();
  std::vector<zq::FolderEntry> top, below;
  const double open_top = zq::bench::Median(runs, [&] { top = zq::FolderEntries(items, ""); });
  std::string folder;
  for (const auto& entry : top)
    if (entry.is_folder && folder.empty()) folder = std::string(entry.name) + "/";
  const double open_one = zq::bench::Median(runs, [&] { below = zq::FolderEntries(items, folder); });
  size_t counted = 0;
  const double counts = zq::bench::Median(runs, [&] {
    counted = 0;
    for (const auto& entry : top)
      if (entry.is_folder) counted += static_cast<size_t>(zq::NamesBelow(items, std::string(entry.name) + "/").size());
  });
  if (counted != items.size()) std::abort();
  std::printf("tree folders, %s: the top folder opened in %.3f ms (%zu rows, each counted), \"%s\" in %.3f ms (%zu "
              "rows), the count below every top folder in %.3f ms (goal: a few ms)\n",
              size_text.c_str(), Ms(open_top), top.size(), folder.c_str(), Ms(open_one), below.size(), Ms(counts));

  zq::Project project;
  project.SetSubdirectories(true);
  project.Unused.Assign(items);
  zq::NameList& target = project.Categories[zq::kData];
  // Once untimed: the list stops sharing its names with the listing.
  project.MoveFolder(folder, target);
  project.Undo();
  std::vector<double> folder_moves, folder_undos, moves, undos;
  int moved = 0;
  for (int i = 0; i < runs; ++i) {
    folder_moves.push_back(zq::bench::Time([&] { moved = project.MoveFolder(folder, target); }));
    folder_undos.push_back(zq::bench::Time([&] { project.Undo(); }));
  }
  const int count = project.Unused.Count();
  for (int i = 0; i < 31; ++i) {
    project.Unused.Select(static_cast<int>((static_cast<long long>(i) * 7919 * 127) % count));
    moves.push_back(zq::bench::Time([&] { project.MoveToCategory(project.Unused, target); }));
    undos.push_back(zq::bench::Time([&] { project.Undo(); }));
  }
  if (project.Unused.Count() != count || !target.Empty()) std::abort();
  std::printf("tree moves, %s: Move Folder of %d names %.3f ms, its Undo %.3f ms; one name %.3f ms, its Undo %.3f ms "
              "(goal under 2 ms)\n",
              size_text.c_str(), moved, Ms(zq::bench::MedianOf(folder_moves)), Ms(zq::bench::MedianOf(folder_undos)),
              Ms(zq::bench::MedianOf(moves)), Ms(zq::bench::MedianOf(undos)));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::pair<int, int>> sizes;
  for (int i = 1; i < argc; ++i) {
    int files = 0, dirs = 0;
    if (std::sscanf(argv[i], "%d:%d", &files, &dirs) == 2) sizes.emplace_back(files, dirs);
  }
  if (sizes.empty()) sizes = {{100000, 10000}, {1000000, 50000}};
  const std::string start = zq::CurrentDir();
  for (const auto& [files, dirs] : sizes) {
    const std::string dir = zq::bench::TreeDir(files, dirs);
    if (dir.empty()) continue;
    const int runs = files >= 1000000 ? 5 : 9;

    zq::FileList list;
    list.SetSubdirectories(true);
    list.ApplyPath(dir);
    const std::vector<std::string> floor = zq::bench::FloorTree(dir);
    if (list.Count() != files || floor.size() != static_cast<size_t>(files) || list.Items() != floor) {
      std::fprintf(stderr, "listed %d, the floor %zu, of %d files (or in another order)\n", list.Count(), floor.size(),
                   files);
      return 1;
    }
    const auto listing = zq::bench::Alternate(runs, [&] { list.ReadList(); },
                                              [&] { (void)zq::bench::FloorTree(dir); });
    zq::bench::Report("tree listing, " + SizeText(files, dirs) + " vs readdir walk+sort", listing);
    FoldersAndMoves(list, SizeText(files, dirs), runs * 3);

    // The project as saved: most paths classified, a few thrown away, the
    // rest unused; 5% of its paths have vanished since, 5% of the files are new.
    std::vector<std::string> lists[6];
    const int weights[6] = {30, 15, 15, 10, 5, 25};
    int slot = 0, in_slot = 0;
    for (size_t i = 0; i < floor.size(); ++i) {
      if (in_slot == weights[slot]) {
        slot = (slot + 1) % 6;
        in_slot = 0;
      }
      ++in_slot;
      if (i % 20 == 7) continue;
      lists[slot].push_back(floor[i]);
      if (i % 20 == 3) lists[slot].push_back("gone/folder" + std::to_string(i) + "/x.dat");
    }
    zq::Project project;
    project.ProjectFile = dir + "/big.qln";
    project.Appname = "big";
    project.SetSubdirectories(true);
    project.Unused.ApplyPath(dir);
    NoBoxes boxes;
    const zq::FixedClock clock("07.03.2024", "14:05:09");
    const auto update = zq::bench::Alternate(
        runs,
        {[&] {
           for (size_t c = 0; c < zq::kCategoryCount; ++c) project.Categories[c].Assign(lists[c]);
           project.TrashList.Assign(lists[4]);
           project.Unused.Assign(lists[5]);
         },
         [&] { zq::UpdateCommand(project, boxes, [] {}, clock); }},
        {{}, [&] { (void)zq::bench::FloorTree(dir); }});
    zq::bench::Report("tree Update, " + SizeText(files, dirs) + " vs readdir walk+sort", update);
    ::unlink((dir + "/qlnupdate.txt").c_str());
    (void)::chdir(start.c_str());
  }

  // Every path new: the rules place each one (the Update's hardest case).
  const int kFiles = 1000000, kFolders = 50000, kRuns = 5;
  const std::vector<std::string> paths = zq::bench::MakePaths(kFiles, kFolders);
  const std::string dir =
      zq::bench::PathsDir("rules-tree-" + std::to_string(kFiles) + "-" + std::to_string(kFolders), paths);
  if (dir.empty()) return 0;
  std::vector<zq::Rule> rules;
  for (size_t r = 0; r < zq::bench::kRuleCount; ++r) rules.push_back(zq::ParseRule(zq::bench::kRules[r].rule));
  const zq::RuleSet set(std::move(rules));
  NoBoxes boxes;
  const zq::FixedClock clock("07.03.2024", "14:05:09");
  for (const bool with_rules : {false, true}) {
    zq::Project project;
    project.ProjectFile = dir + "/rules.qln";
    project.Appname = "rules";
    project.SetSubdirectories(true);
    project.Unused.ApplyPath(dir);
    if (with_rules) project.SetRules(set);
    size_t placed = 0;
    const auto update = zq::bench::Alternate(
        kRuns,
        {[&] {
           for (auto& list : project.Categories) list.Clear();
           project.TrashList.Clear();
           project.Unused.Clear();
         },
         [&] { placed = zq::UpdateCommand(project, boxes, [] {}, clock).placed; }},
        {{}, [&] { (void)zq::bench::FloorTree(dir); }});
    if (with_rules && placed == 0) {
      std::fprintf(stderr, "the rules placed nothing\n");
      return 1;
    }
    zq::bench::Report(std::string("tree Update ") + (with_rules ? "with 50 rules placing " + std::to_string(placed) : "without rules") +
                          " of " + SizeText(kFiles, kFolders) + ", every path new, vs readdir walk+sort",
                      update);
    ::unlink((dir + "/qlnupdate.txt").c_str());
  }
  (void)::chdir(start.c_str());
  return 0;
}
