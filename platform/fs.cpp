#include "platform/fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/error.h"
#include "platform/names.h"

namespace zq {

void ChangeDir(const std::string& dir) {
  if (dir.empty()) throw IoError(ENOENT);
  if (::chdir(dir.c_str()) != 0) throw IoError(errno);
}

std::string CurrentDir() {
  std::string buf(PATH_MAX, '\0');
  while (::getcwd(buf.data(), buf.size()) == nullptr) {
    if (errno != ERANGE) throw IoError(errno);
    buf.resize(buf.size() * 2);
  }
  buf.resize(std::strlen(buf.c_str()));
  return buf;
}

namespace {
struct DirCloser {
  DIR* d;
  ~DirCloser() { if (d) ::closedir(d); }
};
}  // namespace

bool HasLineBreak(const std::string& name) { return name.find_first_of("\r\n") != std::string::npos; }

namespace {

// Names with a line break go to `broken` when it is given.
void Scan(const std::string& dir, std::vector<std::string>& files, std::vector<std::string>* subdirs,
          std::vector<std::string>* broken) {
  DirCloser dc{::opendir(dir.c_str())};
  if (!dc.d) throw IoError(errno);
  const int dfd = ::dirfd(dc.d);
  for (;;) {
    errno = 0;  // readdir reports an error only through errno; fstatat below sets it too
    dirent* e = ::readdir(dc.d);
    if (!e) break;
    if (e->d_name[0] == '.') continue;
    unsigned char type = e->d_type;
    if (type == DT_LNK || type == DT_UNKNOWN) {
      struct stat st;  // follows the link: a dangling one fails and is skipped
      type = ::fstatat(dfd, e->d_name, &st, 0) != 0 ? DT_UNKNOWN
             : S_ISREG(st.st_mode)                   ? DT_REG
             : S_ISDIR(st.st_mode)                   ? DT_DIR
                                                     : DT_UNKNOWN;
    }
    if (type == DT_REG)
      (broken && std::strpbrk(e->d_name, "\r\n") ? *broken : files).emplace_back(e->d_name);
    else if (type == DT_DIR && subdirs)
      subdirs->emplace_back(e->d_name);
  }
  if (errno != 0) throw IoError(errno);
}

}  // namespace

std::vector<std::string> ListFiles(const std::string& dir, std::vector<std::string>* line_breaks) {
  std::vector<std::string> names, broken;
  Scan(dir, names, nullptr, &broken);
  if (line_breaks) *line_breaks = std::move(broken);
  return names;
}

void ListDirectory(const std::string& dir, std::vector<std::string>& files, std::vector<std::string>& subdirs) {
  Scan(dir, files, &subdirs, nullptr);
}

void CheckListable(const std::string& dir) {
  DirCloser dc{::opendir(dir.c_str())};
  if (!dc.d) throw IoError(errno);
}

CurrentDirGuard::CurrentDirGuard() : fd_(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC)) {
  if (fd_ < 0) throw IoError(errno);
}

CurrentDirGuard::~CurrentDirGuard() {
  if (fd_ < 0) return;
  if (!keep_) (void)!::fchdir(fd_);
  ::close(fd_);
}

bool IsListableFile(const std::string& path) {
  const std::string bare = BareName(path);
  if (bare.empty() || bare[0] == '.' || HasLineBreak(bare)) return false;
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

bool DirectoryExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool RegularFileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool NonDirectoryExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string ExecutableDir() {
  std::string buf(PATH_MAX, '\0');
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
  if (n <= 0 || static_cast<size_t>(n) >= buf.size()) return "./";
  buf.resize(static_cast<size_t>(n));
  return DirPart(buf);
}

std::string AbsolutePath(const std::string& path) {
  if (!path.empty() && path[0] == kSeparator) return path;
  return JoinPath(CurrentDir(), path);
}

int ReadableFileError(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return EINVAL;
  if (::access(path.c_str(), R_OK) != 0) return errno;
  return 0;
}

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace zq
