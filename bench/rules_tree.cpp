/*
 * Holds a table of 50 matching rules and builds, purely in memory, a repeatable list of file paths
 * for them to work on. MakePaths first lays out the folders, the top ones and then package after
 * package, until there are enough. It then shares the files out among them, turns forms into names
 * with Fill and sorts the result. Nothing is random, so the same two numbers give the same paths.
 */
#include "rules_tree.h"

#include <cstdio>

#include "platform/names.h"

namespace zq::bench {

namespace {
constexpr int kPath = FNM_PATHNAME;
// The pattern may also match just the front of a path, up to a slash: "doc" takes
// doc/api/class0.html.
constexpr int kBelow = FNM_PATHNAME | FNM_LEADING_DIR;

}  // namespace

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
// Exported as a number because the header declares kRules without a bound, so sizeof cannot be
// used on it elsewhere.
const size_t kRuleCount = 50;
static_assert(sizeof kRules / sizeof kRules[0] == 50);

namespace {

// A folder of the tree and the endings of its files.
struct FolderKind {
  const char* path;  // "%s" stands for the package
  // Taken in turn as the folder is filled; never empty, since its size is a divisor in MakePaths.
  std::vector<const char*> files;
};

// Paths end in a slash because the file name is appended straight to them. The last package may be
// cut short, and then it lacks the folders at the end of this list.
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

// These paths are used as they stand, without Fill, and their file forms are filled with an empty
// package.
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
  // For package "pkg0003" and number 4, "lib%s_.so.1.2" becomes "libpkg00034.so.1.2". A "%"
  // without an "s" after it is copied like any other character.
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

}  // namespace

// A distribution of packages, each with the folders above, and a few folders at the top.
std::vector<std::string> MakePaths(int files, int folders) {
  struct Folder {
    std::string path, package;
    const FolderKind* kind;
  };
  std::vector<Folder> all;
  // All 20 top folders go in whatever `folders` is, so it has to be at least 20 for the counts
  // below to add up to `files`. With 1000, the other 980 make 49 whole packages.
  for (const FolderKind& top : kTopFolders) all.push_back({top.path, "", &top});
  for (int p = 0; static_cast<int>(all.size()) < folders; ++p) {
    char package[16];
    std::snprintf(package, sizeof package, "pkg%04d", p);
    // Tested again for each folder, so the list stops at exactly `folders`, even in the middle of
    // a package.
    for (const FolderKind& kind : kPackageFolders)
      if (static_cast<int>(all.size()) < folders) all.push_back({Fill(kind.path, package, 0), package, &kind});
  }
  std::vector<std::string> paths;
  paths.reserve(files);
  for (size_t f = 0; f < all.size(); ++f) {
    const auto& [folder, package, kind] = all[f];
    // The first folders take the remainder: 100003 files in 1000 folders give the first three 101
    // each and the others 100.
    const int count = files / folders + (static_cast<int>(f) < files % folders ? 1 : 0);
    // k both picks the form and numbers the file, so names in a folder differ: plugin0.so,
    // plugin1.json, plugin2.so.
    for (int k = 0; k < count; ++k)
      paths.push_back(folder + Fill(kind->files[k % kind->files.size()], package, k));
  }
  zq::SortNames(paths);
  return paths;
}

}  // namespace zq::bench
