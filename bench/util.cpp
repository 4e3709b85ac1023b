#include "util.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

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

void MakeFiles(const std::string& dir, int count) {
  char name[64];
  for (int i = 0; i < count; ++i) {
    std::snprintf(name, sizeof name, "/file%06d_%s.%s", (i * 7919) % 1000003, (i % 3) ? "data" : "Prog",
                  (i % 5) ? "dat" : "exe");
    int fd = ::open((dir + name).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    if (fd >= 0) ::close(fd);
  }
}

}  // namespace zq::bench
