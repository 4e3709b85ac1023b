// Listing a source directory: FileList::ReadList against a bare C loop that
// reads the directory, stats every entry and sorts the names.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/file_list.h"
#include "platform/fs.h"
#include "util.h"

namespace {

int CompareCase(const void* a, const void* b) {
  return ::strcasecmp(*static_cast<char* const*>(a), *static_cast<char* const*>(b));
}

// What any listing has to do: the same entries ours shows, sorted ignoring case.
size_t BaselineList(const char* dir) {
  DIR* d = ::opendir(dir);
  if (!d) std::abort();
  const int dfd = ::dirfd(d);
  size_t cap = 1024, count = 0;
  char** names = static_cast<char**>(std::malloc(cap * sizeof(char*)));
  while (dirent* e = ::readdir(d)) {
    if (e->d_name[0] == '.') continue;
    struct stat st;
    if (::fstatat(dfd, e->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
    if (count == cap) names = static_cast<char**>(std::realloc(names, (cap *= 2) * sizeof(char*)));
    names[count++] = ::strdup(e->d_name);
  }
  ::closedir(d);
  std::qsort(names, count, sizeof(char*), CompareCase);
  for (size_t i = 0; i < count; ++i) std::free(names[i]);
  std::free(names);
  return count;
}

}  // namespace

int main() {
  const std::string start = zq::CurrentDir();
  for (int files : {1000, 10000, 100000}) {
    const std::string dir = zq::bench::ScratchDir("listing");
    zq::bench::MakeFiles(dir, files);
    const int runs = files >= 100000 ? 5 : 15;

    zq::FileList list;
    list.ApplyPath(dir);
    if (list.Count() != files) {
      std::fprintf(stderr, "listed %d of %d files\n", list.Count(), files);
      return 1;
    }
    size_t seen = 0;
    const double baseline = zq::bench::BestOf(runs, [&] { seen = BaselineList(dir.c_str()); });
    const double ours = zq::bench::BestOf(runs, [&] { list.ReadList(); });
    if (seen != static_cast<size_t>(files)) return 1;
    zq::bench::Report("ReadList " + std::to_string(files) + " files", ours, baseline);
    (void)::chdir(start.c_str());  // let the scratch directory go
  }
  return 0;
}
