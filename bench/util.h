#pragma once
// Timing helpers: every comparison prints one line ending in "ratio R".
#include <chrono>
#include <functional>
#include <string>

namespace zq {
struct Project;
}

namespace zq::bench {

// Best of `runs` wall-clock timings of `fn`, in seconds.
double BestOf(int runs, const std::function<void()>& fn);
// Prints "<label>: ours X ms, baseline Y ms, ratio R".
void Report(const std::string& label, double ours, double baseline);
// A scratch directory under the temporary directory, removed at exit.
std::string ScratchDir(const std::string& tag);
// The i-th of the names that a distribution's files are given here.
std::string DistributionName(int i);
// Fills `dir` with `count` empty files named like a distribution's.
void MakeFiles(const std::string& dir, int count);
// A project of `count` such names spread over the six lists as a real one
// would be, its unused list on `source`.
void FillProject(Project& p, const std::string& source, int count);

}  // namespace zq::bench
