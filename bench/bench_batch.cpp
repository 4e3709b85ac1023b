// The batch file against writing the same bytes with one write, flushed and
// renamed into place the same way; then over the names of a real tree, where
// each name is looked at for links that lead out of it, and that look alone.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "output/batch_file.h"
#include "output/entry_names.h"
#include "platform/fs.h"
#include "platform/read_file.h"
#include "util.h"

namespace {

// Times MakeBatchFile at four list sizes against a bare write of identical output. For each size,
// main fills a project, generates the file once untimed, reads it back and hands those bytes to
// WriteOnce as the baseline. Both sides use relative names, so the change into the scratch
// directory has to come first.
void WriteOnce(const std::string& name, const std::string& bytes) {
  const std::string tmp = ".baseline.tmp";
  int fd = ::open(tmp.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
  // A short write counts as failure too, so a truncated baseline never yields a time.
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || ::fsync(fd) != 0)
    std::abort();
  ::close(fd);
  if (::rename(tmp.c_str(), name.c_str()) != 0) std::abort();
}

}  // namespace

int main() {
  const std::string dir = zq::bench::ScratchDir("batch");
  zq::ChangeDir(dir);
  const zq::FixedClock clock("07.03.2024", "14:05:09");

  for (int count : {1000, 10000, 100000, 1000000}) {
    zq::Project project;
    project.Appname = "demo";
    project.ZIPPath = "C:\\Program Files\\Zip\\zip.exe";
    project.DestPath = "D:\\Dist\\";
    std::vector<std::string> lists[zq::kCategoryCount];
    for (int i = 0; i < count; ++i) lists[i % zq::kCategoryCount].push_back(zq::bench::DistributionName(i));
    for (int c = 0; c < zq::kCategoryCount; ++c) project.Categories[static_cast<size_t>(c)].Assign(std::move(lists[c]));

    zq::MakeBatchFile(project, clock);
    const std::string bytes = zq::ReadWholeFile("demoZIP.bat");
    const auto times = zq::bench::Alternate(count >= 1000000 ? 5 : count >= 100000 ? 9 : 21,
                                            [&] { zq::MakeBatchFile(project, clock); },
                                            [&] { WriteOnce("baseline.bat", bytes); });
    zq::bench::Report("batch file, " + std::to_string(count) + " names (" + std::to_string(bytes.size() / 1024) +
                          " KiB) vs one write+fsync+rename",
                      times);
  }

  // 100,000 files in 1,000 folders, listed: every name stands, so each
  // folder is opened and each name looked at.
  const std::string tree = zq::bench::TreeDir(100000, 1000);
  if (!tree.empty()) {
    zq::Project project;
    project.Appname = "demo";
    project.ZIPPath = "zip";
    project.SetSubdirectories(true);
    project.Unused.ApplyPath(tree);
    zq::ChangeDir(dir);  // the batch file is written here, not into the kept tree
    const std::vector<std::string> names = zq::ListTree(tree);
    std::vector<std::string> lists[zq::kCategoryCount];
    for (size_t i = 0; i < names.size(); ++i) lists[i % zq::kCategoryCount].push_back(names[i]);
    for (int c = 0; c < zq::kCategoryCount; ++c) project.Categories[static_cast<size_t>(c)].Assign(std::move(lists[c]));
    zq::MakeBatchFile(project, clock);
    const std::string bytes = zq::ReadWholeFile("demoZIP.bat");
    const std::string label = std::to_string(names.size()) + " names of a tree in 1000 folders";
    zq::bench::Report("batch file, " + label + " vs one write+fsync+rename",
                      zq::bench::Alternate(9, [&] { zq::MakeBatchFile(project, clock); },
                                           [&] { WriteOnce("baseline.bat", bytes); }));
    zq::bench::Report("the names' look for links alone, " + label + " vs one write+fsync+rename",
                      zq::bench::Alternate(9, [&] { zq::CheckEntryFiles(project); },
                                           [&] { WriteOnce("baseline.bat", bytes); }));
  }
  zq::ChangeDir("/");
  return 0;
}
