#include "platform/replace_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <utility>

#include "platform/descriptor.h"
#include "platform/fs.h"
#include "platform/interrupt.h"
#include "platform/names.h"
#include "platform/read_file.h"

namespace zq {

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
  static std::mutex m;
  std::lock_guard<std::mutex> lock(m);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

bool WriteAllAt(int fd, const void* data, size_t size, uint64_t at) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, p, size, static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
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
  return DirPart(target) + (bare.size() + 8 <= NAME_MAX ? "." + bare + ".XXXXXX" : ".zq.XXXXXX");
}

std::string FixedTemporaryBeside(const std::string& target) {
  const std::string bare = BareName(target);
  return bare.size() + 8 <= NAME_MAX ? DirPart(target) + "." + bare + ".zq-new" : std::string();
}

namespace {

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
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && Lock(fd) && StillNamed(fd, path)) ::unlink(path.c_str());
  ::close(fd);
}

}  // namespace

int CreateTemporaryBeside(const std::string& target, std::string& path) {
  const std::string fixed = FixedTemporaryBeside(target);
  for (int attempt = 0; !fixed.empty() && attempt < 2; ++attempt) {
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

// `reason` is why the step failed.
[[noreturn]] void CannotCreate(const std::string& name, Message reason) {
  throw FileWriteError(FileWriteError::kCreate, Message(msg::kCannotCreateFile, name), FullPathForMessage(name),
                       std::move(reason));
}
[[noreturn]] void CannotCreate(const std::string& name, int code) { CannotCreate(name, SystemErrorMessage(code)); }

// The file's path is added by ReplaceFile, which knows it.
[[noreturn]] void StreamWriteError(int code) {
  throw FileWriteError(FileWriteError::kWrite, Message(msg::kStreamWriteError), {}, SystemErrorMessage(code));
}

// Why an existing file at the name may not be replaced; empty when it may.
Message RefusalOf(const std::string& target, const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return SystemErrorMessage(EISDIR);
  if (!S_ISREG(st.st_mode)) return Message(msg::kNotRegularFile);
  // A read-only file stays read-only, for root too, as on the original platform.
  if ((st.st_mode & 0222) == 0) return SystemErrorMessage(EACCES);
  if (::access(target.c_str(), W_OK) != 0) return SystemErrorMessage(errno);
  return {};
}

bool HasControlChar(std::string_view s) {
  for (unsigned char c : s)
    if (IsControlChar(c)) return true;
  return false;
}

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

// What stands at the name to be replaced, and how its replacement is made:
// the one policy for links, hard links, refusals and modes of every writer.
struct Place {
  std::string target;   // the path that the new file takes
  bool exists = false;  // an old file is replaced (a link that goes is none)
  struct stat old {};   // the old file's, when it exists
  mode_t mode = 0;      // the new file's permission bits
  // A rename would split the file from its other names: it is written in place.
  bool in_place = false;
  Message refusal;  // why the name may not be replaced; empty when it may
};

Place Examine(const std::string& name, Links links, unsigned new_mode) {
  Place place;
  place.target = links == Links::kFollow ? ResolveTarget(name) : name;
  if (BareName(place.target).empty()) {
    place.refusal = SystemErrorMessage(EISDIR);
    return place;
  }
  place.exists = ::lstat(place.target.c_str(), &place.old) == 0;
  if (place.exists && S_ISLNK(place.old.st_mode)) {
    // Following, a link still there is a loop that leads nowhere; replacing
    // it would turn the link into a file.
    if (links == Links::kFollow) {
      place.refusal = SystemErrorMessage(ELOOP);
      return place;
    }
    place.exists = false;  // the link goes; what it points to is never looked at
  }
  if (place.exists && links == Links::kReplace && S_ISREG(place.old.st_mode) && place.old.st_nlink > 1) {
    // A hard link at a fixed name is another file's second name, which a
    // tree from anyone may hold: it goes like a symbolic link, and the
    // other file is neither written nor looked at.
    place.exists = false;
  }
  if (place.exists) {
    place.refusal = RefusalOf(place.target, place.old);
    place.mode = place.old.st_mode & 07777;
    place.in_place = place.old.st_nlink > 1;
  } else {
    place.mode = new_mode & ~ProcessUmask() & 07777;
  }
  return place;
}

// Why a name may not be replaced whatever stands there: the errno of the
// refusal, or 0.
int NameRefusal(const std::string& name) {
  if (name.empty()) return ENOENT;
  if (HasControlChar(name)) return EINVAL;
  return 0;
}

enum class TakeOverResult {
  kTaken,         // the old file's mode, owner and group are the new one's
  kOwnerNotKept,  // the mode is, but not the owner or the group
  kFailed,        // errno says why
};

// Gives the temporary file `fd` the permission bits of `place` and, where
// an old file is replaced, its owner and group. Where the owner or the group
// cannot be kept, a rename would hand another user's file to us, so the file
// is written in place instead.
TakeOverResult TakeOver(int fd, const Place& place) {
  if (::fchmod(fd, place.mode) != 0) return TakeOverResult::kFailed;
  if (!place.exists) return TakeOverResult::kTaken;
  struct stat made;
  if (::fstat(fd, &made) != 0) return TakeOverResult::kFailed;
  if ((made.st_uid != place.old.st_uid || made.st_gid != place.old.st_gid) &&
      ::fchown(fd, place.old.st_uid, place.old.st_gid) != 0)
    return TakeOverResult::kOwnerNotKept;
  // fchown may clear the set-id bits.
  if ((place.mode & 06000) != 0) (void)::fchmod(fd, place.mode);
  return TakeOverResult::kTaken;
}

// A second descriptor of a temporary file, which keeps its lock (see
// CreateTemporaryBeside) once the first is closed; -1 with errno set.
int LockKeeper(int fd) { return ::fcntl(fd, F_DUPFD_CLOEXEC, 0); }

// The direct write: the file keeps its inode, so its owner, group, mode and
// other hard links stay as they are. Not whole-or-nothing by itself: the old
// bytes are kept to be written back when any step fails.
void WriteInPlace(const std::string& target, const std::string& name, const Producer& produce) {
  Fd fd(::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  struct stat st;
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0) CannotCreate(name, errno);
  if (!S_ISREG(st.st_mode)) CannotCreate(name, Message(msg::kNotRegularFile));
  std::string old;
  if (!ReadToEnd(fd.get(), static_cast<size_t>(st.st_size), old)) CannotCreate(name, errno);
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

void WriteReplacement(const std::string& name, const Producer& produce, Links links, unsigned new_mode) {
  if (const int refusal = NameRefusal(name)) CannotCreate(name, refusal);
  const Place place = Examine(name, links, new_mode);
  if (!place.refusal.empty()) CannotCreate(name, place.refusal);
  if (place.in_place) return WriteInPlace(place.target, name, produce);

  std::string tmp;
  Fd fd(CreateTemporaryBeside(place.target, tmp));
  if (fd.get() < 0) {
    const int code = errno;
    // A directory the user may not write: the file itself may still be writable.
    if (place.exists) return WriteInPlace(place.target, name, produce);
    CannotCreate(name, code);
  }
  // The lock goes with the last descriptor: a second one keeps it past the
  // close below, whose failure (NFS, quotas) must still be seen, until the
  // rename. The remover is declared after both, so that the name goes while
  // the lock is still held: another run never takes a live file for a leftover.
  Fd lock(LockKeeper(fd.get()));
  struct TmpRemover {
    const std::string& path;
    bool armed = true;
    ~TmpRemover() {
      if (armed) ::unlink(path.c_str());
    }
  } remover{tmp};
  if (lock.get() < 0) CannotCreate(name, errno);
  const TakeOverResult taken = TakeOver(fd.get(), place);
  if (taken == TakeOverResult::kFailed) CannotCreate(name, errno);
  if (taken == TakeOverResult::kOwnerNotKept) {
    ::unlink(tmp.c_str());
    remover.armed = false;
    fd.Close();
    return WriteInPlace(place.target, name, produce);
  }

  (void)ChunkedOutputAccess::Write(fd.get(), produce);
  if (::fsync(fd.get()) != 0 || !fd.Close()) StreamWriteError(errno);
  if (InterruptRequested()) throw Interrupted();
  if (::rename(tmp.c_str(), place.target.c_str()) != 0) CannotCreate(name, errno);
  remover.armed = false;
}

}  // namespace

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

Message FileWriteError::Detailed() const {
  if (path_.empty()) return message();
  return Message(kind_ == kCreate ? msg::kCannotCreateFileBecause : msg::kCannotWriteFileBecause, path_, reason_);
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
    throw FileWriteError(e.kind(), e.message(), FullPathForMessage(name), e.reason());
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

namespace {
constexpr size_t kWriteBuffer = size_t{1} << 18;
}

bool ReplacementFile::Fail(int code) {
  reason_ = SystemErrorMessage(code);
  return false;
}

bool ReplacementFile::Create(const std::string& target, unsigned new_mode) {
  Discard();
  target_ = target;
  if (const int refusal = NameRefusal(target)) return Fail(refusal);
  // Under a fixed name a link, symbolic or hard, is replaced, never followed.
  const Place place = Examine(target, Links::kReplace, new_mode);
  if (!place.refusal.empty()) {
    reason_ = place.refusal;
    return false;
  }
  std::string tmp;
  fd_ = CreateTemporaryBeside(target, tmp);
  if (fd_ < 0) return Fail(errno);
  temp_ = tmp;
  // An owner that cannot be kept is not written in place here: an archive
  // is too large to hold its old bytes for a write back.
  if (TakeOver(fd_, place) == TakeOverResult::kFailed) {
    const int e = errno;
    Discard();
    return Fail(e);
  }
  if (!buffer_.data()) buffer_ = PageBuffer(kWriteBuffer);
  buffered_ = 0;
  position_ = flushed_at_ = size_ = 0;
  finished_ = false;
  return true;
}

bool ReplacementFile::Flush() {
  if (!WriteAllAt(fd_, buffer_.data(), buffered_, flushed_at_)) return Fail(errno);
  flushed_at_ += buffered_;
  buffered_ = 0;
  return true;
}

bool ReplacementFile::Write(const void* data, size_t size) {
  if (fd_ < 0 || finished_) return Fail(EBADF);
  // The buffer holds the bytes from flushed_at_ on; a write that does not
  // touch or extend it, or that would overflow it, starts a new one.
  if (position_ < flushed_at_ || position_ > flushed_at_ + buffered_ ||
      position_ - flushed_at_ + size > kWriteBuffer) {
    if (!Flush()) return false;
    flushed_at_ = position_;
  }
  if (size >= kWriteBuffer) {
    // Too large for the buffer, which is empty now: written as it is.
    if (!WriteAllAt(fd_, data, size, position_)) return Fail(errno);
    flushed_at_ = position_ + size;
  } else {
    const size_t at = static_cast<size_t>(position_ - flushed_at_);
    std::memcpy(buffer_.data() + at, data, size);
    buffered_ = std::max(buffered_, at + size);
  }
  position_ += size;
  if (position_ > size_) size_ = position_;
  return true;
}

bool ReplacementFile::Seek(uint64_t offset) {
  if (fd_ < 0 || finished_) return Fail(EBADF);
  // Rewriting a header just written stays in the buffer.
  position_ = offset;
  return true;
}

bool ReplacementFile::ReadAt(void* data, size_t size, uint64_t offset) {
  if (fd_ < 0 || finished_) return Fail(EBADF);
  if (offset > size_ || size > size_ - offset) return Fail(EINVAL);
  // What the buffer holds is written out first; the next write starts a new one.
  if (buffered_ > 0 && !Flush()) return false;
  size_t got = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd_, static_cast<char*>(data) + got, size - got, static_cast<off_t>(offset + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Fail(errno);
    if (n == 0) return Fail(EIO);
    got += static_cast<size_t>(n);
  }
  return true;
}

bool ReplacementFile::Finish() {
  if (finished_) return true;
  if (fd_ < 0) return Fail(EBADF);
  if (!Flush()) return false;
  if (::fsync(fd_) != 0) return Fail(errno);
  lock_fd_ = LockKeeper(fd_);
  if (lock_fd_ < 0) return Fail(errno);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return Fail(errno);
  finished_ = true;
  return true;
}

bool ReplacementFile::Commit() {
  if (!Finish()) return false;
  if (::rename(temp_.c_str(), target_.c_str()) != 0) return Fail(errno);
  temp_.clear();
  finished_ = false;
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
  buffered_ = 0;
  finished_ = false;
}

}  // namespace zq
