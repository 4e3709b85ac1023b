/*
 * Gives the tests temporary folders, fixed trees of files and links, repeatable noise, damage to
 * files, and child processes run under other rights. The classes change state of the whole process
 * (working directory, signal handling, file size limit, environment) and restore it in their
 * destructors, so they belong in a scope and not in tests running side by side. Each tree builder
 * has a matching function that returns the names it is to be judged by, and the two must be
 * changed together. To run a test under other rights, the executable starts itself again with a
 * filter and an environment variable by which the child knows its part.
 */
#include "test_support.h"

#include "output/verify.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace zq::test {

// The working directory is noted first, so the destructor can go back to it if a test changes it.
// mkdtemp writes the chosen name over the X's of `tmpl`, which is why the string is not const.
TempDir::TempDir() {
  saved_cwd_ = fs::current_path().string();
  std::string tmpl = (fs::temp_directory_path() / "zqtest.XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  // Canonical, so that it compares equal to getcwd() after a chdir.
  path_ = fs::canonical(tmpl).string();
}

TempDir::~TempDir() {
  // An error code instead of exceptions, since a throw from a destructor would end the program. An
  // entry gets its rights in the loop's body, before the increment opens it if it is a folder, so
  // a folder closed by a test can still be entered and emptied.
  std::error_code ec;
  fs::current_path(saved_cwd_, ec);
  // Give back write permission that a test took away, then remove everything.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

std::string TempDir::operator/(const std::string& name) const { return path_ + "/" + name; }

// Missing parent folders are made on the way, and an existing file is emptied first but keeps its
// mode. The stream closes on return, so the caller finds the bytes on disk.
std::string TempDir::Write(const std::string& name, const std::string& bytes) const {
  std::string p = *this / name;
  fs::create_directories(fs::path(p).parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
  return p;
}

std::string TempDir::Mkdir(const std::string& name) const {
  std::string p = *this / name;
  fs::create_directories(p);
  return p;
}

// A file that cannot be opened gives "", the same as an empty one: a test that cares must check
// that it exists.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Splits at CR LF and fails the running test on any other line end: "a\r\nb\r\n" gives "a" and
// "b", and empty input gives no lines. A last line without its end is still returned, so the
// caller can compare the rest.
std::vector<std::string> CrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "last line not ended by CR LF";
      lines.push_back(bytes.substr(start));
      break;
    }
    std::string line = bytes.substr(start, end - start);
    EXPECT_EQ(line.find('\n'), std::string::npos) << "bare LF in line " << lines.size() + 1;
    lines.push_back(line);
    start = end + 2;
  }
  return lines;
}

// Bare names, hidden ones included, sorted because a directory is read in no fixed order.
std::vector<std::string> DirectoryEntries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Over the limit the kernel sends SIGXFSZ, which by default kills the process; ignored, it lets
// the write fail with EFBIG instead. The signal is therefore dealt with before the limit drops.
FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
  ::getrlimit(RLIMIT_FSIZE, &old_);
  rlimit lower = old_;
  // Only the soft limit moves. Lowering the hard one could not be undone without privilege.
  lower.rlim_cur = bytes;
  ::setrlimit(RLIMIT_FSIZE, &lower);
}

FileSizeLimit::~FileSizeLimit() {
  ::setrlimit(RLIMIT_FSIZE, &old_);
  std::signal(SIGXFSZ, old_handler_);
}

// A linear congruential generator on 32 bits that wraps by design, so a size and a seed give the
// same bytes everywhere. A shorter size gives a prefix of the longer.
std::string Noise(size_t size, uint32_t seed) {
  std::string out(size, '\0');
  for (char& c : out) {
    seed = seed * 1664525u + 1013904223u;
    // The top byte is taken because the low bits of such a generator repeat after short periods.
    // From seed 0 the first state is 3c6ef35f in hex, so the first byte is 3c.
    c = static_cast<char>(seed >> 24);
  }
  return out;
}

// One line per error with no newline at the end, so "" means that the pack reported none.
std::string PackErrors(const PackResult& result) {
  std::string text;
  for (const Message& line : result.Errors()) {
    if (!text.empty()) text += '\n';
    text += line.English();
  }
  return text;
}

std::string VerifyFindings(const Project& project) {
  std::string out;
  const VerifyResult result = VerifyArchives(PackJobFor(project));
  for (const VerifyFinding& f : result.findings) out += FindingMessage(f).English() + "\n";
  // Checks on every call that the result's own verdict agrees with its list of findings.
  EXPECT_EQ(result.Clean(), out.empty());
  return out;
}

// A negative `by` cuts the file and a positive one adds zero bytes: 100 bytes and -1 leave 99. The
// sum is made signed, and must not fall below zero before it is cast back.
void ResizeBy(const std::string& path, int64_t by) {
  std::filesystem::resize_file(path, static_cast<uint64_t>(static_cast<int64_t>(std::filesystem::file_size(path)) + by));
}

// Counts from 1 for the last byte. The exclusive or always gives another value, and a second call
// restores the first; the length stays.
void FlipFromEnd(const std::string& path, uint64_t from_end) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekg(-static_cast<std::streamoff>(from_end), std::ios::end);
  const char c = static_cast<char>(f.get() ^ 0x20);
  // Reading moved the position one byte on, so it is set back before the write.
  f.seekp(-static_cast<std::streamoff>(from_end), std::ios::end);
  f.put(c);
}

// `window_bits` goes straight to zlib and selects the wrapping: 15 for zlib, 31 for gzip, -15 for
// a bare deflate stream. The result is empty unless the input is exactly one whole stream.
std::optional<std::string> Inflated(const std::string& stream, int window_bits) {
  z_stream z{};
  if (inflateInit2(&z, window_bits) != Z_OK) return std::nullopt;
  std::string out;
  char buffer[1 << 16];
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
  z.avail_in = static_cast<uInt>(stream.size());
  int r;
  // Each turn hands over a fresh buffer and keeps only what was filled. A stream cut short ends
  // the loop too: with no input left zlib returns Z_BUF_ERROR, not Z_OK.
  do {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    r = inflate(&z, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - z.avail_out);
  } while (r == Z_OK);
  // Bytes after the stream's end count as failure, even when they are a second gzip member.
  const bool whole = r == Z_STREAM_END && z.avail_in == 0;
  inflateEnd(&z);
  if (!whole) return std::nullopt;
  return out;
}

// Reads to the end before pclose, so the command is not stopped by a full or closed pipe. `status`
// gets the raw wait status, where exit code 1 appears as 256; only a comparison with 0 is direct.
// It is left untouched if the pipe cannot be opened.
std::string ShellOutput(const std::string& command, int* status) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int rc = ::pclose(pipe);
  if (status) *status = rc;
  return out;
}

// Polls every 10 ms and returns the exit code, or 128 plus the signal: 137 for SIGKILL. After
// `seconds` it returns -1 and leaves the child running, for the caller to end. The child is asked
// before the clock, so even 0 seconds looks once.
int WaitExit(pid_t pid, int seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (std::chrono::steady_clock::now() >= until) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void Fill(Project& p, const std::string& app, const std::string& zip, const std::string& dest,
          const std::array<std::vector<std::string>, kCategoryCount>& lists) {
  p.Appname = app;
  p.ZIPPath = zip;
  p.DestPath = dest;
  for (size_t c = 0; c < lists.size(); ++c) p.Categories[c].Assign(lists[c]);
}

// Links of each kind, to files and to folders, relative and absolute, inside, outside and
// dangling. LinkedTreeNames says for each what is to come of it.
std::string MakeLinkedTree(const TempDir& tmp) {
  tmp.Write("outside/secret.txt", "secret");
  tmp.Write("outside/dir/secret.txt", "secret");
  tmp.Write("src/a.txt", "a");
  tmp.Write("src/sub/b.txt", "b");
  tmp.Write("src/sub/deeper/c.txt", "c");
  fs::create_directory_symlink("sub", tmp / "src/inlink");
  fs::create_directory_symlink(tmp / "outside/dir", tmp / "src/elsewhere");
  fs::create_directory_symlink("../outside", tmp / "src/up");
  fs::create_directory_symlink(tmp / "nowhere", tmp / "src/gone");
  fs::create_symlink(tmp / "outside/secret.txt", tmp / "src/README");
  fs::create_symlink("../outside/secret.txt", tmp / "src/sub/shadow");
  fs::create_symlink("sub/b.txt", tmp / "src/b-link.txt");
  fs::create_symlink(tmp / "src/sub/deeper/c.txt", tmp / "src/c-link.txt");
  // Seen from src/sub this is src/inlink/b.txt, and inlink leads back to sub: the target is
  // src/sub/b.txt, inside the tree after two links.
  fs::create_symlink("../inlink/b.txt", tmp / "src/sub/via-link.txt");
  fs::create_symlink("nowhere.txt", tmp / "src/dangling.txt");
  fs::create_symlink("sub", tmp / "src/folder-link");
  return tmp / "src";
}

// The two flags are separate verdicts and differ in two rows only, the absolute link and the link
// to a folder. They judge the path, not whether the file exists: sub/missing.txt passes, while
// inlink/b.txt does not, though it leads to a real file inside.
const std::vector<LinkedName>& LinkedTreeNames() {
  static const std::vector<LinkedName> names = {
      {"a.txt", "a plain file", true, true},
      {"sub/b.txt", "a plain file in a folder", true, true},
      {"sub/deeper/c.txt", "a plain file two folders down", true, true},
      {"sub/missing.txt", "no file at all", true, true},
      {"inlink/b.txt", "a folder linked inside", false, false},
      {"inlink/missing.txt", "nothing, through a folder linked inside", false, false},
      {"elsewhere/secret.txt", "a folder linked outside", false, false},
      {"up/secret.txt", "a folder linked outside by a relative link", false, false},
      {"up/dir/secret.txt", "a folder below one linked outside", false, false},
      {"gone/x.txt", "a dangling folder link", false, false},
      {"README", "a file link leading outside", false, false},
      {"sub/shadow", "a file link leading outside by a relative link", false, false},
      {"b-link.txt", "a file link inside", true, true},
      // Unpacked anywhere else, an absolute link would name another place.
      {"c-link.txt", "an absolute file link inside", true, false},
      {"sub/via-link.txt", "a file link inside through a linked folder", true, true},
      {"dangling.txt", "a dangling file link", false, false},
      {"folder-link", "a link to a folder as the last component", false, true},
  };
  return names;
}

// Beside the files to be listed it holds what a listing has to leave out: a dot file, a folder
// named like a text file and a dangling link. `empty` has nothing but such entries.
std::string MakeListingTree(const TempDir& tmp) {
  for (const char* name : {"b.txt", "A.txt", "a.txt", "C.dat", "notes"}) tmp.Write(std::string("src/") + name, "x");
  tmp.Write("src/ro.txt", "x");
  ::chmod((tmp / "src/ro.txt").c_str(), 0444);  // read-only files are listed
  tmp.Write("src/.hidden.txt", "x");
  tmp.Mkdir("src/sub.txt");
  tmp.Write("src/sub.txt/inner.txt", "x");
  fs::create_symlink("notes", tmp / "src/link.txt");
  fs::create_symlink("gone", tmp / "src/dangling.txt");
  tmp.Mkdir("empty/onlydir");
  tmp.Write("empty/.dotfile", "x");
  tmp.Mkdir("elsewhere");
  return tmp / "src";
}

// The order ignores case, so C.dat follows b.txt; by bytes it would come before a.txt. link.txt is
// listed since its target is a file.
std::vector<std::string> ListingTreeFiles() { return {"A.txt", "a.txt", "b.txt", "C.dat", "link.txt", "notes", "ro.txt"}; }

// The old value is copied before setenv, which may invalidate the pointer from getenv. The name is
// kept as a pointer and must outlive the object.
ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
  const char* old = std::getenv(name);
  had_ = old != nullptr;
  if (had_) old_ = old;
  ::setenv(name, value.c_str(), 1);
}

// A variable that was unset is unset again and not left empty, as the two can mean different
// things to the code that reads it.
ScopedEnv::~ScopedEnv() {
  if (had_)
    ::setenv(name_, old_.c_str(), 1);
  else
    ::unsetenv(name_);
}

namespace {
constexpr const char* kOrdinaryUserDirVar = "ZQ_TEST_ORDINARY_USER_DIR";
}  // namespace

namespace {

// Runs the test `child_test` of this executable under `wrapper` (a program
// and its arguments before ours), with `var` set to `value`: its exit status,
// or -1 when it cannot be run that way.
int RunSelf(const std::vector<std::string>& wrapper, const std::string& child_test, const char* var,
            const std::string& value) {
  // Asked before the fork, since afterwards a wrapper that is not there would look like a child
  // that failed with 127.
  if (::access(wrapper[0].c_str(), X_OK) != 0) return -1;
  std::error_code ec;
  // The real path of the running program, whatever name or directory it was started from.
  const std::string self = fs::read_symlink("/proc/self/exe", ec).string();
  if (ec) return -1;
  const std::string filter = "--gtest_filter=" + child_test;
  // These pointers borrow from `wrapper`, `self` and `filter`, which all live until the child has
  // been waited for.
  std::vector<const char*> argv;
  for (const std::string& arg : wrapper) argv.push_back(arg.c_str());
  argv.push_back(self.c_str());
  argv.push_back(filter.c_str());
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  // The variable is set in the child alone, so the parent does not take itself for the restarted
  // test. If the exec fails, _exit leaves without running the parent's exit handlers or flushing
  // its buffers a second time.
  if (pid == 0) {
    ::setenv(var, value.c_str(), 1);
    ::execv(argv[0], const_cast<char* const*>(argv.data()));
    ::_exit(127);
  }
  int status = 0;
  // A signal may interrupt the wait, which is then taken up again; any other error gives up.
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

constexpr const char* kOwnMountsVar = "ZQ_TEST_OWN_MOUNTS";

}  // namespace

// The groups are cleared too, or rights of the starting user's groups would remain. The child
// finds `dir` through OrdinaryUserDir.
int RunTestAsOrdinaryUser(const std::string& child_test, const std::string& dir) {
  const std::string uid = "--reuid=" + std::to_string(kOrdinaryUid);
  const std::string gid = "--regid=" + std::to_string(kOrdinaryUid);
  return RunSelf({"/usr/bin/setpriv", uid, gid, "--clear-groups"}, child_test, kOrdinaryUserDirVar, dir);
}

int RunTestWithOwnMounts(const std::string& child_test) {
  // Where the kernel allows no such namespaces, unshare fails as a failed test would: ask first.
  const char* unshare = "/usr/bin/unshare --user --map-root-user --mount";
  if (std::system((std::string(unshare) + " /bin/true >/dev/null 2>&1").c_str()) != 0) return -1;
  return RunSelf({"/usr/bin/unshare", "--user", "--map-root-user", "--mount"}, child_test, kOwnMountsVar, "1");
}

// Only the variable's presence counts, not its value.
bool InOwnMountNamespace() { return std::getenv(kOwnMountsVar) != nullptr; }

// Null in a normal run, which is how the child test can tell that it was not started by
// RunTestAsOrdinaryUser.
const char* OrdinaryUserDir() { return std::getenv(kOrdinaryUserDirVar); }

}  // namespace zq::test
