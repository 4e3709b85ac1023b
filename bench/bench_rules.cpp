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
#include "util.h"

namespace {

// A rule, and what fnmatch is given in its place: the pattern, its flags,
// and whether it sees the file's own name or the whole path.
struct BenchRule {
  const char* rule;
  const char* floor;
  int flags;
  bool leaf;
};

constexpr int kPath = FNM_PATHNAME;
constexpr int kBelow = FNM_PATHNAME | FNM_LEADING_DIR;

const BenchRule kRules[] = {
    {"U *.tmp", "*.tmp", kPath, true},
    {"U *~", "*~", kPath, true},
    {"U **/test/**", "*/*/test", kBelow, false},
    {"U *.orig", "*.orig", kPath, true},
    {"T *.o", "*.o", kPath, true},
    {"T *.la", "*.la", kPath, true},
    {"T **/CMakeFiles/**", "*/*/CMakeFiles", kBelow, false},
    {"T *.make", "*.make", kPath, true},
    {"P bin/*", "bin/*", kPath, false},
    {"P sbin/*", "sbin/*", kPath, false},
    {"P libexec/", "libexec", kBelow, false},
    {"P lib/*.so*", "lib/*.so*", kPath, false},
    {"P lib/*/*.so*", "lib/*/*.so*", kPath, false},
    {"P lib/**/plugins/*.so", "lib/*/plugins/*.so", kPath, false},
    {"D lib/**/*.a", "lib/*/*.a", kPath, false},
    {"H share/doc/", "share/doc", kBelow, false},
    {"H doc/", "doc", kBelow, false},
    {"H share/man/", "share/man", kBelow, false},
    {"H share/*/man/*.[1-9]", "share/*/man/*.[1-9]", kPath, false},
    {"H *.html", "*.html", kPath, true},
    {"H README*", "README*", kPath, true},
    {"H *.css", "*.css", kPath, true},
    {"D share/locale/", "share/locale", kBelow, false},
    {"D share/**/*.mo", "share/*/*/*/*/*.mo", kPath, false},
    {"D share/*/icons/", "share/*/icons", kBelow, false},
    {"D *.png", "*.png", kPath, true},
    {"D *.svg", "*.svg", kPath, true},
    {"D share/*/data/", "share/*/data", kBelow, false},
    {"D *.json", "*.json", kPath, true},
    {"D *.xml", "*.xml", kPath, true},
    {"D *.dat", "*.dat", kPath, true},
    {"D etc/", "etc", kBelow, false},
    {"S include/", "include", kBelow, false},
    {"S *.[ch]", "*.[ch]", kPath, true},
    {"S *.cpp", "*.cpp", kPath, true},
    {"S *.hpp", "*.hpp", kPath, true},
    {"S *.ui", "*.ui", kPath, true},
    {"S *.qrc", "*.qrc", kPath, true},
    {"S CMakeLists.txt", "CMakeLists.txt", kPath, true},
    {"S Makefile*", "Makefile*", kPath, true},
    {"S examples/", "*/*/examples", kBelow, false},
    {"S src/**/*.py", "src/*/*/*.py", kPath, false},
    {"S tools/", "*/*/tools", kBelow, false},
    {"S *.sh", "*.sh", kPath, true},
    {"S tests/", "tests", kBelow, false},
    {"S *.[Ll]ua", "*.[Ll]ua", kPath, true},
    {"D share/*/", "share/*", kBelow, false},
    {"P LICENSE*", "LICENSE*", kPath, true},
    {"S src/", "src", kBelow, false},
    {"D *.txt", "*.txt", kPath, true},
};
constexpr size_t kRuleCount = sizeof kRules / sizeof kRules[0];
static_assert(kRuleCount == 50);

// A folder of the tree and the endings of its files.
struct FolderKind {
  const char* path;  // "%s" stands for the package
  std::vector<const char*> files;
};

const std::vector<FolderKind> kPackageFolders = {
    {"lib/%s/", {"lib%s_.so.1.2", "lib%s_.a", "lib%s_.la", "lib%s_.so"}},
    {"lib/%s/plugins/", {"plugin_.so", "plugin_.json"}},
    {"include/%s/", {"api_.h", "api_.hpp", "config_.h"}},
    {"include/%s/detail/", {"impl_.h", "impl_.hpp"}},
    {"share/doc/%s/", {"README_", "NEWS_.txt", "guide_.html", "changes_.txt"}},
    {"share/doc/%s/html/", {"page_.html", "style_.css", "figure_.png"}},
    {"share/%s/locale/de/LC_MESSAGES/", {"%s_.mo"}},
    {"share/%s/data/", {"table_.json", "schema_.xml", "values_.dat"}},
    {"share/%s/icons/48x48/", {"icon_.png", "icon_.svg"}},
    {"share/%s/man/", {"tool_.1", "format_.5", "notes_.txt"}},
    {"src/%s/", {"main_.c", "util_.h", "widget_.cpp", "main_.o", "CMakeLists_.cmake", "Makefile_"}},
    {"src/%s/core/", {"core_.cpp", "core_.h", "core_.o", "core_.cpp~", "core_.cpp.orig"}},
    {"src/%s/test/", {"test_.c", "test_.py", "out_.tmp", "data_.json"}},
    {"src/%s/examples/", {"example_.c", "example_.py", "README_.md", "run_.sh"}},
    {"src/%s/examples/basic/", {"basic_.c", "basic_.lua", "input_.txt"}},
    {"src/%s/CMakeFiles/obj.dir/", {"unit_.o", "build_.make", "depend_.txt"}},
    {"src/%s/tools/", {"gen_.py", "check_.sh", "tool_.pl"}},
    {"src/%s/ui/", {"dialog_.ui", "dialog_.cpp", "dialog_.h", "icons_.qrc"}},
    {"tests/%s/", {"case_.cpp", "expected_.txt", "case_.Lua"}},
    {"share/%s/", {"script_.py", "init_.lua", "profile_.cfg", "defaults_.conf"}},
};

const std::vector<FolderKind> kTopFolders = {
    {"", {"README_", "LICENSE_", "CMakeLists_.txt", "Makefile_", "configure_"}},
    {"bin/", {"tool_", "tool_.sh"}},
    {"sbin/", {"daemon_"}},
    {"lib/", {"libtop_.so.3", "libtop_.so"}},
    {"libexec/", {"helper_"}},
    {"etc/", {"app_.conf"}},
    {"etc/xdg/", {"app_.conf"}},
    {"doc/", {"manual_.pdf", "index_.html"}},
    {"doc/api/", {"class_.html", "search_.js"}},
    {"include/", {"all_.h"}},
    {"share/doc/", {"COPYING_"}},
    {"share/man/man1/", {"tool_.1"}},
    {"share/man/man3/", {"api_.3"}},
    {"share/locale/de/LC_MESSAGES/", {"app_.mo"}},
    {"share/locale/fr/LC_MESSAGES/", {"app_.mo"}},
    {"share/applications/", {"app_.desktop"}},
    {"share/metainfo/", {"app_.metainfo.xml"}},
    {"lib/pkgconfig/", {"lib_.pc"}},
    {"lib/cmake/", {"Config_.cmake"}},
    {"licenses/", {"license_.txt"}},
};

// "%s" is the package, "_" the file's number in its folder.
std::string Fill(const char* form, const std::string& package, int number) {
  std::string out;
  for (const char* p = form; *p; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      out += package;
      ++p;
    } else if (*p == '_') {
      out += std::to_string(number);
    } else {
      out += *p;
    }
  }
  return out;
}

// `files` paths in `folders` folders, in list order: a distribution of
// packages, each with the folders above, and a few folders at the top.
std::vector<std::string> MakePaths(int files, int folders) {
  struct Folder {
    std::string path, package;
    const FolderKind* kind;
  };
  std::vector<Folder> all;
  for (const FolderKind& top : kTopFolders) all.push_back({top.path, "", &top});
  for (int p = 0; static_cast<int>(all.size()) < folders; ++p) {
    char package[16];
    std::snprintf(package, sizeof package, "pkg%04d", p);
    for (const FolderKind& kind : kPackageFolders)
      if (static_cast<int>(all.size()) < folders) all.push_back({Fill(kind.path, package, 0), package, &kind});
  }
  std::vector<std::string> paths;
  paths.reserve(files);
  for (size_t f = 0; f < all.size(); ++f) {
    const auto& [folder, package, kind] = all[f];
    const int count = files / folders + (static_cast<int>(f) < files % folders ? 1 : 0);
    for (int k = 0; k < count; ++k)
      paths.push_back(folder + Fill(kind->files[k % kind->files.size()], package, k));
  }
  zq::SortNames(paths);
  return paths;
}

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
  const std::vector<std::string> paths = MakePaths(kFiles, kFolders);
  std::vector<size_t> leaf_at;
  leaf_at.reserve(paths.size());
  for (const std::string& path : paths) leaf_at.push_back(path.rfind('/') + 1);  // npos + 1 is 0
  const zq::NameArray names(paths);

  std::vector<zq::Rule> rules;
  for (const BenchRule& r : kRules) rules.push_back(zq::ParseRule(r.rule));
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
