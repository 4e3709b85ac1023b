#pragma once
// Timing helpers: every comparison prints one line ending in "ratio R".
#include <chrono>
#include <functional>
#include <string>

namespace zq::bench {

// Best of `runs` wall-clock timings of `fn`, in seconds.
double BestOf(int runs, const std::function<void()>& fn);
// Prints "<label>: ours X ms, baseline Y ms, ratio R".
void Report(const std::string& label, double ours, double baseline);
// A scratch directory under the temporary directory, removed at exit.
std::string ScratchDir(const std::string& tag);
// Fills `dir` with `count` empty files named like a distribution's.
void MakeFiles(const std::string& dir, int count);

}  // namespace zq::bench
