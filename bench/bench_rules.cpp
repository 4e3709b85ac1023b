// 50 rules placing 1,000,000 new paths in 50,000 folders, against a floor
// that calls fnmatch (FNM_PATHNAME) for each rule in turn until the first
// match. The floor's patterns are written for this tree, so that it takes
// what the rules take: the run stops if any path is placed otherwise.
// Also the counts of the Rules window (what each rule takes) over the same
// paths, and the rules asked without the matcher's folder cache.
#include <fnmatch.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/name_store.h"
#include "core/rules.h"
#include "platform/names.h"
#include "rules_tree.h"
#include "util.h"

using zq::bench::kRuleCount;
using zq::bench::kRules;

namespace {

// fnmatch for each rule in turn; the first that matches, or kNone.
size_t FloorFirstMatch(const std::string& path, size_t leaf_at) {
  const char* leaf = path.c_str() + leaf_at;
  for (size_t r = 0; r < kRuleCount; ++r)
    if (::fnmatch(kRules[r].floor, kRules[r].leaf ? leaf : path.c_str(), kRules[r].flags) == 0) return r;
  return zq::RuleSet::kNone;
}

}  // namespace

int main() {
  const int kFiles = 1000000, kFolders = 50000, kRuns = 5;
  const std::vector<std::string> paths = zq::bench::MakePaths(kFiles, kFolders);
  std::vector<size_t> leaf_at;
  leaf_at.reserve(paths.size());
  for (const std::string& path : paths) leaf_at.push_back(path.rfind('/') + 1);  // npos + 1 is 0
  const zq::NameArray names(paths);

  std::vector<zq::Rule> rules;
  for (size_t r = 0; r < kRuleCount; ++r) rules.push_back(zq::ParseRule(kRules[r].rule));
  const zq::RuleSet set(std::move(rules));

  // The floor must take what the rules take, or it measures something else.
  size_t taken = 0;
  {
    zq::RuleSet::Matcher matcher(set);
    for (size_t i = 0; i < paths.size(); ++i) {
      const size_t ours = matcher.FirstMatch(names[i]), floor = FloorFirstMatch(paths[i], leaf_at[i]);
      if (ours != floor || set.FirstMatch(paths[i]) != ours) {
        std::fprintf(stderr, "%s: the rules say %zu, fnmatch %zu\n", paths[i].c_str(), ours, floor);
        return 1;
      }
      taken += ours != zq::RuleSet::kNone;
    }
  }
  std::printf("taken by a rule: %zu of %zu paths in %d folders\n", taken, paths.size(), kFolders);

  volatile size_t sink = 0;
  const std::string what = std::to_string(kFiles) + " paths in " + std::to_string(kFolders) + " folders, " +
                           std::to_string(kRuleCount) + " rules vs fnmatch per rule";
  const auto floor = [&] {
    size_t sum = 0;
    for (size_t i = 0; i < paths.size(); ++i) sum += FloorFirstMatch(paths[i], leaf_at[i]);
    sink = sum;
  };
  const auto ours = [&] {
    zq::RuleSet::Matcher matcher(set);
    size_t sum = 0;
    for (const zq::Name& name : names) sum += matcher.FirstMatch(name);
    sink = sum;
  };
  const auto uncached = [&] {
    size_t sum = 0;
    for (const zq::Name& name : names) sum += set.FirstMatch(name);
    sink = sum;
  };
  zq::bench::Report("rules, " + what, zq::bench::Alternate(kRuns, ours, floor));
  zq::bench::Report("without the folder cache, " + what, zq::bench::Alternate(kRuns, uncached, floor));

  std::vector<size_t> counts, floor_counts;
  const auto window = zq::bench::Alternate(
      kRuns,
      [&] {
        counts.clear();
        set.CountTaken(names, counts);
      },
      [&] {
        floor_counts.assign(kRuleCount + 1, 0);  // the last: taken by none
        for (size_t i = 0; i < paths.size(); ++i)
          ++floor_counts[std::min(FloorFirstMatch(paths[i], leaf_at[i]), kRuleCount)];
      });
  floor_counts.pop_back();
  if (counts != floor_counts) {
    std::fprintf(stderr, "the counts differ from fnmatch's\n");
    return 1;
  }
  zq::bench::Report("counts for the Rules window (goal: within 1000 ms), " + what, window);
  (void)sink;
  return 0;
}
