#pragma once
// Timing helpers: every comparison prints one line ending in "ratio R".
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/sections.h"

namespace zq {
struct Project;
}

namespace zq::bench {

// Wall-clock time of one run of `fn`, in seconds.
double Time(const std::function<void()>& fn);
// Runs `ours` and `baseline` alternately, `runs` times each, so that both
// meet the same load on the machine; the median time of each, in seconds.
std::pair<double, double> Alternate(int runs, const std::function<void()>& ours,
                                    const std::function<void()>& baseline);
// One side of a comparison: `prepare` (may be empty) runs untimed before
// each timed run of `run`.
struct Timed {
  std::function<void()> prepare;
  std::function<void()> run;
};
// The same, each side with its own untimed preparation.
std::pair<double, double> Alternate(int runs, const Timed& ours, const Timed& baseline);
// The median of timings taken by the caller, in seconds.
double MedianOf(std::vector<double> times);
// Median of `runs` timings of `fn`, in seconds.
double Median(int runs, const std::function<void()>& fn);
// Prints "<label>: ours X ms, baseline Y ms, ratio R".
void Report(const std::string& label, double ours, double baseline);
void Report(const std::string& label, const std::pair<double, double>& times);
// A scratch directory under the temporary directory, removed at exit.
std::string ScratchDir(const std::string& tag);
// The i-th of the names that a distribution's files are given here.
std::string DistributionName(int i);
// Fills `dir` with `count` empty files named like a distribution's.
void MakeFiles(const std::string& dir, int count);
// A directory holding `count` such files. Under $ZQ_BENCH_DATA (set by
// scripts/bench.sh) it is made once and kept for the other benchmarks;
// otherwise in a scratch directory. Empty, with a message on stdout, when the
// file system lacks the room or the inodes.
std::string NamesDir(int count);
// A project of `count` such names spread over the six lists as a real one
// would be, its unused list on `source`.
void FillProject(Project& p, const std::string& source, int count);
// The floor of any listing: readdir, taking the entries whose type says
// "regular file" (a stat only for links and unknown types), then one plain
// sort ignoring letter case.
std::vector<std::string> FloorList(const std::string& dir);
// A tree of `files` empty files in `dirs` folders (about the square root of
// `dirs` at the top, the rest one level below them, the files spread evenly),
// kept under $ZQ_BENCH_DATA like NamesDir; empty when there is no room.
std::string TreeDir(int files, int dirs);
// A tree of empty files at `paths` (relative, "/" between folders), kept
// under $ZQ_BENCH_DATA as `kept` like NamesDir; empty when there is no room.
std::string PathsDir(const std::string& kept, const std::vector<std::string>& paths);
// The floor of listing a tree: a plain recursive readdir by entry type that
// collects the relative paths, then one plain sort by path, folder by folder,
// each name ignoring case.
std::vector<std::string> FloorTree(const std::string& dir);
// Peak resident memory of this process (VmHWM), in MiB.
double PeakRssMiB();
// Peak resident memory from here on: the kernel's high-water mark is reset.
void ResetPeak();

// The files of this machine's /usr, in an order fixed by their paths' hash:
// programs, libraries, text, headers and compressed manuals, as a
// distribution holds them; each with its size. Files above 64 MB are left out.
std::vector<std::pair<std::string, uint64_t>> SystemFiles();
// A tree of such files in one folder and its four category lists.
struct Tree {
  std::string dir;
  std::vector<std::string> lists[kCategoryCount];
  uint64_t bytes = 0;
  size_t files = 0;
};
// The distribution mix: about 300 MB (times `scale`) of SystemFiles copied
// into `dir`, spread over the four categories in turn; with `skew` 90% of the
// bytes go to the program category.
Tree MakeMix(const std::string& dir, const std::vector<std::pair<std::string, uint64_t>>& system, double scale,
             bool skew);

}  // namespace zq::bench
