#include "util.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/project.h"

namespace zq::bench {

double BestOf(int runs, const std::function<void()>& fn) {
  double best = 1e100;
  for (int i = 0; i < runs; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    fn();
    auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
  }
  return best;
}

void Report(const std::string& label, double ours, double baseline) {
  std::printf("%s: ours %.3f ms, baseline %.3f ms, ratio %.2f\n", label.c_str(), ours * 1e3, baseline * 1e3,
              baseline > 0 ? ours / baseline : 0.0);
  std::fflush(stdout);
}

namespace {
std::vector<std::string>& Scratch() {
  static std::vector<std::string> dirs;
  static bool registered = false;
  if (!registered) {
    registered = true;
    std::atexit([] {
      std::error_code ec;
      for (auto& d : Scratch()) std::filesystem::remove_all(d, ec);
    });
  }
  return dirs;
}
}  // namespace

std::string ScratchDir(const std::string& tag) {
  std::string tmpl = (std::filesystem::temp_directory_path() / ("zqbench-" + tag + ".XXXXXX")).string();
  if (!::mkdtemp(tmpl.data())) std::abort();
  Scratch().push_back(tmpl);
  return tmpl;
}

std::string DistributionName(int i) {
  char name[64];
  std::snprintf(name, sizeof name, "file%06d_%s.%s", (i * 7919) % 1000003, (i % 3) ? "data" : "Prog",
                (i % 5) ? "dat" : "exe");
  return name;
}

void MakeFiles(const std::string& dir, int count) {
  for (int i = 0; i < count; ++i) {
    int fd = ::open((dir + "/" + DistributionName(i)).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd >= 0) ::close(fd);
  }
}

void FillProject(Project& p, const std::string& source, int count) {
  p.Unused.ApplyPath(source);
  p.SourcePath = source;
  p.Appname = "Bench";
  p.ZIPPath = "/usr/bin/zip";
  p.DestPath = "/srv/dist/";
  std::vector<std::vector<std::string>> lists(6);
  for (int i = 0; i < count; ++i) {
    // P 30%, H 5%, D 20%, S 20%, trash 5%, unused 20%
    const int r = i % 20;
    const size_t list = r < 6 ? 0 : r < 7 ? 1 : r < 11 ? 2 : r < 15 ? 3 : r < 16 ? 4 : 5;
    lists[list].push_back(DistributionName(i));
  }
  for (size_t s = 0; s < 4; ++s) p.Categories[s].AddMany(lists[s]);
  p.TrashList.AddMany(lists[4]);
  p.Unused.AddMany(lists[5]);
}

}  // namespace zq::bench
