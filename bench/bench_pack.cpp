// Packing the four archives against Debian's zip making the same archives from
// the same name lists at the same level, one process per archive, one after
// the other; and, for information, against the generated shell script (one
// zip process per file).
#include <sys/statvfs.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "output/packer.h"
#include "output/sections.h"
#include "output/shell_script.h"
#include "platform/fs.h"
#include "util.h"

namespace {

namespace fs = std::filesystem;

struct Rng {
  uint64_t x = 88172645463325252ull;
  uint64_t Next() {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x;
  }
};

// Mostly small files, some medium, a few large; text that compresses well
// and noise that does not.
uint64_t MakeTree(const std::string& dir, int count, double scale, std::vector<std::string>& names) {
  static const char* const kWords[] = {"alpha", "beta", "gamma", "delta", "window", "archive", "value",
                                       "return", "static", "const", "include", "struct", "if", "for",
                                       "while", "std::string", "namespace", "template", "0x1f", "42"};
  Rng rng;
  uint64_t total = 0;
  std::string buf;
  for (int i = 0; i < count; ++i) {
    const int kind = i % 200;
    uint64_t size = kind < 190 ? 1000 + rng.Next() % 13000 : kind < 199 ? 50000 + rng.Next() % 250000
                                                                        : 500000 + rng.Next() % 2000000;
    size = static_cast<uint64_t>(static_cast<double>(size) * scale);
    buf.clear();
    if (i % 5 < 3) {
      while (buf.size() < size) {
        buf += kWords[rng.Next() % 20];
        buf += (rng.Next() % 9 == 0) ? '\n' : ' ';
      }
      buf.resize(size);
    } else {
      buf.resize(size);
      for (size_t k = 0; k + 8 <= size; k += 8) {
        const uint64_t v = rng.Next();
        std::memcpy(buf.data() + k, &v, 8);
      }
    }
    names.push_back(zq::bench::DistributionName(i));
    std::ofstream(dir + "/" + names.back(), std::ios::binary) << buf;
    total += size;
  }
  return total;
}


void Run(const std::string& command) {
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "failed: %s\n", command.c_str());
    std::exit(1);
  }
}

void RemoveArchives(const zq::Project& p) {
  for (int c = 0; c < 4; ++c) fs::remove(p.SourcePath + "/" + zq::ArchiveName(p, c));
}

// Alternating runs of ours and the baseline, each starting without archives.
void Compare(const std::string& label, zq::Project& project, const std::function<void()>& baseline, int runs) {
  const auto times = zq::bench::Alternate(runs,
                                          {[&] { RemoveArchives(project); },
                                           [&] {
                                             const zq::PackResult result = zq::PackArchives(zq::PackJobFor(project));
                                             if (!result.Errors().empty()) {
                                               std::fprintf(stderr, "%s\n", result.Errors().c_str());
                                               std::exit(1);
                                             }
                                           }},
                                          {[&] { RemoveArchives(project); }, baseline});
  zq::bench::Report(label, times);
}

}  // namespace

int main() {
  if (std::system("zip -v >/dev/null 2>&1") != 0) {
    std::printf("pack: Debian's zip is missing, skipped\n");
    return 0;
  }
  const std::string dir = zq::bench::ScratchDir("pack");
  // About 200 MB of files; less where the disk is short (the archives need room too).
  struct statvfs vfs;
  double scale = 1.0;
  if (::statvfs(dir.c_str(), &vfs) == 0) {
    const double free_bytes = static_cast<double>(vfs.f_bavail) * static_cast<double>(vfs.f_frsize);
    scale = std::clamp(free_bytes / 1e9, 0.05, 1.0);
  }
  std::vector<std::string> names;
  const uint64_t total = MakeTree(dir, 10000, scale, names);
  zq::ChangeDir(dir);

  zq::Project project;
  project.SourcePath = dir;
  project.Appname = "bench";
  project.DestPath = "";
  project.ZIPPath = "zip";
  std::vector<std::string> lists[4];
  for (size_t i = 0; i < names.size(); ++i) lists[i % 4].push_back(names[i]);
  for (int c = 0; c < 4; ++c) project.Categories[static_cast<size_t>(c)].Assign(lists[c]);

  // zip's name list on its standard input, in the list's order.
  for (int c = 0; c < 4; ++c) {
    std::ofstream out(dir + "/.names" + std::to_string(c));
    for (const std::string& n : project.Categories[static_cast<size_t>(c)].Items()) out << n << '\n';
  }
  auto zip_each = [&] {
    for (int c = 0; c < 4; ++c)
      Run("zip -q -6 -@ " + zq::ShellQuote(zq::ArchiveName(project, c)) + " < .names" + std::to_string(c));
  };
  char label[160];
  std::snprintf(label, sizeof label, "pack, %zu files (%.0f MB), 4 archives vs zip -q -@ one after the other",
                names.size(), static_cast<double>(total) / 1e6);
  Compare(label, project, zip_each, 5);

  std::printf("pack: peak resident memory %.1f MiB (largest file %.1f MB)\n", zq::bench::PeakRssMiB(),
              2.5e6 * scale / 1e6);

  // For information: the shell script, one zip process per file, on 1,000 files.
  for (int c = 0; c < 4; ++c) {
    std::vector<std::string> some(lists[c].begin(), lists[c].begin() + 250);
    project.Categories[static_cast<size_t>(c)].Assign(some);
  }
  zq::MakeShellScript(project);
  Compare("pack, 1000 files vs the generated shell script (one zip per file)", project,
          [&] { Run("sh ./benchZIP.sh >/dev/null"); }, 3);
  zq::ChangeDir("/");
  return 0;
}
