#pragma once
// Joining raw deflate streams made apart (one per piece of a large file, on
// different threads) into one stream: every piece but the last loses its
// final-block mark and ends on a byte boundary with an empty stored block, as
// zlib's sync flush ends a block. Nothing here knows a container: a ZIP entry
// and a gzip member take the same pieces, with their CRC-32 joined by
// CombineCrc32.
#include <cstddef>
#include <cstdint>
#include <memory>

struct libdeflate_compressor;

namespace zq::zip {

// The bytes past a stream's end that MakeNotFinal needs to be writable: the
// walk reads up to 8 bytes ahead, and the empty stored block adds at most 5.
inline constexpr size_t kNotFinalRoom = 8;

// Turns the complete raw deflate stream in `data[0, size)` into one that
// another stream may follow. Returns its new size, or 0 when the bytes are
// not exactly one whole, valid stream (cut short, damaged, or followed by
// more bytes): such a stream is never joined, and the caller falls back to
// stored blocks. `data` must have kNotFinalRoom writable bytes past `size`.
size_t MakeNotFinal(char* data, size_t size);

// The size of WriteStoredBlocks's output for `size` bytes.
size_t StoredBlocksSize(size_t size);
// `size` bytes as stored blocks that more blocks follow (none final), at
// `out`; always possible. Returns StoredBlocksSize(size).
size_t WriteStoredBlocks(const char* bytes, size_t size, char* out);

// What a piece of `size` bytes may take at most, deflated by libdeflate or
// as stored blocks, with kNotFinalRoom past it.
size_t PieceCapacity(size_t size);
// The piece `bytes[0, size)` that more pieces follow, deflated into
// `out[0, deflated)` (0: deflate gave up), made one the next may join, or
// else written over as stored blocks. `out` holds PieceCapacity(size)
// bytes. Returns the piece's size.
size_t JoinablePiece(const char* bytes, size_t size, char* out, size_t deflated);

struct CompressorFree {
  void operator()(libdeflate_compressor* c) const;
};
using Compressor = std::unique_ptr<libdeflate_compressor, CompressorFree>;
// A libdeflate compressor at `level`; throws std::bad_alloc where none can be made.
Compressor MakeCompressor(int level);

// The CRC-32 (ISO 3309, as ZIP and gzip use it) of `size` bytes, continuing `crc`.
uint32_t Crc32(uint32_t crc, const void* data, size_t size);
// The CRC-32 of two runs of bytes one after the other, from the sum of each
// and the length of the second.
uint32_t CombineCrc32(uint32_t first, uint32_t second, uint64_t second_size);

}  // namespace zq::zip
