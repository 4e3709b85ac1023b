#include "platform/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/names.h"

namespace zq {

namespace {

// Follows symbolic links so that the link itself survives the replacement.
std::string ResolveTarget(const std::string& name) {
  std::string path = name;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(PATH_MAX, '\0');
    ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n <= 0) return path;
    target.resize(static_cast<size_t>(n));
    path = (!target.empty() && target[0] == kSeparator) ? target : DirPart(path) + target;
  }
  return path;
}

[[noreturn]] void CannotCreate(const std::string& name) {
  throw FileWriteError(FileWriteError::kCreate, "Cannot create file " + name);
}

bool HasControlChar(std::string_view s) {
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

}  // namespace

void ReplaceFile(const std::string& name, std::string_view bytes) {
  ReplaceFile(name, std::vector<std::string_view>{bytes});
}

void ReplaceFile(const std::string& name, const std::vector<std::string_view>& pieces) {
  if (name.empty() || HasControlChar(name)) CannotCreate(name);
  const std::string target = ResolveTarget(name);
  if (BareName(target).empty()) CannotCreate(name);
  struct stat link;
  // A loop of links leads nowhere; replacing it would turn the link into a file.
  if (::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) CannotCreate(name);

  struct stat old;
  const bool exists = ::stat(target.c_str(), &old) == 0;
  mode_t mode;
  if (exists) {
    // A read-only file stays read-only, for root too, as on the original platform.
    if (!S_ISREG(old.st_mode) || (old.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)
      CannotCreate(name);
    mode = old.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }

  // A name near the length limit would leave no room for the temporary's decoration.
  const std::string bare = BareName(target);
  std::string tmp = DirPart(target) + (bare.size() + 8 <= NAME_MAX ? "." + bare + ".XXXXXX" : ".zq.XXXXXX");
  int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) CannotCreate(name);
  auto fail = [&](FileWriteError::Kind kind) {
    ::close(fd);
    ::unlink(tmp.c_str());
    if (kind == FileWriteError::kCreate) CannotCreate(name);
    throw FileWriteError(FileWriteError::kWrite, "Stream write error");
  };
  if (::fchmod(fd, mode) != 0) fail(FileWriteError::kCreate);
  if (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()))
    (void)!::fchown(fd, old.st_uid, old.st_gid);

  for (const std::string_view bytes : pieces) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
      ssize_t n = ::write(fd, p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) fail(FileWriteError::kWrite);
      p += n;
      left -= static_cast<size_t>(n);
    }
  }
  if (::fsync(fd) != 0) fail(FileWriteError::kWrite);
  if (::close(fd) != 0) {
    ::unlink(tmp.c_str());
    throw FileWriteError(FileWriteError::kWrite, "Stream write error");
  }
  if (::rename(tmp.c_str(), target.c_str()) != 0) {
    ::unlink(tmp.c_str());
    CannotCreate(name);
  }
}

std::string JoinLinesCrLf(const std::vector<std::string>& lines) {
  size_t total = 0;
  for (const auto& l : lines) total += l.size() + 2;
  std::string out;
  out.reserve(total);
  for (const auto& l : lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

bool TryReadWholeFile(const std::string& name, std::string& out) {
  // Non-blocking, and regular files only: a pipe or a device at the path
  // would otherwise hang the program or read without end.
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  out.clear();
  out.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  for (;;) {
    if (got == out.size()) out.resize(out.size() + 65536);
    ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  out.resize(got);
  ::close(fd);
  return true;
}

std::string ReadWholeFile(const std::string& name) {
  std::string out;
  if (!TryReadWholeFile(name, out)) throw Error("Cannot open file " + name);
  return out;
}

}  // namespace zq
