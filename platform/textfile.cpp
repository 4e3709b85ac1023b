#include "platform/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "platform/fs.h"
#include "platform/interrupt.h"
#include "platform/names.h"
#include "platform/stream_file.h"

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

// `reason` is the system's text for the step that failed.
[[noreturn]] void CannotCreate(const std::string& name, const std::string& reason) {
  throw FileWriteError(FileWriteError::kCreate, "Cannot create file " + name, FullPathForMessage(name), reason);
}
[[noreturn]] void CannotCreate(const std::string& name, int code) { CannotCreate(name, SystemErrorText(code)); }

// The file's path is added by ReplaceFile, which knows it.
[[noreturn]] void StreamWriteError(int code) {
  throw FileWriteError(FileWriteError::kWrite, "Stream write error", {}, SystemErrorText(code));
}

// Why an existing file at the name may not be replaced, or "" when it may.
std::string RefusalOf(const std::string& target, const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return SystemErrorText(EISDIR);
  if (!S_ISREG(st.st_mode)) return "Not a regular file";
  // A read-only file stays read-only, for root too, as on the original platform.
  if ((st.st_mode & 0222) == 0) return SystemErrorText(EACCES);
  if (::access(target.c_str(), W_OK) != 0) return SystemErrorText(errno);
  return {};
}

bool HasControlChar(std::string_view s) {
  for (unsigned char c : s)
    if (IsControlChar(c)) return true;
  return false;
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // close() reports late write errors (NFS, quotas); false when it failed.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

using Producer = std::function<void(ChunkedOutput&)>;

}  // namespace

class ChunkedOutputAccess {
 public:
  // Writes what `produce` makes from the start of `fd`; the size written.
  static int64_t Write(int fd, const Producer& produce) {
    ChunkedOutput out(fd);
    produce(out);
    out.Flush();
    return out.at_;
  }
};

namespace {
// The buffer last given back on this thread, kept for the next taker: a
// fresh one would be faulted in page by page on every save, and the heap
// hands memory of this size back to the system as soon as it is freed.
thread_local std::unique_ptr<char[]> spare_chunk;
}  // namespace

std::unique_ptr<char[]> TakeChunkBuffer() {
  return spare_chunk ? std::move(spare_chunk) : std::unique_ptr<char[]>(new char[ChunkedOutput::kChunk]);
}

void GiveBackChunkBuffer(std::unique_ptr<char[]> buffer) {
  if (!spare_chunk) spare_chunk = std::move(buffer);
}

ChunkedOutput::ChunkedOutput(int fd) : fd_(fd), buffer_(TakeChunkBuffer()) {}

ChunkedOutput::~ChunkedOutput() { GiveBackChunkBuffer(std::move(buffer_)); }

void ChunkedOutput::Flush() {
  // A signal stops a big file between two pieces; the old file stays.
  if (InterruptRequested()) throw Interrupted();
  if (used_ == 0) return;
  if (!WriteAllAt(fd_, buffer_.get(), used_, at_)) StreamWriteError(errno);
  at_ += static_cast<int64_t>(used_);
  used_ = 0;
  StartWriteback();
}

void ChunkedOutput::StartWriteback() {
  // The disk starts on what is written while the rest is still being made,
  // so the final fsync waits only for the last part. Only a hint: a failure
  // shows up at fsync. Smaller steps at first, so that a file of a few MiB
  // gets a head start too; bigger ones after, as each step costs a call.
  const int64_t step = at_ < kWritebackStep ? kWritebackStep / 4 : kWritebackStep;
  if (at_ - started_ >= step) {
    (void)::sync_file_range(fd_, started_, at_ - started_, SYNC_FILE_RANGE_WRITE);
    started_ = at_;
  }
}

void ChunkedOutput::AppendLarge(std::string_view bytes) {
  Flush();
  if (bytes.size() < kChunk) {
    std::memcpy(buffer_.get(), bytes.data(), bytes.size());
    used_ = bytes.size();
    return;
  }
  // A piece bigger than the buffer goes out as it is.
  if (!WriteAllAt(fd_, bytes.data(), bytes.size(), at_)) StreamWriteError(errno);
  at_ += static_cast<int64_t>(bytes.size());
  StartWriteback();
}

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

// The direct write: the file keeps its inode, so its owner, group, mode and
// other hard links stay as they are. Not whole-or-nothing by itself: the old
// bytes are kept to be written back when any step fails.
void WriteInPlace(const std::string& target, const std::string& name, const Producer& produce) {
  Fd fd(::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  struct stat st;
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) CannotCreate(name, errno);
  if (!S_ISREG(st.st_mode)) CannotCreate(name, "Not a regular file");
  std::string old;
  bool too_large;
  if (!ReadAll(fd.get(), static_cast<size_t>(st.st_size), UINT64_MAX, old, too_large)) CannotCreate(name, errno);
  auto put_back = [&] {
    if (fd.get() < 0) return;
    (void)WriteAllAt(fd.get(), old.data(), old.size(), 0);
    (void)!::ftruncate(fd.get(), static_cast<off_t>(old.size()));
    (void)::fsync(fd.get());
  };
  int64_t size;
  try {
    size = ChunkedOutputAccess::Write(fd.get(), produce);
  } catch (...) {
    put_back();
    throw;
  }
  if (::ftruncate(fd.get(), static_cast<off_t>(size)) == 0 && ::fsync(fd.get()) == 0 && fd.Close()) return;
  const int code = errno;
  put_back();
  StreamWriteError(code);
}

void WriteReplacement(const std::string& name, const Producer& produce, Links links, unsigned new_mode);

}  // namespace

FileTooLargeError::FileTooLargeError(const std::string& name)
    : Error("File " + name + " is larger than 1 GiB and was not read") {}

void ReplaceFile(const std::string& name, std::string_view bytes, Links links, unsigned new_mode) {
  ReplaceFile(name, std::vector<std::string_view>{bytes}, links, new_mode);
}

void ReplaceFile(const std::string& name, const std::vector<std::string_view>& pieces, Links links,
                 unsigned new_mode) {
  ReplaceFile(
      name,
      [&pieces](ChunkedOutput& out) {
        for (const std::string_view bytes : pieces) out.Append(bytes);
      },
      links, new_mode);
}

std::string FileWriteError::Detailed() const {
  if (path_.empty()) return what();
  return std::string(kind_ == kCreate ? "Cannot create file " : "Cannot write file ") + path_ + ": " + reason_;
}

std::string FullPathForMessage(const std::string& name) {
  try {
    return AbsolutePath(name);
  } catch (const Error&) {
    return name;
  }
}

void ReplaceFile(const std::string& name, const Producer& produce, Links links, unsigned new_mode) {
  try {
    WriteReplacement(name, produce, links, new_mode);
  } catch (const FileWriteError& e) {
    if (!e.path().empty()) throw;
    throw FileWriteError(e.kind(), e.what(), FullPathForMessage(name), e.reason());
  }
}

namespace {

void WriteReplacement(const std::string& name, const Producer& produce, Links links, unsigned new_mode) {
  if (name.empty()) CannotCreate(name, ENOENT);
  if (HasControlChar(name)) CannotCreate(name, EINVAL);
  const std::string target = links == Links::kFollow ? ResolveTarget(name) : name;
  if (BareName(target).empty()) CannotCreate(name, EISDIR);

  struct stat old;
  bool exists = ::lstat(target.c_str(), &old) == 0;
  if (exists && S_ISLNK(old.st_mode)) {
    // Following, a link still there is a loop that leads nowhere; replacing
    // it would turn the link into a file.
    if (links == Links::kFollow) CannotCreate(name, ELOOP);
    exists = false;  // the link goes; what it points to is never looked at
  }
  if (exists && links == Links::kReplace && S_ISREG(old.st_mode) && old.st_nlink > 1) {
    // A hard link at a fixed name is another file's second name, which a
    // tree from anyone may hold: it goes like a symbolic link, and the
    // other file is neither written nor looked at.
    exists = false;
  }
  mode_t mode;
  if (exists) {
    const std::string refusal = RefusalOf(target, old);
    if (!refusal.empty()) CannotCreate(name, refusal);
    mode = old.st_mode & 07777;
    // A rename would split the file from its other names.
    if (old.st_nlink > 1) return WriteInPlace(target, name, produce);
  } else {
    mode = new_mode & ~ProcessUmask() & 07777;
  }

  std::string tmp;
  Fd fd(CreateTemporaryBeside(target, tmp));
  if (fd.get() < 0) {
    const int code = errno;
    // A directory the user may not write: the file itself may still be writable.
    if (exists) return WriteInPlace(target, name, produce);
    CannotCreate(name, code);
  }
  // The lock goes with the last descriptor: a second one keeps it past the
  // close below, whose failure (NFS, quotas) must still be seen, until the
  // rename. The remover is declared after both, so that the name goes while
  // the lock is still held: another run never takes a live file for a leftover.
  Fd lock(::dup(fd.get()));
  struct TmpRemover {
    const std::string& path;
    bool armed = true;
    ~TmpRemover() {
      if (armed) ::unlink(path.c_str());
    }
  } remover{tmp};
  if (::fchmod(fd.get(), mode) != 0) CannotCreate(name, errno);
  if (exists) {
    struct stat made;
    if (::fstat(fd.get(), &made) != 0) CannotCreate(name, errno);
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
        ::fchown(fd.get(), old.st_uid, old.st_gid) != 0) {
      // Another user's file (as in a sticky directory) would become ours.
      ::unlink(tmp.c_str());
      remover.armed = false;
      fd.Close();
      return WriteInPlace(target, name, produce);
    }
    // fchown may clear the set-id bits.
    if ((mode & 06000) != 0) (void)::fchmod(fd.get(), mode);
  }

  (void)ChunkedOutputAccess::Write(fd.get(), produce);
  if (::fsync(fd.get()) != 0 || !fd.Close()) StreamWriteError(errno);
  if (InterruptRequested()) throw Interrupted();
  if (::rename(tmp.c_str(), target.c_str()) != 0) CannotCreate(name, errno);
  remover.armed = false;
}

}  // namespace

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
  if (!TryReadWholeFile(name, out)) throw Error("Cannot open file " + name);
  return out;
}

}  // namespace zq
