#include "platform/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/descriptor.h"
#include "platform/fs.h"
#include "platform/names.h"

namespace zq {

namespace {

// Reads from `fd` into `buf` until the end; false on a read error or once
// more than `limit` bytes came. `buf` is a std::string or a FileBytes.
template <class Buffer>
bool ReadAll(int fd, size_t size_hint, uint64_t limit, Buffer& out, bool& too_large) {
  too_large = false;
  Buffer buf;
  // One byte more than expected, so that the read that finds the end needs
  // no bigger buffer (growing would copy the whole file again).
  buf.resize(size_hint + 1);
  size_t got = 0;
  for (;;) {
    if (got == buf.size()) {
      if (buf.size() > limit) {
        too_large = true;
        return false;
      }
      buf.resize(buf.size() + 65536);
    }
    const ssize_t n = ::read(fd, buf.data() + got, buf.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  if (got > limit) {
    too_large = true;
    return false;
  }
  buf.resize(got);
  out.swap(buf);
  return true;
}

}  // namespace

bool ReadToEnd(int fd, size_t size_hint, std::string& out) {
  bool too_large;
  return ReadAll(fd, size_hint, UINT64_MAX, out, too_large);
}

FileTooLargeError::FileTooLargeError(const std::string& name)
    : Error(Message(msg::kLargerThanReadLimit, name)) {}

void FileBytes::resize(size_t size) {
  if (size > capacity_) {
    // Left uncleared: the read fills it.
    std::unique_ptr<char[]> bigger(new char[size]);
    if (size_ > 0) std::memcpy(bigger.get(), data_.get(), size_);
    data_ = std::move(bigger);
    capacity_ = size;
  }
  size_ = size;
}

void FileBytes::swap(FileBytes& other) noexcept {
  data_.swap(other.data_);
  std::swap(size_, other.size_);
  std::swap(capacity_, other.capacity_);
}

namespace {

template <class Buffer>
bool TryReadWholeFileInto(const std::string& name, Buffer& out) {
  // Non-blocking, and regular files only: a pipe or a device at the path
  // would otherwise hang the program or read without end. The size is known
  // before a byte is read, so a huge file costs nothing to refuse.
  struct stat st;
  if (::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (static_cast<uint64_t>(st.st_size) > kMaxReadSize) throw FileTooLargeError(name);
  Fd fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if (static_cast<uint64_t>(st.st_size) > kMaxReadSize) throw FileTooLargeError(name);
  bool too_large;
  if (ReadAll(fd.get(), static_cast<size_t>(st.st_size), kMaxReadSize, out, too_large)) return true;
  if (too_large) throw FileTooLargeError(name);
  return false;
}

}  // namespace

bool TryReadWholeFile(const std::string& name, std::string& out) { return TryReadWholeFileInto(name, out); }

bool TryReadWholeFile(const std::string& name, FileBytes& out) { return TryReadWholeFileInto(name, out); }

std::string ReadWholeFile(const std::string& name) {
  std::string out;
  if (!TryReadWholeFile(name, out)) throw Error(Message(msg::kCannotOpenFile, name));
  return out;
}

namespace {

FileFacts FactsOf(const struct stat& st) {
  FileFacts f;
  f.size = static_cast<uint64_t>(st.st_size);
  f.mtime = st.st_mtime;
  f.mode = st.st_mode;
  f.mtime_nsec = static_cast<int32_t>(st.st_mtim.tv_nsec);
  return f;
}

// What a stat or fstat gave: the facts of a regular file, or why it is none.
bool RegularFacts(bool stat_ok, int code, const struct stat& st, FileFacts& facts, Message& reason) {
  if (!stat_ok) {
    reason = SystemErrorMessage(code);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    reason = Message(msg::kNotRegularFile);
    return false;
  }
  facts = FactsOf(st);
  return true;
}

}  // namespace

bool StatRegularFile(const std::string& path, FileFacts& facts, Message& reason) {
  struct stat st;
  const bool ok = ::stat(path.c_str(), &st) == 0;
  return RegularFacts(ok, errno, st, facts, reason);
}

bool StatRegularFileBeneath(int dirfd, const std::string& relative, FileFacts& facts, Message& reason) {
  const int fd = OpenBeneath(dirfd, relative, reason);
  if (fd < 0) return false;
  struct stat st;
  const bool ok = ::fstat(fd, &st) == 0;
  const int code = errno;
  ::close(fd);
  return RegularFacts(ok, code, st, facts, reason);
}

FilesBeneath::~FilesBeneath() {
  if (folder_fd_ >= 0) ::close(folder_fd_);
  if (top_fd_ >= 0) ::close(top_fd_);
}

bool FilesBeneath::FolderOf(const std::string& relative, int& folder, std::string& leaf) {
  const std::string_view path(relative);
  const size_t slash = path.rfind(kSeparator);
  // Anything out of the way (a name OpenBeneath refuses, a folder it cannot
  // open) is left to it, for its reason.
  if (!IsPlainRelative(path)) return false;
  if (top_fd_ < 0) top_fd_ = ::openat(dirfd_, ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  folder = top_fd_ >= 0 ? top_fd_ : dirfd_;
  if (slash != std::string_view::npos) {
    if (folder_fd_ < 0 || path.substr(0, slash) != folder_) {
      if (folder_fd_ >= 0) ::close(folder_fd_);
      folder_.assign(path.substr(0, slash));
      folder_fd_ = OpenFolderBeneath(dirfd_, folder_);
    }
    if (folder_fd_ < 0) return false;
    folder = folder_fd_;
  }
  leaf.assign(path.substr(slash == std::string_view::npos ? 0 : slash + 1));
  return true;
}

bool FilesBeneath::Facts(const std::string& relative, FileFacts& facts, Message& reason) {
  int folder;
  std::string name;
  struct stat st;
  if (!FolderOf(relative, folder, name) || ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
      S_ISLNK(st.st_mode))
    return StatRegularFileBeneath(dirfd_, relative, facts, reason);
  return RegularFacts(true, 0, st, facts, reason);
}

bool FilesBeneath::FactsKeepingLinks(const std::string& relative, FileFacts& facts, bool& is_link, KeptLink& link,
                                     Message& reason) {
  is_link = false;
  int folder;
  std::string name;
  struct stat st;
  if (!FolderOf(relative, folder, name) || ::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return StatRegularFileBeneath(dirfd_, relative, facts, reason);
  if (!S_ISLNK(st.st_mode)) return RegularFacts(true, 0, st, facts, reason);
  if (!KeepsLinkBeneath(dirfd_, relative, link, reason)) return false;
  is_link = true;
  facts = FactsOf(st);
  facts.size = link.target.size();  // what the link's own size says, whatever the file system
  return true;
}

bool InputFile::Open(const std::string& path) {
  Close();
  // Non-blocking, so that a pipe put at the name cannot hang the open.
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) {
    reason_ = SystemErrorMessage(errno);
    return false;
  }
  return TakeOpened();
}

bool InputFile::OpenBeneath(int dirfd, const std::string& relative) {
  Close();
  fd_ = zq::OpenBeneath(dirfd, relative, reason_);
  return fd_ >= 0 && TakeOpened();
}

bool InputFile::TakeOpened() {
  struct stat st;
  if (::fstat(fd_, &st) != 0) {
    reason_ = SystemErrorMessage(errno);
    Close();
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    reason_ = Message(msg::kNotRegularFile);
    Close();
    return false;
  }
  facts_.size = static_cast<uint64_t>(st.st_size);
  facts_.mtime = static_cast<int64_t>(st.st_mtime);
  facts_.mode = static_cast<unsigned>(st.st_mode);
  facts_.mtime_nsec = static_cast<int32_t>(st.st_mtim.tv_nsec);
#ifdef POSIX_FADV_SEQUENTIAL
  (void)::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
  return true;
}

int64_t InputFile::Read(void* buffer, size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, size);
    if (n >= 0) return n;
    if (errno == EINTR) continue;
    reason_ = SystemErrorMessage(errno);
    return -1;
  }
}

int64_t InputFile::ReadAt(void* buffer, size_t size, uint64_t offset) {
  size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd_, static_cast<char*>(buffer) + got, size - got, static_cast<off_t>(offset + got));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      reason_ = SystemErrorMessage(errno);
      return -1;
    }
    got += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(got);
}

void InputFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace zq
