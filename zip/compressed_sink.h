#pragma once
// A stream compressed as it is written, on several threads, into any
// ByteSink: gzip from deflate pieces compressed apart and joined as the ZIP
// writer joins a large file's (deflate_join), zstd and xz through their
// libraries' own workers, each at its library's default level. The bytes
// never depend on the number of threads: a gzip piece, a zstd job and an xz
// block each have a fixed size (zstd's own for its level).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/byte_sink.h"

namespace zq::zip {

enum class Compression { kGzip, kZstd, kXz };

// The uncompressed bytes of one gzip piece. The bytes depend on it: keep it.
inline constexpr size_t kGzipPiece = size_t{1} << 20;
// The gzip level: zlib's and libdeflate's default, that of gzip -6.
inline constexpr int kGzipLevel = 6;
// xz's blocks, each compressed on its own: xz's own choice for its default
// level (three times its 8 MiB dictionary), fixed rather than left to the
// library, since the bytes depend on it.
inline constexpr uint64_t kXzBlock = uint64_t{24} << 20;

// Write() takes the stream's bytes; false once `out` failed, which knows
// why. A library's own failure is thrown (no memory: std::bad_alloc).
class CompressedSink : public ByteSink {
 public:
  // A stream goes on only: Seek() only to where it stands.
  bool Seek(uint64_t offset) override { return offset == in_; }
  // The bytes taken so far, before compression.
  uint64_t Tell() const override { return in_; }
  // Compresses what is still held and writes the stream's end.
  virtual bool Finish() = 0;

 protected:
  uint64_t in_ = 0;
};

// The workers that compress the pieces of any number of gzip streams at
// once, so that the largest archive has every core once the others are done.
// A fixed number of pieces (two per thread and four) is in memory at a time;
// a stream waits for one, writing its own finished pieces meanwhile. Every
// stream made on the pool goes before the pool.
class DeflatePool {
 public:
  explicit DeflatePool(int threads);
  ~DeflatePool();
  DeflatePool(const DeflatePool&) = delete;
  DeflatePool& operator=(const DeflatePool&) = delete;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

// One gzip member (RFC 1952: no name, no time, made on Unix), its CRC-32
// joined from the pieces'.
std::unique_ptr<CompressedSink> MakeGzipSink(ByteSink& out, DeflatePool& pool);
// One zstd frame with its checksum, as the zstd program writes it; libzstd's
// workers, at least one (with none it cuts the frame otherwise).
std::unique_ptr<CompressedSink> MakeZstdSink(ByteSink& out, int threads);
// One xz stream with CRC-64 checks, of kXzBlock blocks.
std::unique_ptr<CompressedSink> MakeXzSink(ByteSink& out, int threads);

// The most memory a compressor on `threads` threads holds, about: a
// DeflatePool of that many, or one zstd or xz stream. For a budget.
uint64_t CompressorMemory(Compression c, int threads);

// What the compressors of one packing may hold, so that it stays below 200 MiB
// (bench_tar: tar.zst on 7 threads peaks at 190 MiB; with 150 MiB, 9 threads
// reached 203).
inline constexpr uint64_t kCompressorBudget = uint64_t{130} << 20;

// How `streams` streams of `c` share `cores` and `memory`: how many are
// compressed at once, and on how many threads each (for gzip, the one pool's
// threads, which every stream shares), the most threads at work that fit;
// at least one of each, whatever the memory. The threads do not change the
// bytes, only how long they take.
struct StreamShare {
  int at_once = 1;
  int threads = 1;
};
StreamShare ShareOf(Compression c, int streams, int cores, uint64_t memory);

}  // namespace zq::zip
