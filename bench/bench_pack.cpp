// Packing the four archives against, in the same run and in turn: Debian's zip
// making the same archives from the same name lists at the same level, one
// process after another (1) and all four at once (2); and the deflate limit,
// libdeflate-gzip -6 over the same files on every core (3). Three trees made
// of this machine's own files: a distribution mix, the same mix with 90% of
// its bytes in one category, and 100,000 small files cut from them. Then the
// archives fit for a release (CompareRelease) on the mix and the small files.
// ZQ_BENCH_SCALE (default 1) scales the sizes down to try things out on a busy
// machine.
#include <libdeflate.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/sections.h"
#include "output/packer.h"
#include "output/shell_script.h"
#include "output/verify.h"
#include "platform/fs.h"
#include "util.h"

namespace {

namespace fs = std::filesystem;
using zq::bench::MakeMix;
using zq::bench::ResetPeak;
using zq::bench::SystemFiles;
using zq::bench::Tree;

// `count` files of 1 to 4 KB, cut in turn from the system's files.
Tree MakeSmall(const std::string& dir, const std::vector<std::pair<std::string, uint64_t>>& system, int count) {
  Tree t;
  t.dir = dir;
  fs::create_directories(dir);
  uint64_t x = 88172645463325252ull;
  std::string corpus;
  size_t at = 0, next = 0;
  for (int i = 0; i < count; ++i) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    const size_t size = 1000 + x % 3000;
    while (corpus.size() - at < size) {
      std::ifstream in(system[next++ % system.size()].first, std::ios::binary);
      corpus.erase(0, at);
      at = 0;
      corpus.append(std::istreambuf_iterator<char>(in), {});
    }
    const std::string name = zq::bench::DistributionName(i);
    std::ofstream(dir + "/" + name, std::ios::binary).write(corpus.data() + at, static_cast<std::streamsize>(size));
    at += size;
    t.lists[i % zq::kCategoryCount].push_back(name);
    t.bytes += size;
    ++t.files;
  }
  return t;
}

void Run(const std::string& command) {
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "failed: %s\n", command.c_str());
    std::exit(1);
  }
}

uint64_t ArchiveBytes(const zq::Project& p) {
  uint64_t total = 0;
  for (int c = 0; c < zq::kCategoryCount; ++c) {
    std::error_code ec;
    const uint64_t n = fs::file_size(p.SourcePath + "/" + zq::ArchiveName(p, c), ec);
    if (!ec) total += n;
  }
  return total;
}

void RemoveArchives(const zq::Project& p) {
  for (int c = 0; c < zq::kCategoryCount; ++c) fs::remove(p.SourcePath + "/" + zq::ArchiveName(p, c));
}

// What storing costs on this tree: the bytes that level 6 would have saved on
// the files that save less than 1/64 of their size.
void StoreCost(const Tree& t) {
  libdeflate_compressor* c = libdeflate_alloc_compressor(6);
  uint64_t stored = 0, lost = 0;
  std::string in, out;
  for (const auto& list : t.lists)
    for (const std::string& name : list) {
      std::ifstream f(t.dir + "/" + name, std::ios::binary);
      in.assign(std::istreambuf_iterator<char>(f), {});
      if (in.size() > (1u << 20)) in.resize(1u << 20);  // the first piece decides
      out.resize(libdeflate_deflate_compress_bound(c, in.size()));
      const size_t n = libdeflate_deflate_compress(c, in.data(), in.size(), out.data(), out.size());
      if (n + std::max<size_t>(1, in.size() / 64) > in.size()) {
        stored += in.size();
        if (n < in.size()) lost += in.size() - n;
      }
    }
  libdeflate_free_compressor(c);
  std::printf("pack: storing what saves less than 1/64 costs %.3f%% of the data (%.2f MB stored; %s, first MiB of each)\n",
              100.0 * static_cast<double>(lost) / static_cast<double>(t.bytes), static_cast<double>(stored) / 1e6,
              "level 6");
}

// A project over the tree that packs into the tree itself, its current
// directory.
void PackInPlace(zq::Project& project, const Tree& t) {
  zq::ChangeDir(t.dir);
  project.SourcePath = t.dir;
  project.Appname = "bench";
  project.DestPath = "";
  project.ZIPPath = "zip";
}

void Compare(const std::string& label, const Tree& t, int runs) {
  zq::Project project;
  PackInPlace(project, t);
  for (int c = 0; c < zq::kCategoryCount; ++c) project.Categories[static_cast<size_t>(c)].Assign(t.lists[c]);
  // zip's name list on its standard input, in the list's order; the same
  // names in one list for libdeflate-gzip.
  {
    std::ofstream all(t.dir + "/.names.all", std::ios::binary);
    for (int c = 0; c < zq::kCategoryCount; ++c) {
      std::ofstream out(t.dir + "/.names" + std::to_string(c));
      for (const zq::Name& n : project.Categories[static_cast<size_t>(c)].Items()) {
        out << n << '\n';
        all << n << '\0';
      }
    }
  }
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  auto zip_one = [&](int c) {
    return "zip -q -6 -@ " + zq::ShellQuote(zq::ArchiveName(project, c)) + " < .names" + std::to_string(c);
  };
  double peak = 0, rise = 0;
  uint64_t ours_size = 0, zip_size = 0;
  std::vector<std::function<void()>> sides = {
      [&] {
        ResetPeak();
        const double before = zq::bench::PeakRssMiB();
        const zq::PackResult result = zq::PackArchives(zq::PackJobFor(project));
        if (!result.Errors().empty()) {
          for (const zq::Message& error : result.Errors()) std::fprintf(stderr, "%s\n", error.English().c_str());
          std::exit(1);
        }
        peak = std::max(peak, zq::bench::PeakRssMiB());
        rise = std::max(rise, zq::bench::PeakRssMiB() - before);
        ours_size = ArchiveBytes(project);
      },
      [&] {
        for (int c = 0; c < zq::kCategoryCount; ++c) Run(zip_one(c));
        zip_size = ArchiveBytes(project);
      },
      [&] {
        std::string all;
        for (int c = 0; c < zq::kCategoryCount; ++c) all += (c ? " & " : "") + zip_one(c);
        Run("(" + all + " & wait)");
      },
      [&] {
        Run("xargs -0 -n 256 -P " + std::to_string(cores) + " libdeflate-gzip -6 -c < .names.all > /dev/null");
      },
  };
  std::vector<std::vector<double>> times(sides.size());
  for (int r = 0; r < runs; ++r)
    for (size_t k = 0; k < sides.size(); ++k) {
      // Each round starts with a different side, so none always meets warm caches.
      const size_t s = (k + static_cast<size_t>(r)) % sides.size();
      RemoveArchives(project);
      times[s].push_back(zq::bench::Time(sides[s]));
    }
  RemoveArchives(project);
  const double ours = zq::bench::MedianOf(times[0]);
  char head[200];
  std::snprintf(head, sizeof head, "pack, %s, %zu files (%.0f MB)", label.c_str(), t.files,
                static_cast<double>(t.bytes) / 1e6);
  zq::bench::Report(std::string(head) + " vs zip -q -6 -@ one archive after another", ours,
                    zq::bench::MedianOf(times[1]));
  zq::bench::Report(std::string(head) + " vs the four zip processes at once", ours, zq::bench::MedianOf(times[2]));
  zq::bench::Report(std::string(head) + " vs libdeflate-gzip -6 on " + std::to_string(cores) + " cores (the deflate limit)",
                    ours, zq::bench::MedianOf(times[3]));
  std::printf("pack, %s: peak resident memory %.1f MiB (%.1f MiB more than before packing); archives %.2f MB, "
              "zip -6's %.2f MB (%+.2f%%)\n",
              label.c_str(), peak, rise, static_cast<double>(ours_size) / 1e6, static_cast<double>(zip_size) / 1e6,
              100.0 * (static_cast<double>(ours_size) / static_cast<double>(zip_size) - 1));
  std::fflush(stdout);
  zq::ChangeDir("/");
}

// Archives fit for a release on the same tree: a --pack of the unchanged
// project (every archive up to date: its files looked at, its digest read
// back) against a full pack in the same run and against a floor that stats
// every listed file one after another; with `all`, a full pack with the
// checksums file against one without, and --verify against unzip -tqq of
// the same archives one after another.
void CompareRelease(const std::string& label, const Tree& t, int runs, bool all) {
  zq::Project project;
  PackInPlace(project, t);
  for (int c = 0; c < zq::kCategoryCount; ++c) project.Categories[static_cast<size_t>(c)].Assign(t.lists[c]);
  zq::ArchiveSettings settings;
  settings.version = "1.4.2";
  settings.archive_name = "{app}-{version}-{category}.zip";
  project.SetArchives(settings);
  const zq::PackJob job = zq::PackJobFor(project);
  zq::PackJob full = job;
  full.force = true;
  auto pack = [](const zq::PackJob& j, int up_to_date) {
    const zq::PackResult result = zq::PackArchives(j);
    int found = 0;
    for (const zq::PackOutcome& a : result.archives) found += a.up_to_date;
    if (!result.Errors().empty() || (up_to_date >= 0 && found != up_to_date)) {
      for (const zq::Message& error : result.Errors()) std::fprintf(stderr, "%s\n", error.English().c_str());
      std::fprintf(stderr, "pack: %d archives up to date, %d expected\n", found, up_to_date);
      std::exit(1);
    }
  };
  int archives = 0;
  for (const auto& list : t.lists) archives += list.empty() ? 0 : 1;
  pack(full, 0);
  char head[200];
  std::snprintf(head, sizeof head, "pack, %s, %zu files (%.0f MB)", label.c_str(), t.files,
                static_cast<double>(t.bytes) / 1e6);
  zq::bench::Report(std::string(head) + ", unchanged project vs a full pack",
                    zq::bench::Alternate(runs, [&] { pack(job, archives); }, [&] { pack(full, 0); }));
  std::vector<std::string> names;
  for (const auto& list : t.lists) names.insert(names.end(), list.begin(), list.end());
  zq::bench::Report(std::string(head) + ", unchanged project vs a stat of every listed file",
                    zq::bench::Alternate(runs, [&] { pack(job, archives); },
                                         [&] {
                                           struct stat st;
                                           for (const std::string& name : names)
                                             if (::stat(name.c_str(), &st) != 0) std::exit(1);
                                         }));
  if (all) {
    zq::PackJob sums = full;
    settings.checksums = "SHA256SUMS";
    project.SetArchives(settings);
    sums.checksums = zq::PackJobFor(project).checksums;
    zq::bench::Report(std::string(head) + ", full pack with checksums vs without",
                      zq::bench::Alternate(runs, [&] { pack(sums, 0); }, [&] { pack(full, 0); }));
    Run("sha256sum -c --quiet SHA256SUMS");
    std::string unzip;
    for (int c = 0; c < zq::kCategoryCount; ++c)
      if (!t.lists[c].empty()) unzip += (unzip.empty() ? "" : " && ") + ("unzip -tqq " + zq::ShellQuote(job.archives[c]));
    zq::bench::Report(std::string(head) + ", --verify vs unzip -tqq of each archive in turn",
                      zq::bench::Alternate(runs,
                                           [&] {
                                             if (!zq::VerifyArchives(job).Clean()) {
                                               std::fprintf(stderr, "verify found differences\n");
                                               std::exit(1);
                                             }
                                           },
                                           [&] { Run(unzip); }));
    fs::remove(t.dir + "/SHA256SUMS");
  }
  for (int c = 0; c < zq::kCategoryCount; ++c) fs::remove(t.dir + "/" + job.archives[c]);
  zq::ChangeDir("/");
}

}  // namespace

// For information: the generated shell script, one zip process per file, on 1,000 files.
void CompareScript(const Tree& t) {
  zq::Project project;
  PackInPlace(project, t);
  for (int c = 0; c < zq::kCategoryCount; ++c) {
    std::vector<std::string> some(t.lists[c].begin(), t.lists[c].begin() + std::min<size_t>(250, t.lists[c].size()));
    project.Categories[static_cast<size_t>(c)].Assign(some);
  }
  zq::MakeShellScript(project);
  const auto times = zq::bench::Alternate(3,
                                          {[&] { RemoveArchives(project); },
                                           [&] { zq::PackArchives(zq::PackJobFor(project)); }},
                                          {[&] { RemoveArchives(project); }, [&] { Run("sh ./benchZIP.sh >/dev/null"); }});
  zq::bench::Report("pack, 1000 small files vs the generated shell script (one zip per file)", times);
  RemoveArchives(project);
  zq::ChangeDir("/");
}

int main() {
  if (std::system("zip -v >/dev/null 2>&1") != 0 || std::system("libdeflate-gzip -V >/dev/null 2>&1") != 0) {
    std::printf("pack: Debian's zip or libdeflate-gzip is missing, skipped\n");
    return 0;
  }
  const char* scale_text = std::getenv("ZQ_BENCH_SCALE");
  const double scale = std::clamp(scale_text ? std::atof(scale_text) : 1.0, 0.001, 1.0);
  const int runs = 3;
  const std::string root = zq::bench::ScratchDir("pack");

  // Every tree is made first, so that what made them is gone from memory.
  std::vector<Tree> trees;
  {
    const auto system = SystemFiles();
    trees.push_back(MakeMix(root + "/mix", system, scale, false));
    trees.push_back(MakeMix(root + "/skewed", system, scale, true));
    trees.push_back(MakeSmall(root + "/small", system, static_cast<int>(100000 * scale)));
  }
  ::malloc_trim(0);
  const char* const labels[] = {"distribution mix", "skewed mix (90% of the bytes in one category)", "small files"};
  for (size_t i = 0; i < trees.size(); ++i) {
    Compare(labels[i], trees[i], runs);
    if (i != 1) CompareRelease(labels[i], trees[i], 5, i == 0);
    if (i == 0) {
      StoreCost(trees[i]);
      ::malloc_trim(0);  // its whole files read into strings are no part of the next tree's peak
    }
    if (i == 2) CompareScript(trees[i]);
    fs::remove_all(trees[i].dir);
  }
  return 0;
}
