/*
 * Gives the benchmarks their clock, their test data and their baselines. Alternate times two sides
 * in turn and reduces each to a median, which Report prints. The directory makers go through
 * MadeDir, which checks for room and either builds in a scratch directory removed at exit or
 * reuses a kept one. FloorList and FloorTree do the least work that yields a sorted listing, as
 * the mark to measure against. The rest reads peak memory and copies system files into a mixed
 * sample.
 */
#include "util.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "core/project.h"
#include "core/sections.h"
#include "platform/fs.h"

namespace zq::bench {

// Seconds of wall time on a clock that is never set back, so waiting for the disk counts too.
double Time(const std::function<void()>& fn) {
  const auto t0 = std::chrono::steady_clock::now();
  fn();
  const auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(t1 - t0).count();
}

// Sorts its own copy. An even count averages the middle two: 3, 1, 2, 10 gives 2.5. No samples
// give 0.
double MedianOf(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n == 0 ? 0.0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

// Returns the medians in seconds, ours first. The prepare steps run before the clock starts, so
// resetting state between runs costs neither side anything.
std::pair<double, double> Alternate(int runs, const Timed& ours, const Timed& baseline) {
  std::vector<double> a, b;
  auto once = [](const Timed& side, std::vector<double>& times) {
    // Calling an empty std::function throws, and a side may have nothing to prepare.
    if (side.prepare) side.prepare();
    times.push_back(Time(side.run));
  };
  for (int i = 0; i < runs; ++i) {
    // Who goes first changes every round, so neither always meets warm caches.
    if (i % 2) {
      once(ours, a);
      once(baseline, b);
    } else {
      once(baseline, b);
      once(ours, a);
    }
  }
  return {MedianOf(a), MedianOf(b)};
}

std::pair<double, double> Alternate(int runs, const std::function<void()>& ours,
                                    const std::function<void()>& baseline) {
  return Alternate(runs, Timed{{}, ours}, Timed{{}, baseline});
}

// Runs back to back with nothing in between, so a cold first run is among the samples; the median
// keeps it from weighing much.
double Median(int runs, const std::function<void()>& fn) {
  std::vector<double> v;
  for (int i = 0; i < runs; ++i) v.push_back(Time(fn));
  return MedianOf(v);
}

// Takes seconds and prints milliseconds. A ratio below 1 means ours was faster; a baseline of 0
// prints 0.00 instead of dividing by it.
void Report(const std::string& label, double ours, double baseline) {
  std::printf("%s: ours %.3f ms, baseline %.3f ms, ratio %.2f\n", label.c_str(), ours * 1e3, baseline * 1e3,
              baseline > 0 ? ours / baseline : 0.0);
  // Benchmarks may end in std::abort, which need not write out buffered text, so each result is
  // pushed out at once.
  std::fflush(stdout);
}

void Report(const std::string& label, const std::pair<double, double>& times) {
  Report(label, times.first, times.second);
}

namespace {
// The handler is registered after `dirs` is constructed, and exit undoes things in reverse order,
// so the list still exists when the handler walks it. Removal errors are ignored. std::abort runs
// no such handlers and leaves the directories behind.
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
  // mkdtemp writes the final name over the six X's in place, so they must stay at the end and the
  // string must be writable.
  std::string tmpl = (std::filesystem::temp_directory_path() / ("zqbench-" + tag + ".XXXXXX")).string();
  if (!::mkdtemp(tmpl.data())) std::abort();
  Scratch().push_back(tmpl);
  return tmpl;
}

// Depends on i alone, so FillProject can name the files that MakeFiles made without listing them.
// The step of 7919 wraps around at 1000003, so creation order is not sorted order: 2 gives
// file015838_data.dat, 127 gives file005710_data.dat. The capital in "Prog" gives the
// case-ignoring sorts something to do.
std::string DistributionName(int i) {
  char name[64];
  std::snprintf(name, sizeof name, "file%06d_%s.%s", (i * 7919) % 1000003, (i % 3) ? "data" : "Prog",
                (i % 5) ? "dat" : "exe");
  return name;
}

void MakeFiles(const std::string& dir, int count) {
  // Files are created relative to this descriptor, which saves resolving the whole path each time.
  // The directory must exist already.
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) std::abort();
  for (int i = 0; i < count; ++i) {
    // The files stay empty. One that exists already is accepted, so a directory left half filled
    // can be filled again; one that cannot be created is passed over.
    int fd = ::openat(dfd, DistributionName(i).c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) ::close(fd);
  }
  ::close(dfd);
}

namespace {

// Files made by `make` in a scratch directory tagged `tag`, or under
// $ZQ_BENCH_DATA as `kept`, made once and kept (a hidden ".complete", never
// listed, marks them whole). Empty, with a message on stdout naming `what`,
// when the file system lacks the inodes or the bytes.
std::string MadeDir(const std::string& tag, const std::string& kept, const std::string& what, double inodes, double bytes,
                    const std::function<void(const std::string&)>& make) {
  const char* shared = std::getenv("ZQ_BENCH_DATA");
  const std::string parent =
      shared && *shared ? std::string(shared) : std::filesystem::temp_directory_path().string();
  struct statvfs fs;
  if (::statvfs(parent.c_str(), &fs) == 0) {
    // f_bavail counts blocks of f_frsize bytes open to ordinary users, leaving out what is
    // reserved for root.
    const double free_bytes = static_cast<double>(fs.f_bavail) * static_cast<double>(fs.f_frsize);
    // Leaves a margin of 1000 inodes and 256 MiB beyond the estimate. If statvfs itself fails, the
    // files are made without this check.
    if (static_cast<double>(fs.f_favail) < inodes + 1000 || free_bytes < bytes + (256 << 20)) {
      std::printf("skipped %s: %s has %.0f MiB and %llu inodes free\n", what.c_str(), parent.c_str(),
                  free_bytes / (1 << 20), static_cast<unsigned long long>(fs.f_favail));
      std::fflush(stdout);
      return {};
    }
  }
  if (!(shared && *shared)) {
    const std::string dir = ScratchDir(tag);
    make(dir);
    return dir;
  }
  const std::string dir = parent + "/" + kept;
  const std::string done = dir + "/.complete";
  struct stat st;
  // The marker is written only after `make` returns, so a run broken off earlier leaves none and
  // the next run calls `make` again on the same directory. `make` therefore has to cope with files
  // already there.
  if (::stat(done.c_str(), &st) != 0) {
    Message reason;
    (void)MakeDirectories(dir, DirMode::kShared, reason);
    make(dir);
    const int fd = ::open(done.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd >= 0) ::close(fd);
  }
  return dir;
}

}  // namespace

// Callers have to test for an empty result, which means there was no room.
std::string NamesDir(int count) {
  // Room for the inodes and the directory's own blocks (about 64 bytes a name).
  return MadeDir("names", "names-" + std::to_string(count), std::to_string(count) + " names", count, 64.0 * count,
                 [count](const std::string& dir) { MakeFiles(dir, count); });
}

// Spreads the names that NamesDir(count) creates over the project's lists, so `source` should be
// such a directory with the same count.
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
    // For example, i = 26 gives r = 6 and goes to list 1, while i = 35 gives r = 15 and goes to
    // the trash, list 4.
    const size_t list = r < 6 ? 0 : r < 7 ? 1 : r < 11 ? 2 : r < 15 ? 3 : r < 16 ? 4 : 5;
    lists[list].push_back(DistributionName(i));
  }
  // Lists 0 to 3 are the categories in order; 4 and 5 are set apart below, so this relies on
  // kCategoryCount being 4.
  for (size_t s = 0; s < kCategoryCount; ++s) p.Categories[s].AddMany(lists[s]);
  p.TrashList.AddMany(lists[4]);
  p.Unused.AddMany(lists[5]);
}

namespace {
// strcasecmp for ASCII letters, then the bytes: the order the lists show.
bool PlainLess(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Compared as unsigned, so bytes above 127 sort after ASCII instead of before it.
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  // Reached only when the names differ in nothing but case, or are equal; "Prog" then comes before
  // "prog". Without it their order would be left to the sort.
  return a < b;
}
}  // namespace

std::vector<std::string> FloorList(const std::string& dir) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) std::abort();
  const int dfd = ::dirfd(d);
  std::vector<std::string> names;
  while (dirent* e = ::readdir(d)) {
    // Skips "." and "..", and with them every hidden name.
    if (e->d_name[0] == '.') continue;
    if (e->d_type != DT_REG) {
      struct stat st;
      // Only links and entries of unknown type cost a stat; folders, sockets and the like are
      // dropped on their type alone.
      if (e->d_type != DT_LNK && e->d_type != DT_UNKNOWN) continue;
      // Flags of 0 follow a link, so a link to a regular file is listed and a dangling one is not.
      if (::fstatat(dfd, e->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
    }
    names.emplace_back(e->d_name);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end(), PlainLess);
  return names;
}

namespace {

void MakeTree(const std::string& root, int files, int dirs) {
  // About the square root of the folders lie at the top and the others one level below: 1000 gives
  // 31 and 969. At least 1, because it is a divisor below.
  const int top = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(dirs))));
  std::vector<std::string> folders;
  char name[96];
  for (int k = 0; k < dirs; ++k) {
    if (k < top)
      std::snprintf(name, sizeof name, "pkg%03d_%s", k, k % 2 ? "lib" : "Share");
    else
      std::snprintf(name, sizeof name, "pkg%03d_%s/part%05d_%s", k % top, (k % top) % 2 ? "lib" : "Share", k,
                    k % 3 ? "doc" : "Plugins");
    folders.push_back(name);
    Message reason;
    (void)MakeDirectories(root + "/" + name, DirMode::kShared, reason);
  }
  for (int k = 0; k < dirs; ++k) {
    // A folder that could not be made above shows up here, as the open fails.
    const int dfd = ::open((root + "/" + folders[static_cast<size_t>(k)]).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) std::abort();
    // File i belongs to folder i % dirs, so each folder is filled through one descriptor: with 10
    // files and 4 folders, folder 1 gets files 1, 5 and 9.
    for (int i = k; i < files; i += dirs) {
      const int fd = ::openat(dfd, DistributionName(i).c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
      if (fd >= 0) ::close(fd);
    }
    ::close(dfd);
  }
}

// PlainLess on each folder name in turn; fewer folders first.
bool PlainPathLess(const std::string& a, const std::string& b) {
  std::string_view x = a, y = b;
  for (;;) {
    // Without a slash find gives npos, which min turns into the end of the text.
    const size_t ex = std::min(x.find('/'), x.size()), ey = std::min(y.find('/'), y.size());
    const size_t n = std::min(ex, ey);
    for (size_t i = 0; i < n; ++i) {
      unsigned char p = static_cast<unsigned char>(x[i]), q = static_cast<unsigned char>(y[i]);
      if (p >= 'A' && p <= 'Z') p += 32;
      if (q >= 'A' && q <= 'Z') q += 32;
      if (p != q) return p < q;
    }
    if (ex != ey) return ex < ey;
    // Settles names that differ only in case before looking deeper, so Lib/z comes before lib/a
    // and the two folders' contents do not mix.
    const int c = x.substr(0, ex).compare(y.substr(0, ey));
    if (c != 0) return c < 0;
    // At least one path ends here with all names equal so far. The shorter goes first, "a" before
    // "a/b", and equal paths give false, as std::sort demands.
    if (ex == x.size() || ey == y.size()) return ex == x.size() && ey != y.size();
    x.remove_prefix(ex + 1);
    y.remove_prefix(ey + 1);
  }
}

// Takes over `dfd`: closedir closes it, so the caller must not. `prefix` is one buffer shared by
// the whole recursion, empty or ending in a slash, and is the same again on return. Paths come out
// in directory order, unsorted.
void FloorWalk(int dfd, std::string& prefix, std::vector<std::string>& out) {
  DIR* d = ::fdopendir(dfd);
  if (!d) std::abort();
  while (dirent* e = ::readdir(d)) {
    if (e->d_name[0] == '.') continue;
    unsigned char type = e->d_type;
    if (type == DT_LNK || type == DT_UNKNOWN) {
      struct stat st;
      if (::fstatat(dfd, e->d_name, &st, type == DT_LNK ? 0 : AT_SYMLINK_NOFOLLOW) != 0) continue;
      // A link to a folder ends up as DT_UNKNOWN and is neither listed nor entered, so links
      // cannot lead the walk in circles.
      type = S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) && type == DT_UNKNOWN ? DT_DIR : DT_UNKNOWN;
    }
    if (type == DT_REG) {
      out.push_back(prefix + e->d_name);
    } else if (type == DT_DIR) {
      // O_NOFOLLOW refuses an entry that has become a link since it was read. A folder that cannot
      // be opened is left out.
      const int sub = ::openat(dfd, e->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sub < 0) continue;
      const size_t at = prefix.size();
      prefix += e->d_name;
      prefix += '/';
      FloorWalk(sub, prefix, out);
      prefix.resize(at);
    }
  }
  ::closedir(d);
}

}  // namespace

// Both numbers are part of the kept name, so trees of different shapes never share a directory.
// The estimate allows 64 bytes a name and 4096 a folder.
std::string TreeDir(int files, int dirs) {
  return MadeDir("tree", "tree-" + std::to_string(files) + "-" + std::to_string(dirs),
                 "a tree of " + std::to_string(files) + " files", files + dirs, 64.0 * files + 4096.0 * dirs,
                 [files, dirs](const std::string& dir) { MakeTree(dir, files, dirs); });
}

// Once the kept directory is marked whole, `paths` is not compared with it, so a different set
// needs a different `kept`. The tenth added to the inodes is for the folders.
std::string PathsDir(const std::string& kept, const std::vector<std::string>& paths) {
  return MadeDir("paths", kept, std::to_string(paths.size()) + " paths", 1.1 * static_cast<double>(paths.size()),
                 80.0 * static_cast<double>(paths.size()), [&paths](const std::string& root) {
                   std::string folder;
                   int dfd = -1;
                   for (const std::string& path : paths) {
                     const size_t slash = path.rfind('/');
                     const std::string here = slash == std::string::npos ? "" : path.substr(0, slash);
                     // A descriptor is reused while the folder stays the same, so paths grouped by
                     // folder cost the fewest opens. The test for a negative dfd opens the root
                     // for a first path without a slash, whose folder equals the initial empty
                     // one.
                     if (dfd < 0 || here != folder) {
                       if (dfd >= 0) ::close(dfd);
                       folder = here;
                       Message reason;
                       (void)MakeDirectories(root + "/" + folder, DirMode::kShared, reason);
                       dfd = ::open((root + "/" + folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                       if (dfd < 0) std::abort();
                     }
                     const int fd = ::openat(dfd, path.c_str() + (slash == std::string::npos ? 0 : slash + 1),
                                             O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
                     if (fd >= 0) ::close(fd);
                   }
                   if (dfd >= 0) ::close(dfd);
                 });
}

std::vector<std::string> FloorTree(const std::string& dir) {
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) std::abort();
  std::vector<std::string> paths;
  std::string prefix;
  // FloorWalk closes dfd.
  FloorWalk(dfd, prefix, paths);
  std::sort(paths.begin(), paths.end(), PlainPathLess);
  return paths;
}

// The kernel gives the figure in kB: "VmHWM: 20480 kB" returns 20. atof skips the blanks and stops
// at the unit. Returns 0 where there is no such line.
double PeakRssMiB() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.compare(0, 6, "VmHWM:") == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

// On Linux, writing 5 here sets the peak back to the present use, so the next PeakRssMiB covers
// only what follows. A failed write goes unreported, and the old peak then stands.
void ResetPeak() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

namespace fs = std::filesystem;

std::vector<std::pair<std::string, uint64_t>> SystemFiles() {
  std::vector<std::pair<std::string, uint64_t>> files;
  for (const char* top : {"/usr/bin", "/usr/lib", "/usr/share", "/usr/include"}) {
    std::error_code ec;
    // A top folder that is missing yields the end iterator and adds nothing. Stepping with
    // increment(ec) reports errors through ec, where ++ would throw.
    for (auto it = fs::recursive_directory_iterator(top, fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (ec) break;
      // is_regular_file follows links, so links are ruled out separately; otherwise a target could
      // be counted twice.
      if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
      const uint64_t size = it->file_size(ec);
      if (ec || size == 0 || size > 64000000 || ::access(it->path().c_str(), R_OK) != 0) continue;
      files.emplace_back(it->path().string(), size);
    }
  }
  // A hash of the path alone, so sorting by it scatters neighbouring files yet gives the same
  // order on each run over the same files.
  auto key = [](const std::string& path) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : path) h = (h ^ c) * 1099511628211ull;
    return h;
  };
  std::sort(files.begin(), files.end(), [&](const auto& a, const auto& b) { return key(a.first) < key(b.first); });
  return files;
}


// Copies files in the order given until about 300 MB times `scale` is reached. `dir` must not hold
// such names already, because copy_file does not overwrite.
Tree MakeMix(const std::string& dir, const std::vector<std::pair<std::string, uint64_t>>& system, double scale,
             bool skew) {
  Tree t;
  t.dir = dir;
  fs::create_directories(dir);
  const uint64_t target = static_cast<uint64_t>(300e6 * scale);
  uint64_t per_category[kCategoryCount] = {};
  for (size_t i = 0; i < system.size() && t.bytes < target; ++i) {
    const auto& [path, size] = system[i];
    // Keeps one file from dominating and bounds the overshoot: at scale 1, files above 75 MB are
    // passed over and the total stays below 375 MB.
    if (size > target / 4) continue;
    int category = static_cast<int>(i % kCategoryCount);
    if (skew) {
      // The category furthest below its share takes the file.
      const double share[kCategoryCount] = {0.9, 0.033, 0.033, 0.034};
      double worst = 1e300;
      for (int c = 0; c < kCategoryCount; ++c) {
        // Bytes held minus bytes due once this file is in; the lowest wins. A first file of 1000
        // bytes gives -900, -33, -33, -34 and goes to category 0. Another of 100 gives 10, -36.3,
        // -36.3, -37.4 and goes to category 3.
        const double need = static_cast<double>(per_category[c]) - share[c] * static_cast<double>(t.bytes + size);
        if (need < worst) {
          worst = need;
          category = c;
        }
      }
    }
    // Numbered by files copied so far, so a failed copy leaves no gap: the next file takes the
    // same name. The counts below change only after a successful copy.
    const std::string name = DistributionName(static_cast<int>(t.files));
    std::error_code ec;
    if (!fs::copy_file(path, dir + "/" + name, ec)) continue;
    t.lists[category].push_back(name);
    per_category[category] += size;
    t.bytes += size;
    ++t.files;
  }
  return t;
}

}  // namespace zq::bench
