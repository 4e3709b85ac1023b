#pragma once
// Shared helpers for tests: scratch directories, files, reading bytes back.
#include <sys/resource.h>
#include <sys/types.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/project.h"
#include "files/settings_file.h"
#include "output/packer.h"
#include "platform/byte_sink.h"
#include "platform/clock.h"

namespace zq::test {

// A fresh directory under the system's temporary directory, removed (with
// everything in it) when the object goes; the process's current directory
// is put back as it was at construction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  // path()/name
  std::string operator/(const std::string& name) const;
  // Creates (or replaces) a file with these bytes; makes parent directories.
  std::string Write(const std::string& name, const std::string& bytes = "") const;
  std::string Mkdir(const std::string& name) const;

 private:
  std::string path_;
  std::string saved_cwd_;
};

std::string ReadFile(const std::string& path);
// The names a directory holds (no "." or ".."), sorted by their bytes.
std::vector<std::string> DirectoryEntries(const std::string& dir);
// The same names sorted by their bytes, as DirectoryEntries gives them.
std::vector<std::string> Sorted(std::vector<std::string> names);

// Sets an environment variable (PATH, HOME) while it lives; the old value,
// or its absence, comes back after.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  bool had_;
  std::string old_;
};

// Lowers the file size limit with SIGXFSZ ignored, so that write() fails
// with EFBIG instead of killing the process; root is bound by it as well.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*old_handler_)(int);
};

// The lines of a text file, and those lines each ended by CR LF.
using Lines = std::vector<std::string>;
inline std::string CrLf(const Lines& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

// The date and time that the outputs' expected texts were written with.
inline const FixedClock kClock("07.03.2024", "14:05:09");

// A main window that stays at top 10, left 20, whatever it is told.
class FixedWindow : public WindowPosition {
 public:
  int Top() const override { return 10; }
  int Left() const override { return 20; }
  void SetTop(int) override {}
  void SetLeft(int) override {}
};

// `size` bytes that no compressor shrinks, the same for the same `seed`.
std::string Noise(size_t size, uint32_t seed);

// A ByteSink into `bytes` that fails every write that would make it hold
// more than `fail_above` bytes.
class StringSink : public ByteSink {
 public:
  explicit StringSink(uint64_t fail_above = UINT64_MAX) : fail_above_(fail_above) {}
  bool Write(const void* data, size_t size) override {
    if (bytes.size() + size > fail_above_) return false;
    bytes.append(static_cast<const char*>(data), size);
    return true;
  }
  bool Seek(uint64_t offset) override { return offset == bytes.size(); }
  uint64_t Tell() const override { return bytes.size(); }
  std::string bytes;

 private:
  uint64_t fail_above_;
};

// What zlib inflates `stream` to (raw deflate with window bits -15, a gzip
// member with 16 + 15): its bytes when it is one whole, valid stream, its sum
// and size right, that ends exactly at its last byte; nullopt otherwise.
std::optional<std::string> Inflated(const std::string& stream, int window_bits = -15);

// Every failure of a packing in English, one line each; "" when none failed.
std::string PackErrors(const PackResult& result);
// What --verify finds for the project's job, a line each; "" when nothing
// (and then, and only then, the result is clean).
std::string VerifyFindings(const Project& project);
// A file made `by` bytes longer (shorter when negative).
void ResizeBy(const std::string& path, int64_t by);
// One bit of the byte `from_end` bytes before the end of the file flipped.
void FlipFromEnd(const std::string& path, uint64_t from_end);

// The standard output of a shell command line; `status` gets what pclose returned.
std::string ShellOutput(const std::string& command, int* status = nullptr);
// Waits up to `seconds` for the child process `pid` to end: its exit status,
// 128 + the signal that ended it, or -1 when it is still running.
int WaitExit(pid_t pid, int seconds);

// A project with these values; `lists` are "P", "H", "D", "S".
void Fill(Project& p, const std::string& app, const std::string& zip, const std::string& dest,
          const std::array<std::vector<std::string>, kCategoryCount>& lists = {});

// A scratch tree with the kinds of entry a listing must tell apart: src/ holds
// files in both cases, a read-only one, a hidden one, a directory named like a
// file, a link and a dangling link; empty/ holds only a subdirectory and a dot
// file; elsewhere/ is empty. Returns the path of src/.
std::string MakeListingTree(const TempDir& tmp);
// What a listing of that src/ shows, in the listing's order.
std::vector<std::string> ListingTreeFiles();

// A source tree with a link every way a name can meet one: src/ holds plain
// files, a folder linked inside it and one outside, a dangling folder link,
// links to files inside (relative, absolute, through a linked folder), links
// leading outside and a dangling one; outside/, beside it, holds what no
// writer may reach. Returns the path of src/.
std::string MakeLinkedTree(const TempDir& tmp);
// The names of that tree a project may hold, each with what it meets,
// whether a writer that hands it to a ZIP program takes it, and whether a
// writer that keeps links takes it (a link as the link: KeepsLinkBeneath).
struct LinkedName {
  const char* name;
  const char* what;
  bool taken;
  bool kept;
};
const std::vector<LinkedName>& LinkedTreeNames();

// What an ordinary user may do cannot be tested as root, whom permission bits
// do not stop. As root, RunTestAsOrdinaryUser runs the test `child_test`
// ("Suite.Name") of this executable as uid and gid 65534 (setpriv, no
// supplementary groups), with OrdinaryUserDir() naming `dir` in it, and
// returns its exit status, or -1 when it cannot be run that way. A child test
// skips itself when OrdinaryUserDir() is null.
inline constexpr unsigned kOrdinaryUid = 65534;
int RunTestAsOrdinaryUser(const std::string& child_test, const std::string& dir);
const char* OrdinaryUserDir();
// A mount needs root. As an ordinary user, RunTestWithOwnMounts runs the
// test `child_test` of this executable in a user and mount namespace of its
// own (unshare), where it may mount, and returns its exit status, or -1 when
// the system allows no such namespace. InOwnMountNamespace() is true in it.
int RunTestWithOwnMounts(const std::string& child_test);
bool InOwnMountNamespace();
// The lines of a CR LF file; fails the test when a line end is not CR LF.
std::vector<std::string> CrLfLines(const std::string& bytes);

}  // namespace zq::test
