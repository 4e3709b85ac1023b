#include "platform/fs.h"

#include <dirent.h>
#include <pwd.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/syscall.h>
#include <linux/openat2.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>
#include <thread>

#include "platform/error.h"
#include "platform/message_patterns.h"
#include "platform/names.h"
#include "platform/read_file.h"

namespace zq {

void ChangeDir(const std::string& dir) {
  if (dir.empty()) throw IoError(ENOENT);
  if (::chdir(dir.c_str()) != 0) throw IoError(errno);
}

std::string CurrentDir() {
  std::string buf(PATH_MAX, '\0');
  // PATH_MAX is only a first guess: a deeper directory makes getcwd fail with ERANGE, and the
  // buffer doubles until the path fits.
  while (::getcwd(buf.data(), buf.size()) == nullptr) {
    if (errno != ERANGE) throw IoError(errno);
    buf.resize(buf.size() * 2);
  }
  buf.resize(std::strlen(buf.c_str()));
  return buf;
}

std::string CurrentDirOrRoot() {
  try {
    return CurrentDir();
  } catch (const Error&) {
    return kRootDir;
  }
}

namespace {
// closedir also closes the descriptor beneath the stream, so one handed to fdopendir must not be
// closed a second time.
struct DirCloser {
  DIR* d;
  ~DirCloser() { if (d) ::closedir(d); }
};
}  // namespace

bool HasLineBreak(const std::string& name) { return name.find_first_of("\r\n") != std::string::npos; }

namespace {

// Reads the sizes of a listing's files. A stat costs more than reading a
// name from its folder, so once there are many they go in batches to a few
// threads while the listing goes on. The batches are large: on a virtual
// machine waking a thread costs about as much as a thousand stats. A batch
// names its folders by their paths, and the thread that reads it opens
// them, so that the listing itself makes no call more per folder.
class SizeReader {
 public:
  // `root`: the folder that the listing reads, open until the reader goes
  // (and closed then when `own`).
  SizeReader(int root, bool own) : root_(root), own_(own) {}
  ~SizeReader();
  SizeReader(const SizeReader&) = delete;
  SizeReader& operator=(const SizeReader&) = delete;

  // The files given next lie in the folder at `path` below the root ("" or
  // ending in "/").
  void Folder(std::string_view path) {
    folder_ = path;
    in_folder_ = false;
  }
  // The next file; `known` its size when the listing has stat'ed it already.
  void File(std::string_view name, uint64_t known);
  // Every size, in the order the files were given.
  std::vector<uint64_t> Finish();

 private:
  // The first batches are small, so that a small folder is read by the
  // threads too, the later ones large.
  static constexpr size_t kFirstBatchFiles = 128;
  static constexpr size_t kFirstBatches = 8;
  static constexpr size_t kBatchFiles = 1024;
  static constexpr size_t kQueued = 8;
  static constexpr unsigned kThreads = 4;

  struct Part {
    size_t files;
  };
  struct Batch {
    // Each part's folder, then its files, each text ended by a zero byte.
    std::string texts;
    std::vector<Part> parts;
    std::vector<uint64_t> sizes;
  };
  void Read(Batch& batch) const;
  // Takes the oldest batch waiting and reads it with the lock let go.
  void ReadOldest(std::unique_lock<std::mutex>& lock);
  void Flush(bool may_start);
  void Start();
  void Work();

  const int root_;
  const bool own_;
  std::string folder_;
  bool in_folder_ = false;
  size_t files_ = 0;
  size_t batch_files_ = kFirstBatchFiles;
  std::unique_ptr<Batch> current_;
  std::vector<std::unique_ptr<Batch>> batches_;  // in order, current_ not yet among them
  bool started_ = false;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable work_, idle_;
  std::deque<Batch*> queue_;
  size_t running_ = 0;
  bool stop_ = false;
};

SizeReader::~SizeReader() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  work_.notify_all();
  for (auto& thread : threads_) thread.join();
  if (own_) ::close(root_);
}

void SizeReader::File(std::string_view name, uint64_t known) {
  if (!current_) current_ = std::make_unique<Batch>();
  if (!in_folder_) {
    current_->texts.append(folder_);
    current_->texts += '\0';
    current_->parts.push_back({0});
    in_folder_ = true;
  }
  current_->texts.append(name);
  current_->texts += '\0';
  current_->sizes.push_back(known);
  ++current_->parts.back().files;
  ++files_;
  if (current_->sizes.size() >= batch_files_) {
    Flush(true);
    if (batches_.size() >= kFirstBatches) batch_files_ = kBatchFiles;
  }
}

void SizeReader::Read(Batch& batch) const {
  const char* text = batch.texts.data();
  const auto next = [&text] {
    const char* at = text;
    text += std::strlen(text) + 1;
    return at;
  };
  size_t i = 0;
  for (const Part& part : batch.parts) {
    std::string folder = next();
    int fd = root_;
    if (!folder.empty()) {
      folder.pop_back();
      fd = OpenFolderBeneath(root_, folder);  // -1: the sizes stay unknown
    }
    for (size_t k = 0; k < part.files; ++k, ++i) {
      const char* name = next();
      if (batch.sizes[i] != kUnknownSize || fd < 0) continue;
      struct statx stx;
      if (::statx(fd, name, AT_STATX_DONT_SYNC, STATX_TYPE | STATX_SIZE, &stx) == 0 && S_ISREG(stx.stx_mode))
        batch.sizes[i] = stx.stx_size;
    }
    if (fd >= 0 && fd != root_) ::close(fd);
  }
  std::string().swap(batch.texts);
}

void SizeReader::Start() {
  started_ = true;
  const unsigned cores = std::thread::hardware_concurrency();
  const unsigned count = cores > 1 ? std::min(kThreads, cores - 1) : 0;
  try {
    for (unsigned i = 0; i < count; ++i) threads_.emplace_back([this] { Work(); });
  } catch (const std::system_error&) {
    // Fewer threads, or none: the listing reads the rest itself.
  }
}

void SizeReader::Flush(bool may_start) {
  if (!current_) return;
  Batch* batch = current_.get();
  batches_.push_back(std::move(current_));
  in_folder_ = false;
  if (!started_ && may_start) Start();
  if (threads_.empty()) {
    Read(*batch);
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  if (queue_.size() >= kQueued) ReadOldest(lock);  // the threads are behind
  queue_.push_back(batch);
  lock.unlock();
  work_.notify_one();
}

void SizeReader::ReadOldest(std::unique_lock<std::mutex>& lock) {
  Batch* batch = queue_.front();
  queue_.pop_front();
  ++running_;
  lock.unlock();
  Read(*batch);
  lock.lock();
  if (--running_ == 0 && queue_.empty()) idle_.notify_all();
}

void SizeReader::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) return;
    ReadOldest(lock);
  }
}

std::vector<uint64_t> SizeReader::Finish() {
  Flush(false);
  if (!threads_.empty()) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!queue_.empty()) ReadOldest(lock);  // the listing helps with the rest
    idle_.wait(lock, [this] { return running_ == 0; });
    stop_ = true;
    lock.unlock();
    work_.notify_all();
    for (auto& thread : threads_) thread.join();
    threads_.clear();
  }
  std::vector<uint64_t> sizes;
  sizes.reserve(files_);
  for (const auto& batch : batches_) sizes.insert(sizes.end(), batch->sizes.begin(), batch->sizes.end());
  batches_.clear();
  return sizes;
}

// A link to a folder, `relative` to `dirfd` (-1 when the sink keeps no such
// links): listed as a file when `sink` keeps such links and this one stays
// beneath, with its target's length as its size; otherwise told as left out.
bool FolderLinkListed(TreeSink& sink, int dirfd, std::string_view relative, uint64_t& size) {
  if (sink.ListsFolderLinks() && dirfd >= 0) {
    KeptLink link;
    Message reason;
    if (KeepsLinkBeneath(dirfd, relative, link, reason)) {
      size = link.target.size();
      return true;
    }
  }
  sink.FolderLinkLeftOut(relative);
  return false;
}

// Names with a line break go to `broken` when it is given. With `sizes`,
// the files' sizes are being read there when it returns, beneath a
// descriptor of the folder that the reader holds.
// With `links`, a link to a folder is given as a file where that sink
// lists such links and the link stays beneath, else told as left out.
void Scan(const std::string& dir, std::vector<std::string>& files, std::vector<std::string>* subdirs,
          std::vector<std::string>* broken, std::unique_ptr<SizeReader>* sizes = nullptr, TreeSink* links = nullptr) {
  DirCloser dc{::opendir(dir.c_str())};
  if (!dc.d) throw IoError(errno);
  const int dfd = ::dirfd(dc.d);
  if (sizes) {
    const int root = ::fcntl(dfd, F_DUPFD_CLOEXEC, 0);
    if (root < 0) throw IoError(errno);
    *sizes = std::make_unique<SizeReader>(root, true);
    (*sizes)->Folder({});
  }
  for (;;) {
    errno = 0;  // readdir reports an error only through errno; fstatat below sets it too
    dirent* e = ::readdir(dc.d);
    if (!e) break;
    if (e->d_name[0] == '.') continue;
    unsigned char type = e->d_type;
    uint64_t size = kUnknownSize;
    if (type == DT_LNK || type == DT_UNKNOWN) {
      struct stat st;  // follows the link: a dangling one fails and is skipped
      const bool link = type == DT_LNK;
      type = ::fstatat(dfd, e->d_name, &st, 0) != 0 ? DT_UNKNOWN
             : S_ISREG(st.st_mode)                   ? DT_REG
             : S_ISDIR(st.st_mode)                   ? DT_DIR
                                                     : DT_UNKNOWN;
      if (type == DT_REG) size = static_cast<uint64_t>(st.st_size);
      if (type == DT_DIR && links &&
          (link || (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))) &&
          FolderLinkListed(*links, dfd, e->d_name, size))
        type = DT_REG;
    }
    if (type == DT_REG) {
      if (broken && std::strpbrk(e->d_name, "\r\n")) {
        broken->emplace_back(e->d_name);
        continue;
      }
      files.emplace_back(e->d_name);
      if (sizes) (*sizes)->File(e->d_name, size);
    } else if (type == DT_DIR && subdirs) {
      subdirs->emplace_back(e->d_name);
    }
  }
  if (errno != 0) throw IoError(errno);
}

}  // namespace

std::vector<std::string> ListFiles(const std::string& dir, std::vector<std::string>* line_breaks) {
  // Collected in locals first, so the caller's `line_breaks` is untouched when Scan throws.
  std::vector<std::string> names, broken;
  Scan(dir, names, nullptr, &broken);
  if (line_breaks) *line_breaks = std::move(broken);
  return names;
}

void ListFiles(const std::string& dir, TreeSink& sink, std::vector<std::string>* line_breaks) {
  std::vector<std::string> names, broken;
  std::unique_ptr<SizeReader> sizes;
  Scan(dir, names, nullptr, &broken, sink.WantsSizes() ? &sizes : nullptr, &sink);
  // The names are sorted and handed over while the threads read the sizes.
  std::vector<size_t> from;
  SortNames(names, from);
  size_t bytes = 0;
  for (const auto& name : names) bytes += name.size();
  sink.Reserve(names.size(), bytes);
  if (!names.empty()) {
    const uint32_t folder = sink.Folder({});
    for (const auto& name : names) sink.File(folder, name);
  }
  if (sizes) {
    const std::vector<uint64_t> read = sizes->Finish();
    for (size_t i = 0; i < names.size(); ++i)
      if (read[from[i]] != kUnknownSize) sink.Size(i, read[from[i]]);
  }
  if (line_breaks) *line_breaks = std::move(broken);
}

void ListDirectory(const std::string& dir, std::vector<std::string>& files, std::vector<std::string>& subdirs) {
  // Scan appends straight to the caller's vectors, so the names found before a read error stay in
  // them when it throws.
  Scan(dir, files, &subdirs, nullptr);
}

namespace {

// Which mount a directory belongs to: the mount id where the kernel tells
// it (a bind mount of the same file system has its own), else the device.
struct MountOf {
  uint64_t id = 0;
  bool has_id = false;
  dev_t dev = 0;
  // The ids decide only when both sides have one. Two bind mounts of one device with ids 25 and 40
  // differ; if either id is unknown, the equal device makes them the same mount.
  bool operator==(const MountOf& o) const { return dev == o.dev && (!has_id || !o.has_id || id == o.id); }
};

bool MountOfFd(int fd, MountOf& out) {
  struct statx stx;
  // The empty path with AT_EMPTY_PATH asks about the open descriptor itself, so the answer belongs
  // to the folder that will be read even if its name has since been given to another.
  if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, STATX_TYPE | STATX_MNT_ID, &stx) != 0) return false;
  out.dev = makedev(stx.stx_dev_major, stx.stx_dev_minor);
  // The kernel sets the mask bit only for fields it filled in; without this test an unset id would
  // be compared as if it were real.
  out.has_id = (stx.stx_mask & STATX_MNT_ID) != 0;
  out.id = out.has_id ? stx.stx_mnt_id : 0;
  return true;
}

// Whole paths, for the paths set aside and for a caller that wants strings.
class PathSink : public TreeSink {
 public:
  explicit PathSink(std::vector<std::string>& out) : out_(out) {}
  // The id is the index in `folders_`, which only grows, so ids given out earlier stay valid.
  uint32_t Folder(std::string_view path) override {
    folders_.emplace_back(path);
    return static_cast<uint32_t>(folders_.size() - 1);
  }
  void File(uint32_t folder, std::string_view name) override {
    std::string path = folders_[folder];
    path += name;
    out_.push_back(std::move(path));
  }

 private:
  std::vector<std::string>& out_;
  std::vector<std::string> folders_;
};

class TreeWalk {
 public:
  TreeWalk(TreeSink& out, std::vector<std::string>* broken, SizeReader* sizes = nullptr)
      : out_(out), broken_(broken), sizes_(sizes) {}
  ~TreeWalk() {
    if (links_root_ >= 0) ::close(links_root_);
  }
  TreeWalk(const TreeWalk&) = delete;
  TreeWalk& operator=(const TreeWalk&) = delete;

  // Walks the folder open at `fd` (taken over).
  void Root(int fd) {
    if (!MountOfFd(fd, root_)) {
      const int code = errno;
      ::close(fd);
      throw IoError(code);
    }
    if (out_.ListsFolderLinks()) links_root_ = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    Folder(fd, true);
  }

 private:
  struct Item {
    std::string name;
    bool dir;
    uint64_t size;  // when the entry was stat'ed for its type
  };

  // Reads the folder open at `fd` (taken over), then walks its entries in
  // sorted order, so the paths come out sorted without a sort of them all.
  void Folder(int fd, bool root) {
    DirCloser dc{::fdopendir(fd)};
    if (!dc.d) {
      const int code = errno;
      ::close(fd);
      Fail(root, code);
      return;
    }
    std::vector<Item> items;
    for (;;) {
      errno = 0;
      dirent* e = ::readdir(dc.d);
      if (!e) break;
      if (e->d_name[0] == '.') continue;
      unsigned char type = e->d_type;
      uint64_t size = kUnknownSize;
      if (type == DT_UNKNOWN) {
        struct stat st;
        type = ::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ? DT_UNKNOWN
               : S_ISREG(st.st_mode)                                    ? DT_REG
               : S_ISDIR(st.st_mode)                                    ? DT_DIR
               : S_ISLNK(st.st_mode)                                    ? DT_LNK
                                                                        : DT_UNKNOWN;
        if (type == DT_REG) size = static_cast<uint64_t>(st.st_size);
      }
      if (type == DT_LNK) {
        // A link counts only when it leads to a regular file; a link to a
        // folder is never followed (no loops, nothing outside the tree).
        struct stat st;
        const bool found = ::fstatat(fd, e->d_name, &st, 0) == 0;
        type = found && S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
        if (type == DT_REG) size = static_cast<uint64_t>(st.st_size);
        if (found && S_ISDIR(st.st_mode) && FolderLinkListed(out_, links_root_, path_ + e->d_name, size))
          type = DT_REG;
      }
      if (type == DT_REG || type == DT_DIR) items.push_back({e->d_name, type == DT_DIR, size});
    }
    if (errno != 0) {
      Fail(root, errno);
      return;
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return NameLess(a.name, b.name); });
    const size_t prefix = path_.size();
    uint32_t folder = 0;
    bool announced = false;
    if (sizes_) sizes_->Folder(path_);
    for (Item& item : items) {
      if (!item.dir) {
        if (broken_ && HasLineBreak(item.name)) {
          broken_->push_back(path_ + item.name);
          continue;
        }
        if (!announced) {
          folder = out_.Folder(path_);
          announced = true;
        }
        out_.File(folder, item.name);
        if (sizes_) sizes_->File(item.name, item.size);
        continue;
      }
      path_.append(item.name);
      const int sub = ::openat(fd, item.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      MountOf mount;
      if (sub < 0) {
        // Gone or replaced since it was read: nothing of it to list.
        if (errno != ENOENT && errno != ENOTDIR && errno != ELOOP) Fail(false, errno);
      } else if (!MountOfFd(sub, mount) || !(mount == root_)) {
        ::close(sub);  // another file system: not entered
      } else {
        path_ += kSeparator;
        // A folder's name with a line break puts every path below it aside.
        const bool broken_here = broken_ && HasLineBreak(item.name);
        if (broken_here) {
          PathSink below(*broken_);
          TreeWalk inner(below, nullptr);
          inner.root_ = root_;
          inner.path_ = path_;
          inner.Folder(sub, false);
        } else {
          Folder(sub, false);
        }
      }
      path_.resize(prefix);
      if (sizes_) sizes_->Folder(path_);  // back in this folder
    }
  }

  [[noreturn]] void Fail(bool root, int code) {
    if (root) throw IoError(code);
    std::string folder = path_;
    if (!folder.empty() && folder.back() == kSeparator) folder.pop_back();
    throw Error(Message(msg::kCannotReadFolder, EscapeControlChars(folder), ErrnoMessage(code)));
  }

  TreeSink& out_;
  std::vector<std::string>* broken_;
  SizeReader* sizes_;
  MountOf root_;
  std::string path_;  // the folder being read, relative, ending in "/" (empty at the top)
  int links_root_ = -1;  // the top folder, for the links to folders a sink keeps
};

}  // namespace

void ListTree(const std::string& dir, TreeSink& sink, std::vector<std::string>* line_breaks) {
  std::vector<std::string> broken;
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw IoError(errno);
  // The sizes are read beneath a descriptor of the same folder.
  std::unique_ptr<SizeReader> sizes;
  if (sink.WantsSizes()) {
    const int root = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (root < 0) {
      const int code = errno;
      ::close(fd);
      throw IoError(code);
    }
    sizes = std::make_unique<SizeReader>(root, true);
  }
  TreeWalk walk(sink, &broken, sizes.get());
  walk.Root(fd);
  if (sizes) {
    const std::vector<uint64_t> read = sizes->Finish();
    for (size_t i = 0; i < read.size(); ++i)
      if (read[i] != kUnknownSize) sink.Size(i, read[i]);
  }
  if (line_breaks) *line_breaks = std::move(broken);
}

std::vector<std::string> ListTree(const std::string& dir, std::vector<std::string>* line_breaks) {
  std::vector<std::string> paths;
  PathSink sink(paths);
  ListTree(dir, sink, line_breaks);
  return paths;
}

size_t CountFilesInSubfolders(const std::string& dir, size_t limit) {
  // The walk's own sink, stopped by an exception once the count is enough:
  // a tree as large as a whole disk must not hold up a listing of one folder.
  struct Enough {};
  class Counter : public TreeSink {
   public:
    explicit Counter(size_t limit) : limit_(limit) {}
    uint32_t Folder(std::string_view path) override { return path.empty() ? 0 : 1; }
    void File(uint32_t folder, std::string_view) override {
      if (folder != 0 && ++count_ > limit_) throw Enough{};
    }
    size_t count_ = 0;

   private:
    size_t limit_;
  } counter(limit);
  std::vector<std::string> line_breaks;
  try {
    ListTree(dir, counter, &line_breaks);
  } catch (const Enough&) {
  }
  return counter.count_;
}

namespace {

// The kernel's own limit of links followed in one look-up.
constexpr int kMaxLinkHops = 40;

// A descriptor closed when it goes, unless it is the caller's own.
class OwnedFd {
 public:
  OwnedFd(int fd, int borrowed) : fd_(fd), borrowed_(borrowed) {}
  ~OwnedFd() { Reset(-1); }
  OwnedFd(const OwnedFd&) = delete;
  OwnedFd& operator=(const OwnedFd&) = delete;
  int get() const { return fd_; }
  void Reset(int fd) {
    if (fd_ >= 0 && fd_ != borrowed_) ::close(fd_);
    fd_ = fd;
  }
  // The descriptor for the caller to close: a copy of a borrowed one.
  int Release() {
    const int fd = fd_ == borrowed_ ? ::fcntl(fd_, F_DUPFD_CLOEXEC, 0) : fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
  int borrowed_;
};

// Whether openat2 is there (Linux 5.6) and allowed (a filter may answer
// EPERM for any use): asked once, with a look-up that cannot fail otherwise.
bool KernelResolvesBeneath() {
#ifdef SYS_openat2
  static const bool has = [] {
    open_how how{};
    how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
    const long fd = ::syscall(SYS_openat2, AT_FDCWD, "/", &how, sizeof how);
    if (fd < 0) return false;
    ::close(static_cast<int>(fd));
    return true;
  }();
  return has;
#else
  return false;
#endif
}

// openat2; -1 with errno set, ENOSYS where the kernel cannot.
int OpenResolved(int dirfd, const std::string& path, uint64_t flags, uint64_t resolve) {
#ifdef SYS_openat2
  if (KernelResolvesBeneath()) {
    open_how how{};
    how.flags = flags;
    how.resolve = resolve;
    // EAGAIN: a rename elsewhere raced a ".." of the look-up; it may be asked again.
    for (int attempt = 0; attempt < 8; ++attempt) {
      const long fd = ::syscall(SYS_openat2, dirfd, path.c_str(), &how, sizeof how);
      if (fd >= 0 || errno != EAGAIN) return static_cast<int>(fd);
    }
    return -1;
  }
#endif
  errno = ENOSYS;
  return -1;
}

// Calls `step(part)` for each "/"-separated component of `path`, with the
// path up to and including it; stops at the first false.
template <class Step>
bool EachComponent(std::string_view path, Step step) {
  for (size_t from = 0; from < path.size();) {
    size_t end = path.find(kSeparator, from);
    if (end == std::string_view::npos) end = path.size();
    if (!step(path.substr(from, end - from), path.substr(0, end))) return false;
    from = end + 1;
  }
  return true;
}

// The folders one by one from `dirfd`, never through a link and never onto
// another mount: the kernel's way for a path it cannot take whole (4,096
// bytes or more, a kernel before 5.6). -1 with errno set; EXDEV for a mount.
int OpenFolderStepwise(int dirfd, std::string_view folders) {
  MountOf root;
  if (!MountOfFd(dirfd, root)) return -1;
  OwnedFd fd(dirfd, dirfd);
  const bool whole = EachComponent(folders, [&](std::string_view part, std::string_view) {
    const std::string name(part);
    const int next = ::openat(fd.get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) return false;
    fd.Reset(next);
    MountOf mount;
    if (!MountOfFd(next, mount)) return false;
    if (!(mount == root)) {
      errno = EXDEV;
      return false;
    }
    return true;
  });
  return whole ? fd.Release() : -1;
}

// Why the folders on the way could not be opened: the first one that is a
// link, no folder at all or another mount, named; else the system's text
// for `code`. Step by step, so that a path of any length is told.
Message FolderFailure(int dirfd, std::string_view folders, int code) {
  MountOf root;
  const bool has_root = MountOfFd(dirfd, root);
  OwnedFd fd(dirfd, dirfd);
  Message reason;
  EachComponent(folders, [&](std::string_view part, std::string_view so_far) {
    const std::string name(part);
    struct stat st;
    if (::fstatat(fd.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
    if (S_ISLNK(st.st_mode)) {
      reason = Message(msg::kFolderIsLink, EscapeControlChars(so_far));
      return false;
    }
    if (!S_ISDIR(st.st_mode)) {
      reason = Message(msg::kIsNoFolder, EscapeControlChars(so_far));
      return false;
    }
    const int next = ::openat(fd.get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) return false;
    fd.Reset(next);
    MountOf mount;
    if (has_root && MountOfFd(next, mount) && !(mount == root)) {
      reason = Message(msg::kFolderIsMountPoint, EscapeControlChars(so_far));
      return false;
    }
    return true;
  });
  return reason.empty() ? SystemErrorMessage(code) : reason;
}

Message LinkLeadsOut(std::string_view relative) { return Message(msg::kLinkLeadsOut, EscapeControlChars(relative)); }

// The path of the folder open at `fd`, as the kernel knows it; "" when it cannot tell.
std::string PathOfFd(int fd) {
  std::string path(PATH_MAX, '\0');
  const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path.data(), path.size());
  if (n <= 0 || static_cast<size_t>(n) >= path.size() || path[0] != kSeparator) return "";
  path.resize(static_cast<size_t>(n));
  return path;
}

// What an absolute link target names below the folder at `root_path`:
// the rest after it ("" for the folder itself), or nullopt when it leads elsewhere.
std::optional<std::string> BelowRoot(const std::string& target, const std::string& root_path) {
  if (root_path.empty()) return std::nullopt;
  if (root_path == "/") return target.substr(1);
  if (target == root_path) return std::string();
  if (target.size() > root_path.size() && target.compare(0, root_path.size(), root_path) == 0 &&
      target[root_path.size()] == kSeparator)
    return target.substr(root_path.size() + 1);
  return std::nullopt;
}

// Follows the link at `relative` (its folders are real ones beneath
// `dirfd`) and every link after it, each component opened without following
// anything, so that no step leaves `dirfd` or its mount. A ".." goes back
// along the folders taken, opened again from `dirfd`; an absolute target
// counts where it names a place beneath `dirfd` by its path.
int FollowLinkStepwise(int dirfd, std::string_view relative, Message& reason) {
  MountOf root;
  if (!MountOfFd(dirfd, root)) {
    reason = SystemErrorMessage(errno);
    return -1;
  }
  std::optional<std::string> root_path;  // looked up at the first absolute target
  std::vector<std::string> taken;  // the folders from dirfd to `fd`, each a real one
  std::deque<std::string> ahead;
  EachComponent(relative, [&](std::string_view part, std::string_view) {
    ahead.emplace_back(part);
    return true;
  });
  OwnedFd fd(dirfd, dirfd);
  int hops = 0;
  auto fail = [&](int code) {
    reason = SystemErrorMessage(code);
    return -1;
  };
  while (!ahead.empty()) {
    const std::string part = std::move(ahead.front());
    ahead.pop_front();
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (taken.empty()) {
        reason = LinkLeadsOut(relative);
        return -1;
      }
      taken.pop_back();
      fd.Reset(dirfd);
      for (const std::string& folder : taken) {
        const int next = ::openat(fd.get(), folder.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) return fail(errno);
        fd.Reset(next);
      }
      continue;
    }
    struct stat st;
    if (::fstatat(fd.get(), part.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return fail(errno);
    if (S_ISLNK(st.st_mode)) {
      if (++hops > kMaxLinkHops) return fail(ELOOP);
      std::string target(PATH_MAX, '\0');
      const ssize_t n = ::readlinkat(fd.get(), part.c_str(), target.data(), target.size());
      if (n < 0 && errno == EINVAL) {
        ahead.push_front(part);  // no link any more: looked at again
        continue;
      }
      if (n < 0) return fail(errno);
      target.resize(static_cast<size_t>(n));
      if (!target.empty() && target[0] == kSeparator) {
        if (!root_path) root_path = PathOfFd(dirfd);
        const std::optional<std::string> below = BelowRoot(target, *root_path);
        if (!below) {
          reason = LinkLeadsOut(relative);
          return -1;
        }
        target = *below;
        taken.clear();
        fd.Reset(dirfd);
        if (target.empty()) target = ".";
      }
      std::vector<std::string> parts;
      size_t from = 0;
      for (size_t end; (end = target.find(kSeparator, from)) != std::string::npos; from = end + 1)
        parts.push_back(target.substr(from, end - from));
      parts.push_back(target.substr(from));
      ahead.insert(ahead.begin(), parts.begin(), parts.end());
      continue;
    }
    if (ahead.empty()) {
      // The file itself; a link put there since is refused, not followed.
      const int file = ::openat(fd.get(), part.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
      if (file < 0 && errno == ELOOP && ++hops <= kMaxLinkHops) {
        ahead.push_front(part);  // a link since: looked at again
        continue;
      }
      if (file < 0) return fail(errno);
      MountOf mount;
      if (MountOfFd(file, mount) && mount == root) return file;
      ::close(file);
      reason = LinkLeadsOut(relative);
      return -1;
    }
    if (!S_ISDIR(st.st_mode)) return fail(ENOTDIR);
    const int next = ::openat(fd.get(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) return fail(errno);
    fd.Reset(next);
    MountOf mount;
    if (!MountOfFd(next, mount)) return fail(errno);
    if (!(mount == root)) {
      reason = LinkLeadsOut(relative);
      return -1;
    }
    taken.push_back(part);
  }
  // The link led to a folder on the way: opened, for the caller to refuse as no file.
  const int folder = ::openat(fd.get(), ".", O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  return folder >= 0 ? folder : fail(errno);
}

// The file at `relative`, whose last component is a link: opened beneath
// `dirfd` with links followed as long as they stay there and on its mount.
int OpenLinkBeneath(int dirfd, std::string_view relative, Message& reason) {
  const int fd = OpenResolved(dirfd, std::string(relative), O_RDONLY | O_CLOEXEC | O_NONBLOCK,
                              RESOLVE_BENEATH | RESOLVE_NO_XDEV | RESOLVE_NO_MAGICLINKS);
  if (fd >= 0) return fd;
  // EXDEV: out, onto another mount, or an absolute link, which may still
  // name a place beneath: the long way tells them apart.
  if (errno == ENOSYS || errno == ENAMETOOLONG || errno == EXDEV) return FollowLinkStepwise(dirfd, relative, reason);
  reason = SystemErrorMessage(errno);
  return -1;
}

}  // namespace

// The kernel resolves the folders in one call where it can.
int OpenFolderBeneath(int dirfd, const std::string& folders) {
  const int fd = OpenResolved(dirfd, folders, O_PATH | O_DIRECTORY | O_CLOEXEC,
                              RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_XDEV | RESOLVE_NO_MAGICLINKS);
  if (fd >= 0 || (errno != ENOSYS && errno != ENAMETOOLONG)) return fd;
  return OpenFolderStepwise(dirfd, folders);
}

namespace {

// The folder that `relative` stands in (its part before `slash`) into
// `folder`, which holds `dirfd` for a name at the top.
bool OpenFolderOf(int dirfd, std::string_view relative, size_t slash, OwnedFd& folder, Message& reason) {
  if (slash == std::string_view::npos) return true;
  const std::string folders(relative.substr(0, slash));
  const int fd = OpenFolderBeneath(dirfd, folders);
  if (fd < 0) {
    reason = FolderFailure(dirfd, folders, errno);
    return false;
  }
  folder.Reset(fd);
  return true;
}

}  // namespace

bool IsPlainRelative(std::string_view relative) {
  return !relative.empty() && EachComponent(relative, [](std::string_view part, std::string_view) {
    return !part.empty() && part != "." && part != "..";
  }) && relative.back() != kSeparator;
}

int OpenBeneath(int dirfd, std::string_view relative, Message& reason) {
  if (!IsPlainRelative(relative)) {
    reason = SystemErrorMessage(EINVAL);
    return -1;
  }
  const size_t slash = relative.rfind(kSeparator);
  OwnedFd folder(dirfd, dirfd);
  if (!OpenFolderOf(dirfd, relative, slash, folder, reason)) return -1;
  const std::string last(relative.substr(slash == std::string_view::npos ? 0 : slash + 1));
  const int fd = ::openat(folder.get(), last.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (fd >= 0) return fd;
  // ELOOP: the last component is a link, which may lead to a file in the tree.
  if (errno == ELOOP) return OpenLinkBeneath(dirfd, relative, reason);
  reason = SystemErrorMessage(errno);
  return -1;
}

bool LinkTargetStaysBeneath(std::string_view folder, std::string_view target) {
  if (target.empty() || target[0] == kSeparator) return false;
  size_t depth = 0;
  EachComponent(folder, [&](std::string_view, std::string_view) {
    ++depth;
    return true;
  });
  return EachComponent(target, [&](std::string_view part, std::string_view) {
    if (part.empty() || part == ".") return true;
    if (part != "..") {
      ++depth;
      return true;
    }
    if (depth == 0) return false;
    --depth;
    return true;
  });
}

bool KeepsLinkBeneath(int dirfd, std::string_view relative, KeptLink& link, Message& reason) {
  const size_t slash = relative.rfind(kSeparator);
  OwnedFd folder(dirfd, dirfd);
  if (!OpenFolderOf(dirfd, relative, slash, folder, reason)) return false;
  const std::string last(relative.substr(slash == std::string_view::npos ? 0 : slash + 1));
  std::string target(PATH_MAX, '\0');
  const ssize_t n = ::readlinkat(folder.get(), last.c_str(), target.data(), target.size());
  if (n < 0) {
    reason = SystemErrorMessage(errno);
    return false;
  }
  target.resize(static_cast<size_t>(n));
  const std::string_view folder_part = relative.substr(0, slash == std::string_view::npos ? 0 : slash + 1);
  if (!LinkTargetStaysBeneath(folder_part, target)) {
    reason = LinkLeadsOut(relative);
    return false;
  }
  // The kernel, or the long way, follows every link after it too.
  const int fd = OpenLinkBeneath(dirfd, relative, reason);
  if (fd < 0) return false;
  struct stat st;
  const bool ok = ::fstat(fd, &st) == 0;
  const int code = errno;
  ::close(fd);
  if (!ok) {
    reason = SystemErrorMessage(code);
    return false;
  }
  if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
    reason = Message(msg::kNotRegularFile);
    return false;
  }
  link.target = std::move(target);
  link.to_folder = S_ISDIR(st.st_mode);
  return true;
}

void CheckListable(const std::string& dir) {
  DirCloser dc{::opendir(dir.c_str())};
  if (!dc.d) throw IoError(errno);
}

// An O_PATH descriptor needs no read permission on the directory and keeps referring to it after a
// rename or removal, which a saved path would not.
CurrentDirGuard::CurrentDirGuard() : fd_(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC)) {
  if (fd_ < 0) throw IoError(errno);
}

CurrentDirGuard::~CurrentDirGuard() {
  if (fd_ < 0) return;
  // A destructor has no way to report that the return failed, so the result is dropped on purpose.
  if (!keep_) (void)!::fchdir(fd_);
  ::close(fd_);
}

bool IsListableFile(const std::string& path) {
  const std::string bare = BareName(path);
  // The same name rules as in ListFiles, tested on the last component without reading the folder.
  if (bare.empty() || bare[0] == '.' || HasLineBreak(bare)) return false;
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileExists(const std::string& path) {
  struct stat st;
  // lstat looks at the link itself, so a dangling link counts as existing here, unlike in
  // PathExists.
  return ::lstat(path.c_str(), &st) == 0;
}

bool PathExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

bool PathMissing(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

bool MakeDirectories(const std::string& path, DirMode mode, Message& reason) {
  std::string dir = path;
  while (dir.size() > 1 && dir.back() == kSeparator) dir.pop_back();
  if (dir.empty() || DirectoryExists(dir)) return true;
  for (size_t pos = 1; pos <= dir.size(); ++pos) {
    if (pos != dir.size() && dir[pos] != kSeparator) continue;
    const std::string part = dir.substr(0, pos);
    if (::mkdir(part.c_str(), mode == DirMode::kPrivate ? 0700 : 0777) == 0) continue;
    const int code = errno;
    if (code == EEXIST && DirectoryExists(part)) continue;
    // EEXIST with no directory there: a file stands in the way.
    reason = SystemErrorMessage(code == EEXIST ? ENOTDIR : code);
    return false;
  }
  return true;
}

bool DirectoryExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool RegularFileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsWritableFile(const std::string& path) {
  struct stat st;
  // The write bits as well: root may write anything, but a file without them
  // is refused by every writer of the program.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0222) != 0 &&
         ::access(path.c_str(), W_OK) == 0;
}

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         ::faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0;
}

std::string FindInPath(const std::string& name) {
  if (name.empty() || name.find(kSeparator) != std::string::npos) return "";
  std::string path;
  if (const char* env = std::getenv("PATH")) {
    path = env;
  } else {
    path.resize(::confstr(_CS_PATH, nullptr, 0));
    if (!path.empty()) path.resize(::confstr(_CS_PATH, path.data(), path.size()) - 1);
  }
  size_t start = 0;
  for (;;) {
    const size_t end = path.find(':', start);
    const std::string dir = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::string candidate = dir.empty() ? name : JoinPath(dir, name);
    if (IsExecutableFile(candidate)) return dir.empty() ? JoinPath(CurrentDirOrRoot(), name) : candidate;
    if (end == std::string::npos) return "";
    start = end + 1;
  }
}

bool NonDirectoryExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string ExecutableDir() {
  std::string buf(PATH_MAX, '\0');
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
  // readlink cuts a long target without an error and adds no terminator, so a completely filled
  // buffer may hold a shortened path and is not used.
  if (n <= 0 || static_cast<size_t>(n) >= buf.size()) return "./";
  buf.resize(static_cast<size_t>(n));
  return DirPart(buf);
}

std::string HomeDir() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  if (const passwd* pw = ::getpwuid(::getuid())) return pw->pw_dir ? pw->pw_dir : "";
  return "";
}

namespace {

// File systems that hold no user files.
bool IsPseudoFileSystem(const std::string& type) {
  static const std::set<std::string> kPseudo = {
      "proc",      "sysfs",      "devtmpfs",  "devpts",     "cgroup",   "cgroup2",     "mqueue",
      "debugfs",   "tracefs",    "securityfs", "pstore",    "bpf",      "configfs",    "fusectl",
      "hugetlbfs", "autofs",     "binfmt_misc", "efivarfs", "rpc_pipefs", "nsfs",      "selinuxfs",
      "ramfs",     "fuse.gvfsd-fuse", "fuse.portal", "none"};
  return kPseudo.count(type) != 0;
}

bool UnderSystemTree(const std::string& path) {
  for (const char* top : {"/proc", "/sys", "/dev", "/run"}) {
    const std::string t(top);
    // The "/" is part of the comparison, so "/run/media" matches but "/running" does not.
    if (path == t || path.compare(0, t.size() + 1, t + "/") == 0) return true;
  }
  return false;
}

// Mount points are written with blanks, tabs, newlines and backslashes as \ooo.
std::string UnescapeMountPoint(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Exactly three octal digits are undone, the first at most 3 so that the value fits a byte:
    // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a blank. Other backslashes are copied as they stand.
    if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '3' &&
        text[i + 2] >= '0' && text[i + 2] <= '7' && text[i + 3] >= '0' && text[i + 3] <= '7') {
      out += static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0'));
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> MountedDrives(const std::string& mounts_text) {
  std::vector<std::string> drives;
  std::istringstream in(mounts_text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string device, mount_point, type;
    if (!(fields >> device >> mount_point >> type)) continue;
    // Undone only after the line is split, since a blank inside the mount point would otherwise
    // end the field early.
    mount_point = UnescapeMountPoint(mount_point);
    // "/" is left out here because it is put at the front after the sort, whether or not the table
    // lists it.
    if (mount_point.empty() || mount_point[0] != '/' || mount_point == "/") continue;
    if (IsPseudoFileSystem(type) || UnderSystemTree(mount_point)) continue;
    drives.push_back(mount_point);
  }
  SortNames(drives);
  // A directory mounted over more than once appears once per mount; sorting has put the equal
  // names side by side, as unique needs.
  drives.erase(std::unique(drives.begin(), drives.end()), drives.end());
  drives.insert(drives.begin(), "/");
  return drives;
}

std::vector<std::string> MountedDrives() {
  std::string text;
  try {
    if (!TryReadWholeFile("/proc/self/mounts", text)) text.clear();
  } catch (const Error&) {
    text.clear();
  }
  // An unreadable table leaves the text empty, and the result is then just "/". That first entry
  // is always there, so begin() + 1 below is valid and "/" is never tested.
  std::vector<std::string> drives = MountedDrives(text);
  // Bind mounts of single files (containers) are no drives.
  drives.erase(std::remove_if(drives.begin() + 1, drives.end(), [](const std::string& d) { return !DirectoryExists(d); }),
               drives.end());
  return drives;
}

std::string PathFromExecutable(std::string_view relative) { return ClimbPath(ExecutableDir(), relative); }

std::string AbsolutePath(const std::string& path) {
  if (!path.empty() && path[0] == kSeparator) return path;
  return JoinPath(CurrentDir(), path);
}

std::string RealPath(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return {};
  std::string out(real);
  std::free(real);
  return out;
}

int ReadableFileError(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return errno;
  // The kind is judged before the permission, so a directory without read rights gives EISDIR and
  // not EACCES.
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (!S_ISREG(st.st_mode)) return EINVAL;
  if (::access(path.c_str(), R_OK) != 0) return errno;
  return 0;
}

NamesBeneath::NamesBeneath(const std::string& dir, bool keep_links)
    : dirfd_(::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)), dir_(dir), keep_links_(keep_links) {
  if (dirfd_ < 0) throw IoError(errno);
}

NamesBeneath::~NamesBeneath() { ::close(dirfd_); }

bool NamesBeneath::Stays(std::string_view relative) {
  const size_t slash = relative.rfind(kSeparator);
  const std::string_view folder = slash == std::string_view::npos ? std::string_view() : relative.substr(0, slash);
  // A folder's names mostly come one after another.
  if (!last_ || folder != *last_name_) {
    auto it = folders_.find(folder);
    if (it == folders_.end()) it = folders_.emplace(std::string(folder), Look(folder)).first;
    last_name_ = &it->first;
    last_ = &it->second;
  }
  if (!last_->stays) return false;
  if (!last_->read) {
    struct stat st;
    if (::fstatat(dirfd_, std::string(relative).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
      return errno == ENOENT || errno == ENOTDIR;
    return !S_ISLNK(st.st_mode) || LinkStays(relative);
  }
  const std::string_view leaf = relative.substr(slash == std::string_view::npos ? 0 : slash + 1);
  const std::vector<std::string>& links = last_->links;
  if (links.empty() || !std::binary_search(links.begin(), links.end(), leaf, std::less<>())) return true;
  return LinkStays(relative);
}

NamesBeneath::Folder NamesBeneath::Look(std::string_view folder) const {
  Folder facts;
  const int way = folder.empty() ? ::fcntl(dirfd_, F_DUPFD_CLOEXEC, 0) : OpenFolderBeneath(dirfd_, std::string(folder));
  if (way < 0) {
    facts.stays = FolderStays(folder);
    facts.read = true;  // nothing there to hold a link
    return facts;
  }
  facts.stays = true;
  const int fd = ::openat(way, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ::close(way);
  DirCloser dc{fd < 0 ? nullptr : ::fdopendir(fd)};
  if (!dc.d) {
    if (fd >= 0) ::close(fd);
    return facts;  // searchable, not readable: each name is looked at alone
  }
  for (;;) {
    errno = 0;
    const dirent* e = ::readdir(dc.d);
    if (!e) break;
    bool link = e->d_type == DT_LNK;
    if (e->d_type == DT_UNKNOWN) {
      struct stat st;
      link = ::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
    }
    if (link) facts.links.emplace_back(e->d_name);
  }
  if (errno != 0) {
    facts.links.clear();
    return facts;
  }
  std::sort(facts.links.begin(), facts.links.end());
  facts.read = true;
  return facts;
}

bool NamesBeneath::FolderStays(std::string_view folder) const {
  // Refused unless the way ends at something missing or at a file before
  // any link: nothing to follow there.
  for (size_t end = 0; end != std::string_view::npos;) {
    end = folder.find(kSeparator, end + 1);
    const std::string part(folder.substr(0, end));
    struct stat st;
    if (::fstatat(dirfd_, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    if (S_ISLNK(st.st_mode)) return false;
    if (!S_ISDIR(st.st_mode)) return true;
  }
  return false;  // real folders that cannot be opened beneath: another mount, no access
}

bool NamesBeneath::LinkStays(std::string_view relative) {
  if (keep_links_) {
    KeptLink link;
    Message reason;
    return KeepsLinkBeneath(dirfd_, relative, link, reason);
  }
  if (real_dir_.empty()) {
    real_dir_ = RealPath(dir_);
    if (real_dir_.empty()) return false;
    if (real_dir_.back() != kSeparator) real_dir_ += kSeparator;
  }
  // Where the link leads, every link on the way followed; an absolute link
  // into the tree stays as well as a relative one.
  char* target = ::realpath((real_dir_ + std::string(relative)).c_str(), nullptr);
  if (!target) return false;  // dangling, a loop
  const std::string led(target);
  std::free(target);
  struct stat st;
  return led.size() > real_dir_.size() && led.compare(0, real_dir_.size(), real_dir_) == 0 &&
         ::stat(led.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) == 1; }

}  // namespace zq
