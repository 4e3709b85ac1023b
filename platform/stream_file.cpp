/*
 * Reads regular files as streams and builds replacements for files under a temporary name until a
 * rename puts them in place. Input goes through a descriptor that is accepted only after fstat
 * shows a regular file, so the facts kept describe the very file being read. Output runs Create,
 * then Write and Seek, then Finish and Commit; bytes gather in one buffer that WriteAllAt puts at
 * explicit offsets, so the descriptor's own position plays no part. An flock held from creation to
 * the rename tells a live temporary file from one left by a killed run. Failures come back as
 * false or -1 with a reason text or errno.
 */
#include "platform/stream_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/fs.h"
#include "platform/names.h"

namespace zq {

std::string SystemErrorText(int code) {
  char buf[256];
  // The GNU strerror_r, which returns the text rather than filling buf always.
  const char* text = ::strerror_r(code, buf, sizeof buf);
  return text ? text : "Unknown error " + std::to_string(code);
}

unsigned ProcessUmask() {
  // Linux shows the mask in /proc; only older kernels need the set-and-restore.
  if (FILE* f = std::fopen("/proc/self/status", "re")) {
    char line[256];
    unsigned mask = 0;
    bool found = false;
    while (std::fgets(line, sizeof line, f))
      if (std::sscanf(line, "Umask: %o", &mask) == 1) {
        found = true;
        break;
      }
    std::fclose(f);
    if (found) return mask;
  }
  // The lock keeps two callers here from interleaving: otherwise the second could read the 0 set
  // by the first and then restore that 0 for the whole process.
  static std::mutex m;
  std::lock_guard<std::mutex> lock(m);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

bool WriteAllAt(int fd, const void* data, size_t size, uint64_t at) {
  const char* p = static_cast<const char*>(data);
  // pwrite may take fewer bytes than asked, so pointer, offset and remainder move together: if
  // 4096 of 10000 bytes are taken at offset 0, the next call asks for 5904 at 4096.
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, p, size, static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // Taking nothing sets no errno and would repeat without end, so it is turned into an error
    // here.
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    p += n;
    at += static_cast<uint64_t>(n);
    size -= static_cast<size_t>(n);
  }
  return true;
}

std::string TemporaryTemplateBeside(const std::string& target) {
  const std::string bare = BareName(target);
  // The 8 is what gets added to the name: one leading dot and the seven characters of ".XXXXXX".
  // With a NAME_MAX of 255, a bare name of up to 247 bytes still fits.
  return DirPart(target) + (bare.size() + 8 <= NAME_MAX ? "." + bare + ".XXXXXX" : ".zq.XXXXXX");
}

std::string FixedTemporaryBeside(const std::string& target) {
  const std::string bare = BareName(target);
  return bare.size() + 8 <= NAME_MAX ? DirPart(target) + "." + bare + ".zq-new" : std::string();
}

namespace {

// Does not wait: a lock held through another open of the file makes this fail at once.
bool Lock(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

// The name still leads to the open file: nobody removed it meanwhile.
bool StillNamed(int fd, const std::string& path) {
  struct stat open_file, named;
  return ::fstat(fd, &open_file) == 0 && open_file.st_nlink > 0 && ::lstat(path.c_str(), &named) == 0 &&
         open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

// Removes the file at `path` when no process holds its lock. The name goes
// while this process holds the lock: a writer that made a new file under the
// name meanwhile is never hit, since its file is another one.
void RemoveLeftover(const std::string& path) {
  // Only a regular file is opened: opening a device can act on it.
  struct stat named;
  if (::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) return;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  // The name may have come to lead to another file between lstat and open, so the type is checked
  // again on the descriptor. The name is compared after the lock is taken, because the former
  // holder may have renamed or removed the file just before letting go.
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && Lock(fd) && StillNamed(fd, path)) ::unlink(path.c_str());
  ::close(fd);
}

}  // namespace

int CreateTemporaryBeside(const std::string& target, std::string& path) {
  const std::string fixed = FixedTemporaryBeside(target);
  // The first pass may find a leftover and remove it, and the second then takes the name. If the
  // name is still occupied, a live writer probably holds it, and the random name below is used.
  for (int attempt = 0; !fixed.empty() && attempt < 2; ++attempt) {
    // O_EXCL makes sure the file is new, so bytes of an earlier run cannot end up in it; mode 0600
    // keeps it private until the caller sets the final mode.
    const int fd = ::open(fixed.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      // Another run may have taken the new file for a leftover before it was locked.
      if (Lock(fd) && StillNamed(fd, fixed)) {
        path = fixed;
        return fd;
      }
      ::close(fd);
      break;
    }
    if (errno != EEXIST) break;
    RemoveLeftover(fixed);
  }
  std::string tmp = TemporaryTemplateBeside(target);
  const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  path = tmp;
  return fd;
}

namespace {

FileFacts FactsOf(const struct stat& st) {
  FileFacts f;
  f.size = static_cast<uint64_t>(st.st_size);
  f.mtime = st.st_mtime;
  f.mode = st.st_mode;
  return f;
}

const char* const kNotRegular = "Not a regular file";

}  // namespace

bool StatRegularFileBeneath(int dirfd, const std::string& relative, FileFacts& facts, std::string& reason) {
  const int fd = OpenBeneath(dirfd, relative, reason);
  if (fd < 0) return false;
  struct stat st;
  const bool ok = ::fstat(fd, &st) == 0;
  // Saved before close, which may overwrite errno.
  const int code = errno;
  ::close(fd);
  if (!ok) {
    reason = SystemErrorText(code);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    reason = kNotRegular;
    return false;
  }
  facts = FactsOf(st);
  return true;
}

bool StatRegularFile(const std::string& path, FileFacts& facts, std::string& reason) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    reason = SystemErrorText(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    reason = kNotRegular;
    return false;
  }
  facts = FactsOf(st);
  return true;
}

bool InputFile::Open(const std::string& path) {
  Close();
  // Non-blocking, so that a pipe put at the name cannot hang the open.
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) {
    reason_ = SystemErrorText(errno);
    return false;
  }
  return TakeOpened();
}

bool InputFile::OpenBeneath(int dirfd, const std::string& relative) {
  Close();
  fd_ = zq::OpenBeneath(dirfd, relative, reason_);
  return fd_ >= 0 && TakeOpened();
}

// On failure the descriptor is closed, so an object whose open failed holds no file.
bool InputFile::TakeOpened() {
  struct stat st;
  if (::fstat(fd_, &st) != 0) {
    reason_ = SystemErrorText(errno);
    Close();
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    reason_ = kNotRegular;
    Close();
    return false;
  }
  facts_.size = static_cast<uint64_t>(st.st_size);
  facts_.mtime = static_cast<int64_t>(st.st_mtime);
  facts_.mode = static_cast<unsigned>(st.st_mode);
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
    reason_ = SystemErrorText(errno);
    return -1;
  }
}

// Loops over short reads, so a result below `size` means the end was reached. pread leaves the
// position used by Read where it was.
int64_t InputFile::ReadAt(void* buffer, size_t size, uint64_t offset) {
  size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd_, static_cast<char*>(buffer) + got, size - got, static_cast<off_t>(offset + got));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      reason_ = SystemErrorText(errno);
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

namespace {
constexpr size_t kWriteBuffer = size_t{1} << 18;
}

// Returns false so that callers can record the reason and leave in one statement.
bool ReplacementFile::Fail(int code) {
  reason_ = SystemErrorText(code);
  return false;
}

bool ReplacementFile::Create(const std::string& target, unsigned new_mode) {
  Discard();
  target_ = target;
  mode_t mode;
  struct stat old;
  bool owner_differs = false;
  // A target that cannot be examined counts as new. So does a link or a file with several hard
  // links: its mode and owner are not carried over, and the other names keep the old contents.
  if (::lstat(target.c_str(), &old) != 0 || S_ISLNK(old.st_mode) || (S_ISREG(old.st_mode) && old.st_nlink > 1)) {
    // fchmod below ignores the umask, so it is taken off here: 0666 with a umask of 022 gives
    // 0644.
    mode = new_mode & ~ProcessUmask() & 07777;
  } else {
    if (S_ISDIR(old.st_mode)) return Fail(EISDIR);
    // A read-only file stays read-only, for root too.
    if (!S_ISREG(old.st_mode) || (old.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)
      return Fail(EACCES);
    mode = old.st_mode & 07777;
    owner_differs = old.st_uid != ::geteuid() || old.st_gid != ::getegid();
  }
  if (BareName(target).empty()) return Fail(EISDIR);
  std::string tmp;
  fd_ = CreateTemporaryBeside(target, tmp);
  if (fd_ < 0) return Fail(errno);
  temp_ = tmp;
  if (::fchmod(fd_, mode) != 0) {
    const int e = errno;
    Discard();
    return Fail(e);
  }
  // `old` is read only when the flag is set, which needs a successful lstat. A refused change is
  // ignored, and the file then stays with the writer.
  if (owner_differs) (void)!::fchown(fd_, old.st_uid, old.st_gid);
  buffer_.reserve(kWriteBuffer);
  position_ = flushed_at_ = size_ = 0;
  finished_ = false;
  return true;
}

// On failure flushed_at_ and the buffer stay unchanged, so they still describe the bytes that were
// to be written.
bool ReplacementFile::Flush() {
  if (!WriteAllAt(fd_, buffer_.data(), buffer_.size(), flushed_at_)) return Fail(errno);
  flushed_at_ += buffer_.size();
  buffer_.clear();
  return true;
}

bool ReplacementFile::Write(const void* data, size_t size) {
  if (fd_ < 0 || finished_) return Fail(EBADF);
  // The buffer holds the bytes from flushed_at_ on; a write that does not
  // touch or extend it, or that would overflow it, starts a new one.
  if (position_ < flushed_at_ || position_ > flushed_at_ + buffer_.size() ||
      position_ - flushed_at_ + size > kWriteBuffer) {
    // Flush leaves flushed_at_ just past the old bytes; the new start is wherever Seek or the last
    // write put the position.
    if (!Flush()) return false;
    flushed_at_ = position_;
  }
  // A block this large would fill the buffer by itself, so it is written out at once. By now the
  // position equals flushed_at_, so replacing the buffer's contents loses nothing outside the
  // range being written.
  if (size >= kWriteBuffer) {
    buffer_.assign(static_cast<const char*>(data), size);
    if (!Flush()) return false;
  } else {
    const size_t at = static_cast<size_t>(position_ - flushed_at_);
    // Grows only when the write passes the buffered end. With 100 bytes buffered from offset 0, a
    // Seek to 4 and a write of 4 bytes change bytes 4 to 7 and leave all 100 in place.
    if (at + size > buffer_.size()) buffer_.resize(at + size);
    std::memcpy(buffer_.data() + at, data, size);
  }
  position_ += size;
  if (position_ > size_) size_ = position_;
  return true;
}

// Touches no file data and does not change Size(). A later write beyond the end leaves a gap that
// reads as zeros.
bool ReplacementFile::Seek(uint64_t offset) {
  if (fd_ < 0 || finished_) return Fail(EBADF);
  // Rewriting a header just written stays in the buffer.
  position_ = offset;
  return true;
}

bool ReplacementFile::Finish() {
  if (finished_) return true;
  if (fd_ < 0) return Fail(EBADF);
  if (!Flush()) return false;
  // The data must reach the disk before the rename, or a crash could leave the target's name on an
  // incomplete file.
  if (::fsync(fd_) != 0) return Fail(errno);
  const int fd = fd_;
  // Cleared before close, so that Discard cannot close the same number again if close reports an
  // error.
  fd_ = -1;
  // An flock belongs to the open file, which the duplicate shares, so the lock outlives the close
  // below. That close can then report a late write error while the temporary name is still
  // protected.
  lock_fd_ = ::dup(fd);
  if (::close(fd) != 0) return Fail(errno);
  finished_ = true;
  return true;
}

bool ReplacementFile::Commit() {
  if (!Finish()) return false;
  if (::rename(temp_.c_str(), target_.c_str()) != 0) return Fail(errno);
  // The temporary name is no longer this object's: if it were kept, Discard could remove a file
  // that another run has since made under it.
  temp_.clear();
  finished_ = false;
  // Released only after the rename; earlier, another run could take the finished file for a
  // leftover and remove it.
  if (lock_fd_ >= 0) ::close(lock_fd_);
  lock_fd_ = -1;
  return true;
}

void ReplacementFile::Discard() {
  // The name goes before the lock does (see CreateTemporaryBeside).
  if (!temp_.empty()) ::unlink(temp_.c_str());
  if (fd_ >= 0) ::close(fd_);
  if (lock_fd_ >= 0) ::close(lock_fd_);
  fd_ = lock_fd_ = -1;
  temp_.clear();
  buffer_.clear();
  finished_ = false;
}

}  // namespace zq
