#include "output/packer.h"

#include <libdeflate.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <stop_token>
#include <thread>

#include "output/checksums.h"
#include "output/entry_names.h"
#include "output/job_files.h"
#include "output/manifest.h"
#include "output/pack_plan.h"
#include "platform/byte_source.h"
#include "platform/fs.h"
#include "platform/error.h"
#include "platform/memory.h"
#include "platform/message_patterns.h"
#include "platform/names.h"
#include "platform/read_file.h"
#include "platform/replace_file.h"
#include "zip/compressed_sink.h"
#include "zip/deflate_join.h"
#include "zip/tar_reader.h"
#include "zip/tar_writer.h"
#include "zip/zip_reader.h"
#include "zip/zip_writer.h"

namespace zq {

namespace {

// Deflate saving less than this share of a file's bytes is not worth
// inflating on every unpacking: the file is stored.
constexpr uint64_t kStoreShare = 64;

// The most bytes a deflate result may take to be kept rather than stored.
size_t DeflateRoom(size_t size) { return size - std::max<size_t>(1, size / kStoreShare); }

// What an exception says, to follow "Cannot make <archive>: ".
MessagePart ReasonOf(const std::exception& e) {
  if (const auto* error = dynamic_cast<const Error*>(&e)) return error->message();
  if (dynamic_cast<const std::bad_alloc*>(&e)) return SystemErrorMessage(ENOMEM);
  return std::string(e.what());
}

Message FailureOf(const std::string& archive, const std::exception& e) {
  return Message(msg::kCannotMake, archive, ReasonOf(e));
}

// An archive's comment: the manifest line, then the CRC-32 of its central
// directory, so that a directory changed since it was written is known.
std::string ZipComment(const std::string& digest, uint32_t central_crc) {
  char crc[16];
  std::snprintf(crc, sizeof crc, "%08x", central_crc);
  return ManifestLine(digest) + " cd-crc32:" + crc;
}

zip::Compression CompressionOf(ArchiveFormat format) {
  return format == ArchiveFormat::kTarGz ? zip::Compression::kGzip
         : format == ArchiveFormat::kTarXz ? zip::Compression::kXz
                                           : zip::Compression::kZstd;
}

// The digest that a ZIP archive carries, when it stands whole: its end
// records end the file, and its central directory is the one its comment
// names. "" when there is none.
std::string ZipDigest(ByteSource& source) {
  zip::Directory dir;
  std::string central;
  if (!zip::ReadDirectory(source, dir) || !zip::ReadCentralBytes(source, dir, central)) return {};
  const std::string digest = DigestOfManifest(dir.comment);
  if (digest.empty() || dir.comment != ZipComment(digest, zip::Crc32(0, central.data(), central.size()))) return {};
  return digest;
}

// The digest that a tarball carries, when its stream ends whole: the
// comment at its start, and the end as the format checks it cheaply.
std::string TarDigest(ByteSource& source, ArchiveFormat format) {
  const std::string digest = DigestOfManifest(zip::TarComment(source));
  if (digest.empty() || !zip::StreamEndsWhole(source, CompressionOf(format))) return {};
  return digest;
}

// The digest that the archive of `format` at `path` carries, with the
// file's facts as it was opened; "" when there is none.
std::string StoredDigest(const std::string& path, ArchiveFormat format, FileFacts& facts) {
  InputFile in;
  if (!in.Open(path)) return {};
  facts = in.Facts();
  FileSource source(in);
  return format == ArchiveFormat::kZip ? ZipDigest(source) : TarDigest(source, format);
}

// What one file (or one piece of one) became.
struct FileOut {
  uint32_t entry;
  uint16_t method;
  uint32_t crc;
  uint64_t size, compressed;
  int64_t mtime;
  unsigned mode;
  size_t at;  // where its data starts in the task's buffer
};

// How a large file is packed, decided by its first piece.
struct LargeFile {
  int method = -1;  // -1 while the first piece is at work
  bool failed = false;
};

struct Task {
  PackTask plan;
  std::shared_ptr<LargeFile> large;          // a piece's file
  std::unique_ptr<PageBuffer> buffer;        // the compressed data, from the pool
  size_t used = 0;                           // bytes of it
  std::vector<FileOut> files;
  Message failure;  // empty for a task that stopped for a cancel or for its first piece's failure
  bool failed = false;
  bool done = false;
};

struct Archive {
  int category = 0;
  ArchiveFormat format = ArchiveFormat::kZip;
  const std::vector<std::string>* names = nullptr;
  PackOutcome* outcome = nullptr;
  ReplacementFile out;
  // What was found when the files were looked at: the sizes for the plan;
  // with a manifest or links kept every file's facts, and the links' targets.
  FilesLookedAt looked;
  size_t first_unlooked = SIZE_MAX;  // the first name whose file could not be looked at
  std::vector<FileFacts> facts;
  std::map<uint32_t, std::string> links;  // by entry: the target of a link kept as a link
  std::string digest;                     // the manifest digest, with a manifest
  bool up_to_date = false;                // its file carries the digest already: not packed
  FileFacts stored;                       // its file's facts when it was found up to date
  PackPlan plan;
  size_t next = 0;       // the next task to hand out
  bool stopped = false;  // failed or done: nothing more is handed out
  std::deque<std::unique_ptr<Task>> issued;  // handed out and not yet written, in order
  std::shared_ptr<LargeFile> large;          // the large file whose pieces are being handed out
  bool cancelled = false;
  bool ended = false;  // its writer has ended
};

// The buffers that tasks compress into, made as they are first needed and
// then passed from task to task: at most `limit` exist, so memory is bounded
// whatever the files, and no buffer is mapped and unmapped again while
// packing. Guarded by the packer's mutex.
class BufferPool {
 public:
  BufferPool(size_t limit, size_t capacity) : limit_(limit), capacity_(capacity) {}
  bool CanGive() const { return !free_.empty() || made_ < limit_; }
  // A free buffer, or null where a new one is to be made (outside the lock) by Make().
  std::unique_ptr<PageBuffer> Take() {
    if (free_.empty()) {
      ++made_;
      return nullptr;
    }
    std::unique_ptr<PageBuffer> buffer = std::move(free_.back());
    free_.pop_back();
    return buffer;
  }
  std::unique_ptr<PageBuffer> Make() const { return std::make_unique<PageBuffer>(capacity_); }
  void GiveBack(std::unique_ptr<PageBuffer> buffer) {
    if (buffer)
      free_.push_back(std::move(buffer));
    else
      --made_;  // one that was never made
  }

 private:
  size_t limit_, capacity_;
  size_t made_ = 0;
  std::vector<std::unique_ptr<PageBuffer>> free_;
};

// What a worker keeps from task to task.
struct Worker {
  zip::Compressor compressor;
  InputFile in;
  PageBuffer input;  // a whole file of a run, or a piece, and one byte more
};

class Packer {
 public:
  // `source_fd`: the source directory, every file is opened beneath it.
  Packer(const PackJob& job, int source_fd, PackProgress* progress, const std::atomic<bool>* cancel)
      : job_(job),
        source_fd_(source_fd),
        progress_(progress),
        cancel_(cancel),
        piece_(std::max<size_t>(job.piece_size, 4096)),
        workers_(JobThreads(job)),
        cores_(workers_),
        // Enough buffers for every worker to find one while the writers drain theirs.
        pool_(std::min<size_t>(4 * static_cast<size_t>(workers_) + 4, 64),
              zip::PieceCapacity(piece_)) {}

  // Looks at every file of every archive, then packs them all; a failure is
  // left in the archive's outcome.
  void Run(const std::vector<Archive*>& archives) {
    archives_ = archives;
    // Every archive is planned before the first byte is counted, so that the
    // progress knows the whole amount from its start.
    LookAtFiles();
    RunThreads(archives_.size(), [this](size_t i) { PlanEntry(i); });
    std::vector<Archive*> packing, tarballs;
    for (Archive* a : archives_) {
      if (a->outcome->error.empty()) a->outcome->error = a->plan.failure;
      if (a->outcome->error.empty()) a->outcome->error = AbandonedFailure(*a);
      if (a->outcome->error.empty() && !a->up_to_date)
        (a->format == ArchiveFormat::kZip ? packing : tarballs).push_back(a);
    }
    if (Stopping() || (packing.empty() && tarballs.empty())) return;
    size_t tasks = 0;
    for (Archive* a : packing) tasks += a->plan.tasks.size();
    for (const auto* list : {&packing, &tarballs})
      for (Archive* a : *list)
        if (progress_) progress_->AddTotal(a->plan.files, a->plan.bytes);
    // The tarballs once the ZIP archives are written: each has the cores
    // its compressor's share gives it.
    if (!packing.empty()) PackZipArchives(packing, tasks);
    if (tarballs.empty()) return;
    if (!Stopping()) return PackTarballs(tarballs);
    for (Archive* a : tarballs) a->outcome->error = AbandonedFailure(*a);
  }

 private:
  void PackZipArchives(std::vector<Archive*>& packing, size_t tasks) {
    // No more workers than tasks: a few small files need no compressor per core.
    workers_ = static_cast<int>(std::clamp<size_t>(tasks, 1, static_cast<size_t>(workers_)));
    // The compressors (650 KiB each at level 6) are made here, on the calling
    // thread, whose heap hands them back once they go; made on the workers'
    // threads they stayed in those threads' heaps after packing.
    std::vector<Worker> workers(static_cast<size_t>(workers_));
    try {
      for (Worker& w : workers) {
        w.input = PageBuffer(piece_ + 1);
        // A clear failure, rather than a worker that cannot compress.
        w.compressor = zip::MakeCompressor(std::clamp(job_.level, 1, 12));
      }
    } catch (const std::exception& e) {
      for (Archive* a : packing) a->outcome->error = FailureOf(a->outcome->archive, e);
      return;
    }
    archives_ = packing;
    pending_ = packing.size();
    for (Archive* a : packing) {
      a->stopped = a->plan.tasks.empty();
      if (a->stopped) --pending_;
    }
    RunThreads(packing.size() + workers.size(), [&](size_t i) {
      if (i < packing.size())
        WriterEntry(*packing[i]);
      else
        WorkerEntry(workers[i - packing.size()]);
    });
    // A writer that never started: the pool was abandoned.
    for (Archive* a : packing)
      if (!a->ended) a->outcome->error = AbandonedFailure(*a);
  }

  // Runs `entry(0)` .. `entry(count - 1)`, each on a thread of its own, and
  // waits for them all. A thread that cannot be started abandons the pool.
  void RunThreads(size_t count, const std::function<void(size_t)>& entry) {
    std::vector<std::jthread> threads;
    try {
      threads.reserve(count);
      for (size_t i = 0; i < count; ++i) threads.emplace_back([&entry, i] { entry(i); });
    } catch (const std::exception& e) {
      Abandon(e);
    }
    // The threads are joined as they go.
  }

  // A failure outside any task: every archive still going fails by it.
  void Abandon(const std::exception& e) {
    {
      std::lock_guard lock(mutex_);
      if (!abandoned_) abandoned_reason_ = ReasonOf(e);
      abandoned_ = true;
    }
    stop_.request_stop();
  }


  // The failure of `a` when the pool was abandoned; empty when it was not.
  Message AbandonedFailure(const Archive& a) {
    std::lock_guard lock(mutex_);
    return abandoned_reason_ ? Message(msg::kCannotMake, a.outcome->archive, *abandoned_reason_) : Message();
  }

  // True once packing is to stop: a cancel asked for, or the pool abandoned.
  // A cancel is seen between files and pieces, and every thread waiting is
  // woken by the stop.
  bool Stopping() {
    if (!stop_.stop_requested() && cancel_ && cancel_->load(std::memory_order_relaxed)) stop_.request_stop();
    return stop_.stop_requested();
  }

  // ---- looking at the files

  // Every file of every archive is looked at before any is packed, by as
  // many threads as will pack them: chunks of names taken in turn, each up
  // to a file that cannot be looked at. A chunk past an archive's first such
  // file is left: what comes after it does not count.
  void LookAtFiles() {
    std::vector<std::pair<size_t, size_t>> chunks;  // archive, first name
    for (size_t k = 0; k < archives_.size(); ++k) {
      Archive& a = *archives_[k];
      a.looked.sizes.resize(a.names->size());
      if (KeepsFacts()) a.facts.resize(a.names->size());
      for (size_t from = 0; from < a.names->size(); from += kLookChunk) chunks.emplace_back(k, from);
    }
    std::atomic<size_t> next{0};
    RunThreads(std::min(chunks.size(), static_cast<size_t>(workers_)), [&](size_t) {
      try {
        for (size_t c; (c = next.fetch_add(1)) < chunks.size();) LookAtChunk(chunks[c].first, chunks[c].second);
      } catch (const std::exception& e) {
        Abandon(e);
      }
    });
    for (Archive* a : archives_)
      if (a->first_unlooked < a->looked.sizes.size()) a->looked.sizes.resize(a->first_unlooked);
  }

  // Every file's facts are kept for the digest, and for the links kept.
  bool KeepsFacts() const { return job_.manifest || job_.keep_links; }

  void LookAtChunk(size_t k, size_t from) {
    Archive& a = *archives_[k];
    const std::vector<std::string>& names = *a.names;
    {
      std::lock_guard lock(mutex_);
      if (from > a.first_unlooked) return;
    }
    FilesBeneath files(source_fd_);
    for (size_t i = from; i < std::min(from + kLookChunk, names.size()); ++i) {
      if (Stopping()) return;
      FileFacts facts;
      Message reason;
      bool is_link = false;
      KeptLink link;
      if (!LookAtFile(job_, files, names[i], facts, is_link, link, reason)) {
        std::lock_guard lock(mutex_);
        if (i < a.first_unlooked) {
          a.first_unlooked = i;
          a.looked.failure = std::move(reason);
        }
        return;
      }
      // Each name by one thread only.
      a.looked.sizes[i] = facts.size;
      if (KeepsFacts()) a.facts[i] = facts;
      if (is_link) {
        std::lock_guard lock(mutex_);
        a.links.emplace(static_cast<uint32_t>(i), std::move(link.target));
      }
    }
  }

  void PlanEntry(size_t k) {
    Archive& a = *archives_[k];
    try {
      if (Stopping()) return;
      const std::string& root = job_.roots[static_cast<size_t>(a.category)];
      a.plan = PlanArchive(*a.names, a.looked, a.outcome->archive, job_.source_dir, piece_,
                           root.empty() ? 0 : root.size() + 1);
      if (!a.plan.failure.empty() || !job_.manifest) return;
      a.digest = Digest(a);
      if (!job_.force && StoredDigest(a.outcome->archive, a.format, a.stored) == a.digest) {
        a.up_to_date = a.outcome->up_to_date = true;
        a.outcome->files = a.plan.files;
        a.outcome->size = a.stored.size;
      }
    } catch (const std::exception& e) {
      a.plan.tasks.clear();
      a.plan.failure = FailureOf(a.outcome->archive, e);
    }
  }

  // The manifest digest of what goes into `a`: its entries as looked at, and
  // everything else its bytes depend on.
  std::string Digest(const Archive& a) const {
    std::string inputs = std::string(FormatWord(a.format)) + "\n";
    inputs += "level " + std::to_string(std::clamp(job_.level, 1, 12)) + "\n";
    inputs += "piece " + std::to_string(piece_) + "\n";
    inputs += job_.fixed_time ? "time " + std::to_string(*job_.fixed_time) + "\n" : "time of each file\n";
    inputs += "root " + job_.roots[static_cast<size_t>(a.category)] + "\n";
    inputs += job_.manifest_settings;
    ManifestDigest digest(inputs);
    const std::vector<std::string>& names = *a.names;
    for (size_t i = 0; i < names.size(); ++i) {
      const auto link = a.links.find(static_cast<uint32_t>(i));
      digest.Entry(names[i], a.facts[i], link == a.links.end() ? std::string_view() : std::string_view(link->second));
    }
    return digest.Finish();
  }

  // ---- the workers

  void WorkerEntry(Worker& w) {
    try {
      WorkerLoop(w);
    } catch (const std::exception& e) {
      Abandon(e);
    }
  }

  // Takes the next task of the archive with the fewest out, compresses it,
  // and again, until nothing is left to hand out or packing stops.
  void WorkerLoop(Worker& w) {
    const std::stop_token stop = stop_.get_token();
    std::unique_lock lock(mutex_);
    for (;;) {
      Archive* a = nullptr;
      if (!work_cv_.wait(lock, stop, [&] { return pending_ == 0 || (a = NextArchive()) != nullptr; }) || !a) break;
      Task& t = Issue(*a);
      lock.unlock();
      try {
        if (!t.buffer) t.buffer = pool_.Make();
        if (t.plan.IsPiece())
          CompressPiece(*a, t, w);
        else
          CompressRun(*a, t, w);
      } catch (const std::exception& e) {
        Fail(t, FailureOf(a->outcome->archive, e));
      }
      w.in.Close();
      lock.lock();
      t.done = true;
      if (t.large && t.plan.piece == 0 && t.large->method < 0) t.large->failed = true;
      done_cv_.notify_all();
    }
    lock.unlock();
    work_cv_.notify_all();
  }

  // The archive with the fewest tasks out whose next task may be handed out
  // now: one with tasks left, while the pool has a buffer for it.
  Archive* NextArchive() {
    if (!pool_.CanGive()) return nullptr;
    Archive* best = nullptr;
    for (Archive* a : archives_)
      if (!a->stopped && (!best || a->issued.size() < best->issued.size())) best = a;
    return best;
  }

  Task& Issue(Archive& a) {
    auto task = std::make_unique<Task>();
    task->plan = a.plan.tasks[a.next++];
    if (task->plan.IsPiece()) {
      if (task->plan.piece == 0) a.large = std::make_shared<LargeFile>();
      task->large = a.large;
    }
    task->buffer = pool_.Take();
    if (a.next == a.plan.tasks.size()) Settle(a);
    a.issued.push_back(std::move(task));
    return *a.issued.back();
  }

  // Nothing more will be handed out for `a`.
  void Settle(Archive& a) {
    if (a.stopped) return;
    a.stopped = true;
    --pending_;
    work_cv_.notify_all();
  }

  static void Fail(Task& t, Message failure) {
    t.failed = true;
    if (t.failure.empty()) t.failure = std::move(failure);
  }

  // Opens the file of entry `i`; false with the failure set in `t`.
  bool Open(Archive& a, Task& t, uint32_t i, InputFile& in, std::string& path) {
    const std::string& name = (*a.names)[i];
    path = JoinPath(job_.source_dir, name);
    if (progress_) progress_->Started(a.category, name);
    if (!in.OpenBeneath(source_fd_, name)) {
      Fail(t, Message(msg::kCannotReadFile, path, in.Reason()));
      return false;
    }
    return true;
  }

  static Message Changed(const std::string& path) { return Message(msg::kChangedWhilePacked, path); }

  // A run of whole files, each read at once and compressed into the task's buffer.
  void CompressRun(Archive& a, Task& t, Worker& w) {
    uint64_t listed = 0;
    std::string path;
    char* const out = t.buffer->data();
    char* const input = w.input.data();
    t.files.reserve(t.plan.count);
    for (uint32_t i = t.plan.first; i < t.plan.first + t.plan.count; ++i) {
      if (Stopping()) return Fail(t, {});
      if (const auto link = a.links.find(i); link != a.links.end()) {
        // A link kept as a link: its target is its data, stored as it is.
        const std::string& target = link->second;
        if (progress_) progress_->Started(a.category, (*a.names)[i]);
        listed += target.size();
        const FileFacts& facts = a.facts[i];
        FileOut f{i,           zip::kMethodStored, zip::Crc32(0, target.data(), target.size()), target.size(),
                  target.size(), facts.mtime,      facts.mode,                                   t.used};
        std::memcpy(out + f.at, target.data(), target.size());
        t.used = f.at + f.compressed;
        t.files.push_back(f);
        if (progress_) progress_->AddBytes(target.size());
        continue;
      }
      if (!Open(a, t, i, w.in, path)) return;
      const FileFacts& facts = w.in.Facts();
      // The run was sized by the sizes seen first: a file grown since then
      // must not make it hold more.
      listed += facts.size;
      if (listed > t.plan.bytes) return Fail(t, Changed(path));
      const size_t size = static_cast<size_t>(facts.size);
      // One byte more than the size tells a file that grows.
      const int64_t got = w.in.ReadAt(input, size + 1, 0);
      if (got < 0) return Fail(t, Message(msg::kCannotReadFile, path, w.in.Reason()));
      if (static_cast<uint64_t>(got) != size) return Fail(t, Changed(path));
      w.in.Close();
      FileOut f{i, zip::kMethodStored, zip::Crc32(0, input, size), size, size, facts.mtime, facts.mode, t.used};
      const size_t room = size > 0 ? DeflateRoom(size) : 0;
      const size_t n = room > 0 ? libdeflate_deflate_compress(w.compressor.get(), input, size, out + f.at, room) : 0;
      if (n > 0) {
        f.method = zip::kMethodDeflated;
        f.compressed = n;
      } else {
        std::memcpy(out + f.at, input, size);
      }
      t.used = f.at + f.compressed;
      t.files.push_back(f);
      if (progress_) progress_->AddBytes(size);
    }
  }

  // One piece of a large file. The first piece decides whether the file is
  // deflated or stored; a deflated piece that more follow is made one that
  // the next may join (MakeNotFinal), or else stored blocks of the stream.
  void CompressPiece(Archive& a, Task& t, Worker& w) {
    const PackTask& s = t.plan;
    std::string path;
    if (Stopping()) return Fail(t, {});
    if (!Open(a, t, s.first, w.in, path)) return;
    const FileFacts& facts = w.in.Facts();
    if (facts.size != s.bytes) return Fail(t, Changed(path));
    const uint64_t offset = uint64_t{s.piece} * piece_;
    const size_t size = static_cast<size_t>(std::min<uint64_t>(piece_, s.bytes - offset));
    const bool last = s.piece + 1 == s.pieces;
    char* const input = w.input.data();
    char* const out = t.buffer->data();
    const int64_t got = w.in.ReadAt(input, last ? size + 1 : size, offset);
    if (got < 0) return Fail(t, Message(msg::kCannotReadFile, path, w.in.Reason()));
    if (static_cast<uint64_t>(got) != size) return Fail(t, Changed(path));
    w.in.Close();
    FileOut f{s.first, zip::kMethodStored, zip::Crc32(0, input, size), size, size, facts.mtime, facts.mode, 0};
    int method;
    size_t n = 0;
    if (s.piece == 0) {
      n = libdeflate_deflate_compress(w.compressor.get(), input, size, out, DeflateRoom(size));
      method = n > 0 ? zip::kMethodDeflated : zip::kMethodStored;
      std::lock_guard lock(mutex_);
      t.large->method = method;
      done_cv_.notify_all();
    } else {
      std::unique_lock lock(mutex_);
      if (!done_cv_.wait(lock, stop_.get_token(), [&] { return t.large->method >= 0 || t.large->failed; }) ||
          t.large->failed)
        return Fail(t, {});
      method = t.large->method;
    }
    if (method == zip::kMethodDeflated) {
      if (s.piece > 0)
        n = libdeflate_deflate_compress(w.compressor.get(), input, size, out,
                                        libdeflate_deflate_compress_bound(w.compressor.get(), size));
      t.used = last ? n : zip::JoinablePiece(input, size, out, n);
      f.method = zip::kMethodDeflated;
      f.compressed = t.used;
    } else {
      std::memcpy(out, input, size);
      t.used = size;
    }
    t.files.push_back(f);
    if (progress_) progress_->AddBytes(size);
  }

  // ---- the writers

  void WriterEntry(Archive& a) {
    Message failure;
    try {
      failure = WriterLoop(a);
    } catch (const std::exception& e) {
      failure = FailureOf(a.outcome->archive, e);
    }
    // Whatever is still out is waited for, its buffers kept for the others.
    bool abandoned;
    {
      std::unique_lock lock(mutex_);
      Settle(a);
      done_cv_.wait(lock, [&] {
        return std::all_of(a.issued.begin(), a.issued.end(), [](const auto& t) { return t->done; });
      });
      for (auto& t : a.issued) pool_.GiveBack(std::move(t->buffer));
      a.issued.clear();
      abandoned = abandoned_;
    }
    if (abandoned && failure.empty()) failure = AbandonedFailure(a);
    work_cv_.notify_all();
    Ended(a, failure, Stopping() && !abandoned);
  }

  // A writer's end: a cancelled or failed archive's file is discarded.
  void Ended(Archive& a, const Message& failure, bool cancelled) {
    if (cancelled) {
      a.cancelled = true;
      a.out.Discard();
    } else if (!failure.empty()) {
      a.outcome->error = failure;
      a.out.Discard();
    }
    if (progress_) progress_->Finished(a.category);
    a.ended = true;
  }

  // The next finished task of `a`, in list order; null once packing stops.
  std::unique_ptr<Task> NextFinished(Archive& a) {
    std::unique_lock lock(mutex_);
    if (!done_cv_.wait(lock, stop_.get_token(), [&] { return !a.issued.empty() && a.issued.front()->done; }))
      return nullptr;
    std::unique_ptr<Task> t = std::move(a.issued.front());
    a.issued.pop_front();
    return t;
  }

  void GiveBack(Task& t) {
    // Only the pages this task used stay with the buffer: a buffer that once
    // held a stored piece would keep a whole MiB for every task after it.
    if (t.buffer) t.buffer->HandBackAfter(t.used);
    {
      std::lock_guard lock(mutex_);
      pool_.GiveBack(std::move(t.buffer));
    }
    work_cv_.notify_all();
  }

  // Writes the archive from its finished tasks, in order: the entries' bytes
  // do not depend on which worker made them, nor when.
  Message WriterLoop(Archive& a) {
    std::optional<HashingSink> hashing;
    Message failure;
    ByteSink* const sink = CreateFile(a, hashing, failure);
    if (!sink) return failure;
    zip::Writer zip(*sink, job_.fixed_time.has_value(), job_.roots[static_cast<size_t>(a.category)]);
    zip::Entry large;  // the large file being written
    for (size_t i = 0; i < a.plan.tasks.size(); ++i) {
      std::unique_ptr<Task> t = NextFinished(a);
      if (!t || Stopping()) return {};
      struct Returned {
        Packer& packer;
        Task& task;
        ~Returned() { packer.GiveBack(task); }
      } returned{*this, *t};
      if (t->failed) return t->failure;
      for (const FileOut& f : t->files) {
        const std::string& name = (*a.names)[f.entry];
        const int64_t mtime = job_.fixed_time ? *job_.fixed_time : f.mtime;
        const char* data = t->buffer->data() + f.at;
        if (!t->plan.IsPiece()) {
          zip::Entry e{name, f.method, f.crc, f.size, f.compressed, mtime, f.mode, 0, false};
          if (!zip.Local(e) || !zip.Data(data, f.compressed)) return WriteFailure(a);
          zip.Central(e);
          if (progress_) progress_->AddFile();
          continue;
        }
        const PackTask& s = t->plan;
        if (s.piece == 0) {
          large = zip::Entry{name, f.method, 0, s.bytes, 0, mtime, f.mode, 0, s.bytes > zip::kLocalZip64Above};
          // Its header is filled in once the last piece is written.
          if (hashing) hashing->Defer();
          if (!zip.Local(large)) return WriteFailure(a);
        }
        large.crc = s.piece == 0 ? f.crc : zip::CombineCrc32(large.crc, f.crc, f.size);
        large.compressed += f.compressed;
        if (!zip.Data(data, f.compressed)) return WriteFailure(a);
        if (s.piece + 1 == s.pieces) {
          if (!zip.Patch(large) || (hashing && !hashing->CatchUp())) return WriteFailure(a);
          zip.Central(large);
          if (progress_) progress_->AddFile();
        }
      }
    }
    const std::string comment = job_.manifest ? ZipComment(a.digest, zip.CentralCrc()) : std::string();
    if (!zip.End(comment) || !FinishFile(a, hashing, zip.Entries())) return WriteFailure(a);
    return {};
  }

  // Makes the new file of `a`: what its format writes to, the file itself or,
  // with a checksums file, `hashing`, which hashes it as it is written. Null
  // with `failure` set when it cannot be made.
  ByteSink* CreateFile(Archive& a, std::optional<HashingSink>& hashing, Message& failure) const {
    if (!a.out.Create(a.outcome->archive)) {
      failure = Message(msg::kCannotCreateFileBecause, a.outcome->archive, a.out.Reason());
      return nullptr;
    }
    if (job_.checksums.empty()) return &a.out;
    return &hashing.emplace(a.out);
  }

  static Message WriteFailure(const Archive& a) {
    return Message(msg::kCannotWriteFileBecause, a.outcome->archive, a.out.Reason());
  }

  // The file's end once its format's is written: its hash taken, its bytes
  // flushed, its `files` entries counted. False as a write fails.
  static bool FinishFile(Archive& a, std::optional<HashingSink>& hashing, uint64_t files) {
    if ((hashing && !hashing->Hex(a.outcome->sha256)) || !a.out.Finish()) return false;
    a.outcome->files = files;
    a.outcome->size = a.out.Size();
    return true;
  }

  // ---- the tarballs

  // Every tarball, those of one format after another, as many at once and
  // on as many threads each as the compressors' budget lets the cores.
  void PackTarballs(const std::vector<Archive*>& tarballs) {
    for (const ArchiveFormat format : kArchiveFormats) {
      std::vector<Archive*> mine;
      for (Archive* a : tarballs)
        if (a->format == format) mine.push_back(a);
      if (mine.empty()) continue;
      const zip::Compression c = CompressionOf(format);
      const zip::StreamShare share =
          zip::ShareOf(c, static_cast<int>(mine.size()), cores_,
                       job_.compressor_memory > 0 ? job_.compressor_memory : zip::kCompressorBudget);
      std::optional<zip::DeflatePool> pool;
      try {
        if (c == zip::Compression::kGzip) pool.emplace(share.threads);
      } catch (const std::exception& e) {
        for (Archive* a : mine) {
          a->outcome->error = FailureOf(a->outcome->archive, e);
          a->ended = true;
        }
        continue;
      }
      std::atomic<size_t> next{0};
      RunThreads(static_cast<size_t>(std::min<int>(share.at_once, static_cast<int>(mine.size()))), [&](size_t) {
        for (size_t k; (k = next.fetch_add(1)) < mine.size();) TarballEntry(*mine[k], pool ? &*pool : nullptr, share.threads);
      });
    }
    // A tarball never started: the threads could not be.
    for (Archive* a : tarballs)
      if (!a->ended && a->outcome->error.empty()) a->outcome->error = AbandonedFailure(*a);
  }

  void TarballEntry(Archive& a, zip::DeflatePool* pool, int threads) {
    Message failure;
    try {
      failure = TarLoop(a, pool, threads);
    } catch (const std::exception& e) {
      failure = FailureOf(a.outcome->archive, e);
    }
    Ended(a, failure, Stopping());
  }

  // Writes one tarball: each name's file read in list order through the
  // tar writer into the compressed stream.
  Message TarLoop(Archive& a, zip::DeflatePool* pool, int threads) {
    if (Stopping()) return {};
    std::optional<HashingSink> hashing;
    Message failure;
    ByteSink* const sink = CreateFile(a, hashing, failure);
    if (!sink) return failure;
    const zip::Compression c = CompressionOf(a.format);
    const std::unique_ptr<zip::CompressedSink> stream = c == zip::Compression::kGzip ? zip::MakeGzipSink(*sink, *pool)
                                                        : c == zip::Compression::kZstd
                                                            ? zip::MakeZstdSink(*sink, threads)
                                                            : zip::MakeXzSink(*sink, threads);
    zip::TarWriter tar(*stream, job_.roots[static_cast<size_t>(a.category)]);
    if (job_.manifest && !tar.Comment(ManifestLine(a.digest))) return WriteFailure(a);
    PageBuffer buffer(kTarChunk);
    InputFile in;
    const std::vector<std::string>& names = *a.names;
    for (uint32_t i = 0; i < names.size(); ++i) {
      if (Stopping()) return {};
      const std::string& name = names[i];
      if (progress_) progress_->Started(a.category, name);
      const auto link = a.links.find(i);
      if (link != a.links.end()) {
        const FileFacts& facts = a.facts[i];
        if (!tar.Add({name, facts.mode, TarTime(facts.mtime), 0, link->second})) return WriteFailure(a);
        if (progress_) {
          progress_->AddBytes(link->second.size());
          progress_->AddFile();
        }
        continue;
      }
      const std::string path = JoinPath(job_.source_dir, name);
      if (!in.OpenBeneath(source_fd_, name)) return Message(msg::kCannotReadFile, path, in.Reason());
      const FileFacts& facts = in.Facts();
      // The header says the size seen first: a file that changed since then
      // cannot be written under it.
      if (facts.size != a.looked.sizes[i]) return Changed(path);
      if (!tar.Add({name, facts.mode, TarTime(facts.mtime), facts.size, {}})) return WriteFailure(a);
      for (uint64_t at = 0;;) {
        if (Stopping()) return {};
        // One byte more than the size tells a file that grows.
        const int64_t got = in.ReadAt(buffer.data(), kTarChunk, at);
        if (got < 0) return Message(msg::kCannotReadFile, path, in.Reason());
        const uint64_t n = static_cast<uint64_t>(got);
        if (at + n > facts.size || (n == 0 && at < facts.size)) return Changed(path);
        if (n == 0) break;
        if (!tar.Data(buffer.data(), static_cast<size_t>(n))) return WriteFailure(a);
        at += n;
        if (progress_) progress_->AddBytes(n);
      }
      in.Close();
      if (progress_) progress_->AddFile();
    }
    if (!tar.End() || !stream->Finish() || !FinishFile(a, hashing, names.size())) return WriteFailure(a);
    return {};
  }

  // An entry's time in a tarball: SOURCE_DATE_EPOCH clamps it, so that no
  // file is newer than the release, and the same tree packs the same bytes.
  int64_t TarTime(int64_t mtime) const { return job_.fixed_time ? std::min(mtime, *job_.fixed_time) : mtime; }

  static constexpr size_t kTarChunk = size_t{1} << 20;  // read and written at a time

  const PackJob& job_;
  int source_fd_;
  PackProgress* progress_;
  const std::atomic<bool>* cancel_;
  size_t piece_;
  int workers_;
  int cores_;  // the threads the job may take
  std::vector<Archive*> archives_;
  std::stop_source stop_;
  std::mutex mutex_;
  // work_cv_: a task may be handed out (a buffer back, an archive settled);
  // done_cv_: a task is done, or a large file's first piece has decided.
  std::condition_variable_any work_cv_, done_cv_;
  BufferPool pool_;
  size_t pending_ = 0;  // archives that may still hand out work
  static constexpr size_t kLookChunk = 256;  // names looked at by one thread in turn
  bool abandoned_ = false;
  std::optional<MessagePart> abandoned_reason_;
};

// The result's outcomes, each with its archive's path, category and format.
void Outcomes(const PackJob& job, PackResult& result) {
  const std::vector<ArchiveSet> sets = ArchiveSets(job);
  result.archives.assign(sets.size() * kCategoryCount, PackOutcome());
  for (size_t k = 0; k < sets.size(); ++k)
    for (int c = 0; c < kCategoryCount; ++c) {
      PackOutcome& outcome = result.archives[k * kCategoryCount + static_cast<size_t>(c)];
      outcome.category = c;
      outcome.format = sets[k].format;
      outcome.archive = JobPath(job, (*sets[k].archives)[static_cast<size_t>(c)]);
    }
}

// The checksums file of every archive that stands now, made or up to date,
// in the categories' order. An archive up to date keeps the line the file
// has for it, where the file was written after the archive; else it is
// hashed again. A file that would not change is left as it is. `archives`:
// the result's, by the same index.
void WriteChecksums(const PackJob& job, const std::vector<std::unique_ptr<Archive>>& archives, PackResult& result) {
  const std::string path = JobPath(job, job.checksums);
  std::string old;
  FileFacts old_facts;
  Message reason;
  const bool had = StatRegularFile(path, old_facts, reason) && TryReadWholeFile(path, old);
  const std::map<std::string, std::string> old_lines = ReadChecksumLines(old);
  auto later = [](const FileFacts& a, const FileFacts& b) {
    return a.mtime > b.mtime || (a.mtime == b.mtime && a.mtime_nsec >= b.mtime_nsec);
  };
  std::string text;
  bool any = false;
  for (size_t k = 0; k < result.archives.size(); ++k) {
    PackOutcome& outcome = result.archives[k];
    if (!outcome.made && !outcome.up_to_date) continue;
    const std::string name = BareName(outcome.archive);
    if (outcome.up_to_date) {
      const auto line = old_lines.find(name);
      if (had && line != old_lines.end() && later(old_facts, archives[k]->stored))
        outcome.sha256 = line->second;
      else if (!HashFile(outcome.archive, outcome.sha256, reason)) {
        result.checksums_error = Message(msg::kCannotReadFile, outcome.archive, reason);
        return;
      }
    }
    text += ChecksumLine(outcome.sha256, name);
    any = true;
  }
  if (!any) return;
  result.checksums = path;
  if (had && text == old) return;
  try {
    ReplaceFile(path, text, Links::kReplace);
  } catch (const FileWriteError& e) {
    result.checksums = {};
    result.checksums_error = e.Detailed();
  }
}

PackResult PackAll(const PackJob& job, PackProgress* progress, const std::atomic<bool>* cancel) {
  PackResult result;
  Outcomes(job, result);
  // A name that leaves the source directory stops the whole run: nothing is written.
  bool refused = false;
  for (int c = 0; c < kCategoryCount; ++c) {
    Message refusal = EntryNameRefusal(job.names[static_cast<size_t>(c)], c, job.subdirectories);
    if (refusal.empty()) continue;
    for (PackOutcome& outcome : result.archives)
      if (outcome.category == c) outcome.error = refusal;
    refused = true;
  }
  if (refused) return result;
  const SourceFolder source(job.source_dir);
  if (source.fd < 0) {
    for (PackOutcome& outcome : result.archives)
      if (!job.names[static_cast<size_t>(outcome.category)].empty())
        outcome.error = Message(msg::kCannotReadSourceFolder, job.source_dir, source.reason);
    return result;
  }
  std::vector<std::unique_ptr<Archive>> archives(result.archives.size());
  std::vector<Archive*> packing;
  std::vector<std::pair<std::string, Message>> failed_dirs;  // directory, failure
  for (size_t k = 0; k < result.archives.size(); ++k) {
    PackOutcome& outcome = result.archives[k];
    const int c = outcome.category;
    if (job.names[static_cast<size_t>(c)].empty()) continue;
    // The destination directory, made before the first archive.
    std::string dir = DirPart(outcome.archive);
    while (dir.size() > 1 && dir.back() == kSeparator) dir.pop_back();
    Message reason;
    auto known = std::find_if(failed_dirs.begin(), failed_dirs.end(), [&](const auto& d) { return d.first == dir; });
    if (known != failed_dirs.end()) {
      outcome.error = known->second;
      continue;
    }
    if (!dir.empty() && !MakeDirectories(dir, DirMode::kShared, reason)) {
      outcome.error = Message(msg::kCannotCreateDirectory, dir, reason);
      failed_dirs.emplace_back(dir, outcome.error);
      continue;
    }
    auto& a = archives[k];
    a = std::make_unique<Archive>();
    a->category = c;
    a->format = outcome.format;
    a->names = &job.names[static_cast<size_t>(c)];
    a->outcome = &outcome;
    packing.push_back(a.get());
  }
  if (!packing.empty()) {
    Packer packer(job, source.fd, progress, cancel);
    packer.Run(packing);
  }

  result.cancelled = cancel && cancel->load();
  for (size_t k = 0; k < result.archives.size(); ++k) {
    auto& a = archives[k];
    PackOutcome& outcome = result.archives[k];
    if (!a || !outcome.error.empty()) continue;
    if (a->up_to_date) continue;
    if (result.cancelled || a->cancelled) {
      a->out.Discard();
      continue;
    }
    if (!a->out.Commit()) {
      outcome.error = Message(msg::kCannotCreateFileBecause, outcome.archive, a->out.Reason());
      continue;
    }
    outcome.made = true;
  }
  if (!job.checksums.empty() && !result.cancelled) WriteChecksums(job, archives, result);
  return result;
}

}  // namespace

PackResult PackArchives(const PackJob& job, PackProgress* progress, const std::atomic<bool>* cancel) {
  try {
    return PackAll(job, progress, cancel);
  } catch (const std::exception& e) {
    // Whatever was being written was discarded as it went.
    return FailedPacking(job, e);
  }
}

PackResult FailedPacking(const PackJob& job, const std::exception& e) {
  PackResult result;
  Outcomes(job, result);
  for (PackOutcome& outcome : result.archives)
    if (!job.names[static_cast<size_t>(outcome.category)].empty()) outcome.error = FailureOf(outcome.archive, e);
  return result;
}

}  // namespace zq
