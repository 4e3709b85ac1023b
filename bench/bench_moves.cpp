// Moving every shown name of the unused list into one category at once,
// against the category list filling itself with the same names, in the order
// a directory listing gives them.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/project.h"
#include "util.h"

int main() {
  const int kShown = 100000;
  std::vector<std::string> shown;
  for (int i = 0; i < kShown; ++i) shown.push_back(zq::bench::DistributionName(i));
  std::vector<std::string> unused = shown;
  for (int i = 0; i < kShown / 10; ++i) unused.push_back("notes" + std::to_string(i) + ".txt");  // not shown
  std::vector<std::string> listed = shown;
  std::shuffle(listed.begin(), listed.end(), std::mt19937(1));
  std::vector<std::string> already;
  for (int i = 0; i < 1000; ++i) already.push_back("lib" + std::to_string(i) + ".so");

  std::unique_ptr<zq::Project> project;
  std::unique_ptr<zq::NameList> list;
  std::vector<std::string> names;
  int moved = 0;
  const auto times = zq::bench::Alternate(
      9,
      {[&] {
         project = std::make_unique<zq::Project>();
         project->Unused.Assign(unused);
         project->Categories[zq::kData].Assign(already);
       },
       [&] { moved = project->MoveShown("*.dat;*.exe", project->Categories[zq::kData]); }},
      {[&] {
         list = std::make_unique<zq::NameList>();
         names = listed;
       },
       [&] { list->Assign(std::move(names)); }});
  if (moved != kShown) std::abort();
  zq::bench::Report("move " + std::to_string(kShown) + " shown names into one category vs its sorted fill", times);
  return 0;
}
