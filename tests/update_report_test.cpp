/*
 * Checks ReconcileCategory and UnusedIndex against a simple model on 300 rounds of random lists.
 * Each round runs a sorted list and then one in arrival order through both versions, sharing one
 * set of unused names. The kept names, the report lines and the names left over must agree.
 */
#include "output/update_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/names.h"

namespace zq {
namespace {

using Lines = std::vector<std::string>;

// The index must behave exactly like searching the unused list name by name
// and deleting the first match, whatever the duplicates.
TEST(ReconcileCategory, MatchesDeletingTheFirstMatchOneNameAtATime) {
  // The fixed seed makes a failing round come up again on the next run.
  std::mt19937 rng(7);
  // Few names, so duplicates and misses are frequent; the case pairs catch matching that ignores
  // case.
  const Lines pool = {"a", "A", "b", "c", "d.txt", "D.TXT", "e"};
  auto pick = [&](int max) {
    Lines out;
    for (int n = std::uniform_int_distribution<int>(0, max)(rng); n > 0; --n)
      out.push_back(pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(rng)]);
    return out;
  };
  for (int round = 0; round < 300; ++round) {
    Lines unused = pick(8), first = pick(5), second = pick(5);
    std::stable_sort(first.begin(), first.end(), NameLess);  // a category list; the second is a trash

    // The straightforward version.
    Lines ref_unused = unused, ref_report;
    // Each match uses up one unused name: with {"a"} unused, {"a", "a"} keeps the first and
    // reports the second. The index stays put after an erase, as the next name moves into it.
    auto naive = [&](Lines list) {
      for (size_t i = 0; i < list.size();) {
        auto it = std::find(ref_unused.begin(), ref_unused.end(), list[i]);
        if (it != ref_unused.end()) {
          ref_unused.erase(it);
          ++i;
        } else {
          ref_report.push_back(" -- " + list[i]);
          list.erase(list.begin() + static_cast<long>(i));
        }
      }
      return list;
    };
    const Lines ref_first = naive(first), ref_second = naive(second);

    NameList u, a, b(NameList::kArrival);
    u.Assign(unused);
    std::sort(ref_unused.begin(), ref_unused.end(), NameLess);
    a.Assign(first);
    b.Assign(second);
    Lines report;
    UnusedIndex index(u);
    // Order matters: the first list takes its matches before the second. Apply then removes the
    // used names from u.
    ReconcileCategory(index, a, report);
    ReconcileCategory(index, b, report);
    index.Apply(u);
    EXPECT_EQ(a.Items(), ref_first);
    EXPECT_EQ(b.Items(), ref_second);
    EXPECT_EQ(report, ref_report);
    EXPECT_EQ(u.Items(), ref_unused);
  }
}

}  // namespace
}  // namespace zq
