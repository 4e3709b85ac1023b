#pragma once
// The tree and the 50 rules that bench_rules and bench_tree share: a
// distribution of packages (libraries, headers, documentation, translations,
// sources with their build leftovers), and rules of the usual kinds
// (suffixes, folders, "**", classes, exceptions) written for it.
#include <fnmatch.h>

#include <string>
#include <vector>

namespace zq::bench {

// A rule, and what fnmatch is given in its place: the pattern, its flags,
// and whether it sees the file's own name or the whole path.
struct BenchRule {
  const char* rule;
  const char* floor;
  int flags;
  bool leaf;
};

extern const BenchRule kRules[];
extern const size_t kRuleCount;

// `files` paths in `folders` folders, in list order.
std::vector<std::string> MakePaths(int files, int folders);

}  // namespace zq::bench
