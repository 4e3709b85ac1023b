#include "zip/compressed_sink.h"

#include <libdeflate.h>
#include <lzma.h>
#include <zstd.h>
#include <zstd_errors.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/memory.h"
#include "zip/deflate_join.h"

namespace zq::zip {

namespace {

// What the zstd and xz streams compress into before it goes out.
constexpr size_t kOutBuffer = size_t{256} << 10;

// zstd at its default level cuts the stream into jobs of 8 MiB (four times
// its 2 MiB window); a stream holds buffers of its own and each worker a
// job's input and output. Measured on 300 MB: 39 MiB resident with one
// worker, 57 with two, 82 with four, 131 with eight.
constexpr uint64_t kZstdStreamMemory = uint64_t{32} << 20;
constexpr uint64_t kZstdWorkerMemory = uint64_t{13} << 20;

// libdeflate tells no compressor's size; at level 6 it is below this.
constexpr uint64_t kDeflateCompressorMemory = uint64_t{1} << 20;

// A gzip member's fixed header: deflate, no flags, no time, no extra flags, Unix.
constexpr char kGzipHeader[] = {'\x1f', '\x8b', 8, 0, 0, 0, 0, 0, 0, 3};
// A final empty block with fixed codes, after stored blocks that are not final.
constexpr char kFinalEmptyBlock[] = {3, 0};

size_t GzipOutCapacity() { return PieceCapacity(kGzipPiece) + sizeof kFinalEmptyBlock; }

// One piece of a gzip stream: its bytes, then what they became.
struct Piece {
  Piece() : in(kGzipPiece), out(GzipOutCapacity()) {}
  PageBuffer in, out;
  size_t size = 0, used = 0;
  uint32_t crc = 0;
  bool last = false;  // keeps its final-block mark
  bool done = false;
};

}  // namespace

struct DeflatePool::Impl {
  explicit Impl(int thread_count) : limit(2 * static_cast<size_t>(std::max(1, thread_count)) + 4) {
    // Made before the threads start, and handed back when they have gone.
    for (int i = 0; i < std::max(1, thread_count); ++i) compressors.push_back(MakeCompressor(kGzipLevel));
    for (Compressor& c : compressors) threads.emplace_back([this, &c] { Loop(c.get()); });
  }
  ~Impl() {
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    work_cv.notify_all();
    threads.clear();  // joined
  }

  void Loop(libdeflate_compressor* c) {
    std::unique_lock lock(mutex);
    for (;;) {
      work_cv.wait(lock, [&] { return stop || !queue.empty(); });
      if (queue.empty()) return;
      Piece* p = queue.front();
      queue.pop_front();
      lock.unlock();
      Compress(*p, c);
      lock.lock();
      p->done = true;
      done_cv.notify_all();
    }
  }

  // A piece that more follow loses its final-block mark and ends on a byte
  // boundary, so that the next one joins it (or becomes stored blocks where
  // its stream cannot be joined); the last keeps the mark.
  static void Compress(Piece& p, libdeflate_compressor* c) {
    const char* in = p.in.data();
    char* out = p.out.data();
    p.crc = Crc32(0, in, p.size);
    const size_t room = p.out.capacity() - kNotFinalRoom - sizeof kFinalEmptyBlock;
    size_t n = libdeflate_deflate_compress(c, in, p.size, out, room);
    if (!p.last) {
      n = JoinablePiece(in, p.size, out, n);
    } else if (n == 0) {
      n = WriteStoredBlocks(in, p.size, out);
      std::memcpy(out + n, kFinalEmptyBlock, sizeof kFinalEmptyBlock);
      n += sizeof kFinalEmptyBlock;
    }
    p.used = n;
  }

  // Guarded by `mutex`.
  bool CanGive() const { return !free.empty() || made < limit; }
  std::unique_ptr<Piece> Take() {
    if (free.empty()) {
      ++made;
      return nullptr;  // to be made outside the lock
    }
    std::unique_ptr<Piece> p = std::move(free.back());
    free.pop_back();
    return p;
  }
  void GiveBack(std::unique_ptr<Piece> p) {
    if (!p) {
      --made;
      return;
    }
    p->size = p->used = 0;
    p->last = p->done = false;
    free.push_back(std::move(p));
  }

  const size_t limit;  // pieces in memory at most
  std::mutex mutex;
  // work_cv: a piece to compress, or the end; done_cv: a piece compressed or given back.
  std::condition_variable work_cv, done_cv;
  std::deque<Piece*> queue;
  std::vector<std::unique_ptr<Piece>> free;
  size_t made = 0;
  bool stop = false;
  std::vector<Compressor> compressors;
  std::vector<std::jthread> threads;
};

DeflatePool::DeflatePool(int threads) : impl_(std::make_unique<Impl>(threads)) {}
DeflatePool::~DeflatePool() = default;

namespace {

class GzipSink final : public CompressedSink {
 public:
  GzipSink(ByteSink& out, DeflatePool::Impl& pool) : out_(out), pool_(pool) {}
  ~GzipSink() override {
    // The workers may still hold pieces of a stream given up on.
    std::unique_lock lock(pool_.mutex);
    pool_.done_cv.wait(lock, [&] { return std::all_of(sent_.begin(), sent_.end(), [](auto& p) { return p->done; }); });
    for (auto& p : sent_) pool_.GiveBack(std::move(p));
    if (filling_) pool_.GiveBack(std::move(filling_));
    lock.unlock();
    pool_.done_cv.notify_all();
  }

  bool Write(const void* data, size_t size) override {
    if (!Started() || ended_) return false;
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
      if (!filling_ && !TakePiece()) return false;
      const size_t n = std::min(size, kGzipPiece - filling_->size);
      std::memcpy(filling_->in.data() + filling_->size, p, n);
      filling_->size += n;
      in_ += n;
      p += n;
      size -= n;
      if (filling_->size == kGzipPiece) Send();
    }
    return WriteFinished(false);
  }

  bool Finish() override {
    if (!Started() || ended_ || (!filling_ && !TakePiece())) return false;
    filling_->last = true;
    ended_ = true;
    Send();
    if (!WriteFinished(true)) return false;
    char trailer[8];
    const uint32_t fields[2] = {crc_, static_cast<uint32_t>(in_)};  // ISIZE: the size modulo 2^32
    for (int f = 0; f < 2; ++f)
      for (int i = 0; i < 4; ++i) trailer[4 * f + i] = static_cast<char>(fields[f] >> (8 * i));
    return Put(trailer, sizeof trailer);
  }

 private:
  bool Put(const void* data, size_t size) {
    if (!failed_ && !out_.Write(data, size)) failed_ = true;
    return !failed_;
  }
  bool Started() {
    if (!started_) started_ = Put(kGzipHeader, sizeof kGzipHeader);
    return started_ && !failed_;
  }

  // A piece to fill, once the pool has one; meanwhile this stream's own
  // finished pieces are written, so that waiting streams never hold up each other.
  bool TakePiece() {
    std::unique_lock lock(pool_.mutex);
    while (!pool_.CanGive()) {
      if (!sent_.empty() && sent_.front()->done) {
        lock.unlock();
        if (!WriteFront()) return false;
        lock.lock();
        continue;
      }
      pool_.done_cv.wait(lock);
    }
    filling_ = pool_.Take();
    if (filling_) return true;
    lock.unlock();
    try {
      filling_ = std::make_unique<Piece>();
    } catch (...) {
      lock.lock();
      pool_.GiveBack(nullptr);
      throw;
    }
    return true;
  }

  void Send() {
    {
      std::lock_guard lock(pool_.mutex);
      pool_.queue.push_back(filling_.get());
      sent_.push_back(std::move(filling_));
    }
    pool_.work_cv.notify_one();
  }

  // The finished pieces in order, all of them when `all`.
  bool WriteFinished(bool all) {
    for (;;) {
      {
        std::unique_lock lock(pool_.mutex);
        if (sent_.empty()) return true;
        if (!sent_.front()->done) {
          if (!all) return true;
          pool_.done_cv.wait(lock, [&] { return sent_.front()->done; });
        }
      }
      if (!WriteFront()) return false;
    }
  }

  // The first piece sent, which is done.
  bool WriteFront() {
    std::unique_ptr<Piece> p = std::move(sent_.front());
    sent_.pop_front();
    crc_ = first_ ? p->crc : CombineCrc32(crc_, p->crc, p->size);
    first_ = false;
    const bool ok = Put(p->out.data(), p->used);
    // Only the pages a piece used stay with it.
    p->out.HandBackAfter(p->used);
    {
      std::lock_guard lock(pool_.mutex);
      pool_.GiveBack(std::move(p));
    }
    pool_.done_cv.notify_all();
    return ok;
  }

  ByteSink& out_;
  DeflatePool::Impl& pool_;
  std::unique_ptr<Piece> filling_;
  std::deque<std::unique_ptr<Piece>> sent_;  // in the stream's order, not yet written
  uint32_t crc_ = 0;
  bool first_ = true;
  bool started_ = false;
  bool ended_ = false;
  bool failed_ = false;
};

// A library's failure, as the other layers see failures.
[[noreturn]] void ThrowZstd(size_t code) {
  if (ZSTD_getErrorCode(code) == ZSTD_error_memory_allocation) throw std::bad_alloc();
  throw std::runtime_error(std::string("zstd: ") + ZSTD_getErrorName(code));
}

[[noreturn]] void ThrowLzma(lzma_ret code) {
  if (code == LZMA_MEM_ERROR) throw std::bad_alloc();
  throw std::runtime_error("xz: liblzma failed (" + std::to_string(static_cast<int>(code)) + ")");
}

class ZstdSink final : public CompressedSink {
 public:
  ZstdSink(ByteSink& out, int threads) : out_(out), buffer_(kOutBuffer), cctx_(ZSTD_createCCtx()) {
    if (!cctx_) throw std::bad_alloc();
    for (const auto& [param, value] : {std::pair{ZSTD_c_compressionLevel, ZSTD_CLEVEL_DEFAULT},
                                       std::pair{ZSTD_c_checksumFlag, 1},
                                       std::pair{ZSTD_c_nbWorkers, std::max(1, threads)}}) {
      const size_t r = ZSTD_CCtx_setParameter(cctx_, param, value);
      if (ZSTD_isError(r)) ThrowZstd(r);
    }
  }
  ~ZstdSink() override { ZSTD_freeCCtx(cctx_); }

  bool Write(const void* data, size_t size) override {
    if (ended_) return false;  // nothing goes after the end
    ZSTD_inBuffer in{data, size, 0};
    while (in.pos < in.size)
      if (!Step(in, ZSTD_e_continue)) return false;
    in_ += size;
    return !failed_;
  }

  bool Finish() override {
    ZSTD_inBuffer in{nullptr, 0, 0};
    while (!ended_)
      if (!Step(in, ZSTD_e_end)) return false;
    return !failed_;
  }

 private:
  bool Step(ZSTD_inBuffer& in, ZSTD_EndDirective op) {
    if (failed_) return false;
    ZSTD_outBuffer o{buffer_.data(), buffer_.capacity(), 0};
    const size_t left = ZSTD_compressStream2(cctx_, &o, &in, op);
    if (ZSTD_isError(left)) ThrowZstd(left);
    if (o.pos > 0 && !out_.Write(buffer_.data(), o.pos)) failed_ = true;
    if (op == ZSTD_e_end && left == 0) ended_ = true;
    return !failed_;
  }

  ByteSink& out_;
  PageBuffer buffer_;
  ZSTD_CCtx* cctx_;
  bool failed_ = false, ended_ = false;
};

// liblzma's allocations: a large one (its encoders' tables, a block's
// buffers) mapped on its own, so that it goes back to the system when freed;
// from the heap, glibc kept what each stream freed, and four xz streams one
// after another held 337 MiB where one needs 170.
constexpr size_t kMappedFrom = size_t{1} << 20;
constexpr size_t kAllocHeader = 16;  // keeps malloc's alignment

void* LzmaAlloc(void*, size_t count, size_t size) {
  if (size != 0 && count > (SIZE_MAX - kAllocHeader) / size) return nullptr;
  const size_t bytes = count * size + kAllocHeader;
  try {
    PageBuffer* mapped = nullptr;
    char* base;
    if (bytes >= kMappedFrom) {
      mapped = new PageBuffer(bytes);
      base = mapped->data();
    } else {
      base = static_cast<char*>(std::malloc(bytes));
      if (!base) return nullptr;
    }
    std::memcpy(base, &mapped, sizeof mapped);
    return base + kAllocHeader;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void LzmaFree(void*, void* ptr) {
  if (!ptr) return;
  char* base = static_cast<char*>(ptr) - kAllocHeader;
  PageBuffer* mapped;
  std::memcpy(&mapped, base, sizeof mapped);
  if (mapped)
    delete mapped;
  else
    std::free(base);
}

const lzma_allocator kLzmaAllocator{LzmaAlloc, LzmaFree, nullptr};

lzma_mt XzOptions(int threads) {
  lzma_mt mt{};
  mt.threads = static_cast<uint32_t>(std::max(1, threads));
  mt.block_size = kXzBlock;
  mt.timeout = 0;  // no early output: the bytes depend on nothing but the input
  mt.preset = LZMA_PRESET_DEFAULT;
  mt.check = LZMA_CHECK_CRC64;
  return mt;
}

class XzSink final : public CompressedSink {
 public:
  XzSink(ByteSink& out, int threads) : out_(out), buffer_(kOutBuffer) {
    const lzma_mt mt = XzOptions(threads);
    stream_.allocator = &kLzmaAllocator;
    const lzma_ret r = lzma_stream_encoder_mt(&stream_, &mt);
    if (r != LZMA_OK) ThrowLzma(r);
  }
  ~XzSink() override { lzma_end(&stream_); }

  bool Write(const void* data, size_t size) override {
    if (ended_) return false;  // nothing goes after the end
    stream_.next_in = static_cast<const uint8_t*>(data);
    stream_.avail_in = size;
    while (stream_.avail_in > 0)
      if (!Step(LZMA_RUN)) return false;
    in_ += size;
    return !failed_;
  }

  bool Finish() override {
    stream_.next_in = nullptr;
    stream_.avail_in = 0;
    while (!ended_)
      if (!Step(LZMA_FINISH)) return false;
    return !failed_;
  }

 private:
  bool Step(lzma_action action) {
    if (failed_) return false;
    stream_.next_out = reinterpret_cast<uint8_t*>(buffer_.data());
    stream_.avail_out = buffer_.capacity();
    const lzma_ret r = lzma_code(&stream_, action);
    if (r == LZMA_STREAM_END)
      ended_ = true;
    else if (r != LZMA_OK)
      ThrowLzma(r);
    const size_t made = buffer_.capacity() - stream_.avail_out;
    if (made > 0 && !out_.Write(buffer_.data(), made)) failed_ = true;
    return !failed_;
  }

  ByteSink& out_;
  PageBuffer buffer_;
  lzma_stream stream_ = LZMA_STREAM_INIT;
  bool failed_ = false, ended_ = false;
};

}  // namespace

std::unique_ptr<CompressedSink> MakeGzipSink(ByteSink& out, DeflatePool& pool) {
  return std::make_unique<GzipSink>(out, pool.impl());
}

std::unique_ptr<CompressedSink> MakeZstdSink(ByteSink& out, int threads) {
  return std::make_unique<ZstdSink>(out, threads);
}

std::unique_ptr<CompressedSink> MakeXzSink(ByteSink& out, int threads) {
  return std::make_unique<XzSink>(out, threads);
}

uint64_t CompressorMemory(Compression c, int threads) {
  const auto n = static_cast<uint64_t>(std::max(1, threads));
  switch (c) {
    case Compression::kGzip:
      return (2 * n + 4) * (kGzipPiece + GzipOutCapacity()) + n * kDeflateCompressorMemory;
    case Compression::kZstd:
      return kZstdStreamMemory + n * kZstdWorkerMemory;
    case Compression::kXz: {
      const lzma_mt mt = XzOptions(threads);
      return lzma_stream_encoder_mt_memusage(&mt);
    }
  }
  return 0;
}

StreamShare ShareOf(Compression c, int streams, int cores, uint64_t memory) {
  streams = std::max(1, streams);
  cores = std::max(1, cores);
  StreamShare best;
  if (c == Compression::kGzip) {
    best.at_once = streams;
    while (best.threads < cores && CompressorMemory(c, best.threads + 1) <= memory) ++best.threads;
    return best;
  }
  // The most threads at work: a stream's own buffers cost as much as some
  // threads, so fewer streams at once may leave room for more threads.
  for (int at_once = 1; at_once <= streams; ++at_once) {
    int threads = 0;
    while (threads < cores / at_once &&
           static_cast<uint64_t>(at_once) * CompressorMemory(c, threads + 1) <= memory)
      ++threads;
    if (threads == 0) break;
    if (at_once * threads > best.at_once * best.threads) best = {at_once, threads};
  }
  return best;
}

}  // namespace zq::zip
