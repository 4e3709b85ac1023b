// Listing a source directory: FileList::ReadList against the floor of any
// listing (readdir by entry type, one plain sort ignoring case).
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/file_list.h"
#include "platform/fs.h"
#include "util.h"

int main() {
  const std::string start = zq::CurrentDir();
  for (int files : {1000, 10000, 100000, 1000000}) {
    const std::string dir = zq::bench::NamesDir(files);
    if (dir.empty()) continue;
    const int runs = files >= 1000000 ? 5 : files >= 100000 ? 9 : 21;

    // A file system may hold fewer in one folder than were asked for (ext4's
    // index fills up near a million long names): the listing must find those there are.
    const size_t present = zq::bench::FloorList(dir).size();
    if (present != static_cast<size_t>(files))
      std::fprintf(stderr, "the folder holds %zu of the %d files made; listed as it is\n", present, files);
    files = static_cast<int>(present);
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

    // The program's own files left out: the worst case, one of them listed,
    // so that the listing is copied without it.
    zq::FileList leaving;
    const std::string first = list.At(0).str();
    leaving.SetOwnFiles([&first](const std::string&) {
      return std::vector<std::string>{"qlnupdate.txt", "appZIP.bat", "appZIP.sh", first};
    });
    leaving.ApplyPath(dir, zq::FileList::kDeferred);
    leaving.ReadList();
    if (leaving.Count() != files - 1) {
      std::fprintf(stderr, "left %d of %d files\n", leaving.Count(), files);
      return 1;
    }
    const auto own = zq::bench::Alternate(runs, [&] { leaving.ReadList(); }, [&] { list.ReadList(); });
    zq::bench::Report("ReadList " + std::to_string(files) + " files leaving out the program's own vs keeping all", own);
    (void)::chdir(start.c_str());  // let the scratch directory go
  }
  return 0;
}
