// Whole trees with "Include subdirectories": the listing and the Update,
// against the floor of listing a tree (a plain recursive readdir by entry
// type collecting the relative paths, one plain sort by path). Sizes as
// "FILES:DIRS" arguments; without any, 100000:10000 and 1000000:50000.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands/update.h"
#include "core/file_list.h"
#include "core/project.h"
#include "platform/fs.h"
#include "util.h"

namespace {

class NoBoxes : public zq::MessageBoxes {
 public:
  void Stop(const zq::Message&, const std::string&) override { std::abort(); }
};

std::string SizeText(int files, int dirs) {
  return std::to_string(files) + " files in " + std::to_string(dirs) + " directories";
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
  return 0;
}
