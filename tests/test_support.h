#pragma once
// Shared helpers for tests: scratch directories, files, reading bytes back.
#include <string>
#include <vector>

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

// What an ordinary user may do cannot be tested as root, whom permission bits
// do not stop. As root, RunTestAsOrdinaryUser runs the test `child_test`
// ("Suite.Name") of this executable as uid and gid 65534 (setpriv, no
// supplementary groups), with OrdinaryUserDir() naming `dir` in it, and
// returns its exit status, or -1 when it cannot be run that way. A child test
// skips itself when OrdinaryUserDir() is null.
inline constexpr unsigned kOrdinaryUid = 65534;
int RunTestAsOrdinaryUser(const std::string& child_test, const std::string& dir);
const char* OrdinaryUserDir();
// The lines of a CR LF file; fails the test when a line end is not CR LF.
std::vector<std::string> CrLfLines(const std::string& bytes);

}  // namespace zq::test
