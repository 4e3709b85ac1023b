// Listing a source directory: FileList::ReadList against the floor of any
// listing (readdir by entry type, one plain sort ignoring case).
#include <unistd.h>

#include <cstdio>
#include <string>

#include "core/file_list.h"
#include "platform/fs.h"
#include "util.h"

int main() {
  const std::string start = zq::CurrentDir();
  for (int files : {1000, 10000, 100000, 1000000}) {
    const std::string dir = zq::bench::NamesDir(files);
    if (dir.empty()) continue;
    const int runs = files >= 1000000 ? 5 : files >= 100000 ? 9 : 21;

    zq::FileList list;
    list.ApplyPath(dir);
    if (list.Count() != files) {
      std::fprintf(stderr, "listed %d of %d files\n", list.Count(), files);
      return 1;
    }
    size_t seen = 0;
    const auto times = zq::bench::Alternate(runs, [&] { list.ReadList(); },
                                            [&] { seen = zq::bench::FloorList(dir).size(); });
    if (seen != static_cast<size_t>(files)) return 1;
    zq::bench::Report("ReadList " + std::to_string(files) + " files vs readdir+sort", times);
    (void)::chdir(start.c_str());  // let the scratch directory go
  }
  return 0;
}
