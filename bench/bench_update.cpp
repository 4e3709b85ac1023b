// The Update of a large project against listing the same directory alone.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "output/update.h"
#include "platform/fs.h"
#include "platform/names.h"
#include "util.h"

namespace {

class NoBoxes : public zq::MessageBoxes {
 public:
  void Stop(const std::string&, const std::string&) override { std::abort(); }
};

}  // namespace

int main() {
  const int kFiles = 100000;
  const std::string dir = zq::bench::ScratchDir("update");
  zq::bench::MakeFiles(dir, kFiles);
  std::vector<std::string> present = zq::ListFiles(dir);
  std::sort(present.begin(), present.end(), zq::NameLess);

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

  zq::Project project;
  project.ProjectFile = dir + "/big.qln";
  project.Appname = "big";
  project.Unused.ApplyPath(dir);
  NoBoxes boxes;
  const zq::FixedClock clock("07.03.2024", "14:05:09");

  // Alternating runs, best of each, so that both meet the same load on the machine.
  double ours = 1e100, base = 1e100;
  for (int run = 0; run < 7; ++run) {
    for (size_t c = 0; c < 4; ++c) project.Categories[c].Assign(lists[c]);
    project.TrashList.Assign(lists[4]);
    project.Unused.Assign(lists[5]);
    bool shown = false;
    ours = std::min(ours, zq::bench::BestOf(1, [&] { zq::UpdateCommand(project, boxes, [&] { shown = true; }, clock); }));
    if (!shown) std::abort();
    base = std::min(base, zq::bench::BestOf(1, [&] {
      auto names = zq::ListFiles(dir);
      std::sort(names.begin(), names.end(), zq::NameLess);
    }));
  }
  std::printf("update: %d files, %zu names in the lists before\n", kFiles,
              lists[0].size() + lists[1].size() + lists[2].size() + lists[3].size() + lists[4].size() + lists[5].size());
  zq::bench::Report("update of " + std::to_string(kFiles) + " files vs ListFiles+sort", ours, base);
  zq::ChangeDir("/");
  return 0;
}
