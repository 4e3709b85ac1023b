// Packing the distribution mix of bench_pack as tarballs, one per category,
// against GNU tar piped into each format's own program on every core, one
// archive after another, in the same run and in turn: tar.gz against pigz -6
// and against tar -czf (one core), tar.zst against zstd -T0, tar.xz against
// xz -T0; tar.gz also against the ZIP packer on the same lists. Ours is the
// packer with the job that Formats=<format> makes: each archive's files read
// in list order through TarWriter into the compressed stream, the streams
// sharing the cores and kCompressorBudget as ShareOf says. ZQ_BENCH_SCALE scales the tree down;
// ZQ_BENCH_BUDGET_MIB sets another budget, to see what memory would buy.
#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/sections.h"
#include "output/packer.h"
#include "output/shell_script.h"
#include "platform/fs.h"
#include "platform/memory.h"
#include "platform/read_file.h"
#include "platform/replace_file.h"
#include "util.h"
#include "zip/compressed_sink.h"
#include "zip/tar_writer.h"

namespace {

namespace fs = std::filesystem;
using zq::bench::Tree;
using zq::zip::Compression;

struct Format {
  Compression c;
  const char* extension;
  const char* pipe;  // what GNU tar's output goes through
};

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "failed: %s\n", what.c_str());
  std::exit(1);
}

void Run(const std::string& command) {
  if (std::system(command.c_str()) != 0) Fail(command);
}

std::string ArchivePath(const Tree& t, int c, const std::string& extension) {
  return t.dir + "/.bench" + "phds"[c] + "." + extension;
}

uint64_t Budget() {
  const char* mib = std::getenv("ZQ_BENCH_BUDGET_MIB");
  return mib ? static_cast<uint64_t>(std::atof(mib) * (1 << 20)) : zq::zip::kCompressorBudget;
}

zq::ArchiveFormat FormatOf(Compression c) {
  return c == Compression::kGzip ? zq::ArchiveFormat::kTarGz
         : c == Compression::kZstd ? zq::ArchiveFormat::kTarZst
                                   : zq::ArchiveFormat::kTarXz;
}

// The packer's job for the tarballs of `f` alone, as Formats=<f> makes it.
zq::PackJob TarJob(const Tree& t, const Format& f) {
  zq::Project project;
  project.SourcePath = t.dir;
  project.Appname = ".bench";
  project.DestPath = "";
  for (int c = 0; c < zq::kCategoryCount; ++c) project.Categories[static_cast<size_t>(c)].Assign(t.lists[c]);
  zq::PackJob job = zq::PackJobFor(project);
  job.format = FormatOf(f.c);
  for (int c = 0; c < zq::kCategoryCount; ++c) job.archives[static_cast<size_t>(c)] = ArchivePath(t, c, f.extension);
  job.compressor_memory = Budget();
  return job;
}

uint64_t SizeOf(const Tree& t, const std::string& extension) {
  uint64_t total = 0;
  for (int c = 0; c < zq::kCategoryCount; ++c) {
    std::error_code ec;
    total += fs::file_size(ArchivePath(t, c, extension), ec);
  }
  return total;
}

void Remove(const Tree& t) {
  for (const auto& entry : fs::directory_iterator(t.dir))
    if (entry.path().filename().string().rfind(".bench", 0) == 0) fs::remove(entry.path());
}

struct Side {
  std::string name;
  std::function<void()> run;
  std::vector<double> times = {};
};

// The sides run in turn, each round starting with another; the medians.
void RunInTurn(const Tree& t, std::vector<Side>& sides, int runs) {
  for (int r = 0; r < runs; ++r)
    for (size_t k = 0; k < sides.size(); ++k) {
      Side& s = sides[(k + static_cast<size_t>(r)) % sides.size()];
      Remove(t);
      s.times.push_back(zq::bench::Time(s.run));
    }
}

std::string Spread(const Side& s) {
  char text[100];
  const auto [lo, hi] = std::minmax_element(s.times.begin(), s.times.end());
  std::snprintf(text, sizeof text, "%s %.0f-%.0f ms", s.name.c_str(), *lo * 1e3, *hi * 1e3);
  return text;
}

void Compare(const Tree& t, const Format& f, int runs, int cores) {
  // GNU tar's name lists, one per category, in list order.
  for (int c = 0; c < zq::kCategoryCount; ++c) {
    std::ofstream out(t.dir + "/.names" + std::to_string(c), std::ios::binary);
    for (const std::string& name : t.lists[c]) out << name << '\0';
  }
  auto tar_of = [&](int c) {
    return "tar -cf - -C " + zq::ShellQuote(t.dir) + " --no-recursion --null -T " +
           zq::ShellQuote(t.dir + "/.names" + std::to_string(c));
  };
  auto one_after_another = [&](const std::string& pipe, const std::string& extension) {
    return [&t, tar_of, pipe, extension] {
      for (int c = 0; c < zq::kCategoryCount; ++c)
        Run(tar_of(c) + " | " + pipe + " > " + zq::ShellQuote(ArchivePath(t, c, extension)));
    };
  };
  double peak = 0;
  uint64_t ours_size = 0, base_size = 0;
  const zq::PackJob tar_job = TarJob(t, f);
  const std::string base_ext = std::string("base.") + f.extension;
  std::vector<Side> sides = {
      {"ours",
       [&] {
         // What earlier runs freed is handed back first, so that the peak is this run's.
         ::malloc_trim(0);
         zq::bench::ResetPeak();
         const zq::PackResult result = zq::PackArchives(tar_job);
         if (!result.Errors().empty()) Fail(result.Errors()[0].English());
         peak = std::max(peak, zq::bench::PeakRssMiB());
         ours_size = SizeOf(t, f.extension);
       }},
      {f.pipe,
       [&, run = one_after_another(f.pipe, base_ext)] {
         run();
         base_size = SizeOf(t, base_ext);
       }},
  };
  zq::Project project;
  if (f.c == Compression::kGzip) {
    sides.push_back({"tar -czf", [&] {
                       for (int c = 0; c < zq::kCategoryCount; ++c)
                         Run("tar -czf " + zq::ShellQuote(ArchivePath(t, c, base_ext)) + " -C " + zq::ShellQuote(t.dir) +
                             " --no-recursion --null -T " + zq::ShellQuote(t.dir + "/.names" + std::to_string(c)));
                     }});
    project.SourcePath = t.dir;
    project.Appname = ".bench";
    project.DestPath = "";
    for (int c = 0; c < zq::kCategoryCount; ++c) project.Categories[static_cast<size_t>(c)].Assign(t.lists[c]);
    sides.push_back({"the ZIP packer", [&] {
                       const zq::PackResult result = zq::PackArchives(zq::PackJobFor(project));
                       if (!result.Errors().empty()) Fail(result.Errors()[0].English());
                     }});
  }
  RunInTurn(t, sides, runs);
  Remove(t);
  char head[160];
  std::snprintf(head, sizeof head, "pack, %s, distribution mix, %zu files (%.0f MB)", f.extension, t.files,
                static_cast<double>(t.bytes) / 1e6);
  const double ours = zq::bench::MedianOf(sides[0].times);
  std::string spread;
  for (const Side& s : sides) spread += (spread.empty() ? "" : ", ") + Spread(s);
  std::printf("%s: spread of %d runs: %s\n", head, runs, spread.c_str());
  zq::bench::Report(std::string(head) + " vs tar -cf - | " + f.pipe + " on " + std::to_string(cores) +
                        " cores, one archive after another",
                    ours, zq::bench::MedianOf(sides[1].times));
  if (f.c == Compression::kGzip) {
    zq::bench::Report(std::string(head) + " vs tar -czf (one core)", ours, zq::bench::MedianOf(sides[2].times));
    zq::bench::Report(std::string(head) + " vs the ZIP packer (for information)", ours,
                      zq::bench::MedianOf(sides[3].times));
  }
  const zq::zip::StreamShare share = zq::zip::ShareOf(f.c, zq::kCategoryCount, cores, Budget());
  std::printf("pack, %s: peak resident memory %.1f MiB (goal under 200 MiB; %d archive%s at once, %d thread%s%s); "
              "archives %.2f MB, %s's %.2f MB (%+.2f%%)\n",
              f.extension, peak, share.at_once, share.at_once == 1 ? "" : "s", share.threads,
              share.threads == 1 ? "" : "s", f.c == Compression::kGzip ? " shared" : " each",
              static_cast<double>(ours_size) / 1e6, f.pipe, static_cast<double>(base_size) / 1e6,
              100.0 * (static_cast<double>(ours_size) / static_cast<double>(base_size) - 1));
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  for (const char* tool : {"pigz -V", "zstd -V", "xz -V", "tar --version"})
    if (std::system((std::string(tool) + " >/dev/null 2>&1").c_str()) != 0) {
      std::printf("pack, tarballs: %s is missing, skipped\n", tool);
      return 0;
    }
  const char* scale_text = std::getenv("ZQ_BENCH_SCALE");
  const double scale = std::clamp(scale_text ? std::atof(scale_text) : 1.0, 0.001, 1.0);
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const std::string root = zq::bench::ScratchDir("tar");
  const Tree tree = zq::bench::MakeMix(root + "/mix", zq::bench::SystemFiles(), scale, false);
  ::malloc_trim(0);
  const Format formats[] = {
      {Compression::kGzip, "tar.gz", "pigz -6"},
      {Compression::kZstd, "tar.zst", "zstd -q -T0"},
      {Compression::kXz, "tar.xz", "xz -T0"},
  };
  // A format's name as the first argument runs it alone.
  for (const Format& f : formats)
    if (argc < 2 || std::string(argv[1]) == f.extension) Compare(tree, f, 3, cores);
  fs::remove_all(tree.dir);
  return 0;
}
