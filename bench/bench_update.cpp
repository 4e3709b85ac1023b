// The Update of a large project against the floor of listing the same
// directory (readdir by entry type, one plain sort ignoring case).
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "commands/update.h"
#include "output/update_report.h"
#include "platform/fs.h"
#include "platform/names.h"
#include "util.h"

namespace {

class NoBoxes : public zq::MessageBoxes {
 public:
  void Stop(const zq::Message&, const std::string&) override { std::abort(); }
};

}  // namespace

int main() {
  for (int files : {100000, 1000000}) {
    const std::string dir = zq::bench::NamesDir(files);
    if (dir.empty()) continue;
    std::vector<std::string> present = zq::ListFiles(dir);
    zq::SortNames(present);

    // The project as saved: most names classified, a few thrown away, the rest
    // unused; 5% of its names have vanished since, and 5% of the files are new.
    std::vector<std::string> lists[6];  // P, H, D, S, trash, unused
    const int weights[6] = {30, 15, 15, 10, 5, 25};
    int slot = 0, in_slot = 0;
    for (size_t i = 0; i < present.size(); ++i) {
      if (in_slot == weights[slot]) {
        slot = (slot + 1) % 6;
        in_slot = 0;
      }
      ++in_slot;
      if (i % 20 == 7) continue;  // new since the save
      lists[slot].push_back(present[i]);
      if (i % 20 == 3) lists[slot].push_back("vanished" + std::to_string(i) + ".dat");
    }
    present = {};

    zq::Project project;
    project.ProjectFile = dir + "/big.qln";
    project.Appname = "big";
    project.Unused.ApplyPath(dir);
    NoBoxes boxes;
    const zq::FixedClock clock("07.03.2024", "14:05:09");

    bool shown = false;
    const auto times = zq::bench::Alternate(
        files >= 1000000 ? 5 : 9,
        {[&] {
           for (size_t c = 0; c < zq::kCategoryCount; ++c) project.Categories[c].Assign(lists[c]);
           project.TrashList.Assign(lists[4]);
           project.Unused.Assign(lists[5]);
           shown = false;
         },
         [&] {
           zq::UpdateCommand(project, boxes, [&] { shown = true; }, clock);
           if (!shown) std::abort();
         }},
        {{}, [&] { (void)zq::bench::FloorList(dir); }});
    std::printf("update: %d files, %zu names in the lists before\n", files,
                lists[0].size() + lists[1].size() + lists[2].size() + lists[3].size() + lists[4].size() +
                    lists[5].size());
    zq::bench::Report("update of " + std::to_string(files) + " files vs readdir+sort", times);
    ::unlink((dir + "/qlnupdate.txt").c_str());
    zq::ChangeDir("/");
  }
  return 0;
}
