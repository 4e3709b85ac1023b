#include "zip/deflate_join.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace zq::zip {

namespace {

// RFC 1951's numbers.
constexpr int kBlockHeaderBits = 3;  // BFINAL, then the two bits of BTYPE
constexpr unsigned kStoredBlock = 0, kFixedCodes = 1, kDynamicCodes = 2;
constexpr int kStoredLengthBits = 32;  // LEN, then NLEN, its complement
constexpr size_t kStoredHeaderBytes = 5;
constexpr size_t kMaxStoredBlock = 0xffff;
constexpr unsigned kEndOfBlock = 256;
constexpr unsigned kFirstLength = 257;  // literal/length symbols from here on are lengths
constexpr unsigned kLengthSymbols = 29;
constexpr unsigned kDistanceSymbols = 30;
constexpr int kMaxLiteralLengthCodes = 286, kMaxDistanceCodes = 30;
constexpr int kFixedLiteralLengthCodes = 288;
constexpr int kCodeLengthCodes = 19;
constexpr int kDynamicHeaderBits = 14;  // HLIT 5, HDIST 5, HCLEN 4
constexpr int kCodeLengthCodeBits = 3;  // each code length of the code lengths' code
constexpr unsigned kCopyPrevious = 16, kRepeatZero = 17, kRepeatZeroLong = 18;
constexpr int kMaxCodeBits = 15;
constexpr int kMaxCodeLengthBits = 7;  // the code lengths' own code

constexpr uint16_t kLengthBase[kLengthSymbols] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[kLengthSymbols] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistanceBase[kDistanceSymbols] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                                      33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                                      1025, 1537, 2049, 3073, 4097, 6145,  8193,  12289, 16385, 24577};
constexpr uint8_t kDistanceExtra[kDistanceSymbols] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                      6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr uint8_t kCodeLengthOrder[kCodeLengthCodes] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// A canonical Huffman code's decoding table, indexed by the next `bits`
// bits of the stream: symbol << 4 | code length; 0 where no code begins.
struct CodeTable {
  int bits = kMaxCodeBits;
  std::vector<uint16_t> entries;
};

// Which code a table decodes: zlib refuses an incomplete code except a
// distance code without codes or with a single one-bit code, and a literal
// code with a single one-bit code; the walk refuses what zlib refuses.
enum class CodeKind { kCodeLengths, kLiteralLengths, kDistances };

bool BuildTable(const uint8_t* lengths, int count, CodeKind kind, CodeTable& table) {
  int per_length[kMaxCodeBits + 1] = {};
  int longest = 0;
  for (int i = 0; i < count; ++i) {
    ++per_length[lengths[i]];
    longest = std::max<int>(longest, lengths[i]);
  }
  table.entries.assign(size_t{1} << table.bits, 0);
  if (longest == 0) return kind == CodeKind::kDistances;
  if (longest > table.bits) return false;
  int left = 1;
  for (int len = 1; len <= kMaxCodeBits; ++len) {
    left = (left << 1) - per_length[len];
    if (left < 0) return false;  // oversubscribed
  }
  if (left > 0 && (kind == CodeKind::kCodeLengths || longest != 1)) return false;
  int next[kMaxCodeBits + 1] = {};
  per_length[0] = 0;
  for (int len = 1, code = 0; len <= kMaxCodeBits; ++len) {
    code = (code + per_length[len - 1]) << 1;
    next[len] = code;
  }
  for (int sym = 0; sym < count; ++sym) {
    const int len = lengths[sym];
    if (len == 0) continue;
    const int code = next[len]++;
    int reversed = 0;
    for (int b = 0; b < len; ++b) reversed |= ((code >> b) & 1) << (len - 1 - b);
    for (int at = reversed; at < (1 << table.bits); at += 1 << len)
      table.entries[static_cast<size_t>(at)] = static_cast<uint16_t>(sym << 4 | len);
  }
  return true;
}

const CodeTable& FixedLiteralLengths() {
  static const CodeTable table = [] {
    uint8_t lengths[kFixedLiteralLengthCodes];
    std::fill(lengths, lengths + 144, 8);
    std::fill(lengths + 144, lengths + 256, 9);
    std::fill(lengths + 256, lengths + 280, 7);
    std::fill(lengths + 280, lengths + kFixedLiteralLengthCodes, 8);
    CodeTable t;
    BuildTable(lengths, kFixedLiteralLengthCodes, CodeKind::kLiteralLengths, t);
    return t;
  }();
  return table;
}

const CodeTable& FixedDistances() {
  static const CodeTable table = [] {
    uint8_t lengths[32];
    std::fill(lengths, lengths + 32, 5);
    CodeTable t;
    BuildTable(lengths, 32, CodeKind::kDistances, t);
    return t;
  }();
  return table;
}

// Walks a raw deflate stream block by block, checking it as zlib's inflate
// would (codes, lengths, distances within what came before) without making
// its bytes.
class BlockWalker {
 public:
  // `data` has 8 readable bytes past `size`.
  BlockWalker(const uint8_t* data, size_t size) : data_(data), bits_(uint64_t{size} * 8) {
    code_lengths_.bits = kMaxCodeLengthBits;
  }

  // Walks up to the final block: where its header is and where its
  // end-of-block code ends, in bits. False for a stream that is not whole
  // and valid.
  bool FindFinal(uint64_t& header, uint64_t& end) {
    for (;;) {
      if (pos_ + kBlockHeaderBits > bits_) return false;
      const uint64_t at = pos_;
      const uint64_t v = Peek();
      const bool final = v & 1;
      const unsigned type = static_cast<unsigned>((v >> 1) & 3);
      pos_ += kBlockHeaderBits;
      bool whole = false;
      if (type == kStoredBlock) {
        whole = Stored();
      } else if (type == kFixedCodes) {
        whole = Symbols(FixedLiteralLengths(), FixedDistances());
      } else if (type == kDynamicCodes) {
        whole = ReadCodes() && Symbols(literals_, distances_);
      }
      if (!whole || pos_ > bits_) return false;
      if (final) {
        header = at;
        end = pos_;
        return true;
      }
    }
  }

 private:
  // At least 57 bits from pos_ on; pos_ must not be past the end, so that
  // the read stays within the 8 bytes beyond it.
  uint64_t Peek() const {
    uint64_t v;
    std::memcpy(&v, data_ + (pos_ >> 3), 8);
    return v >> (pos_ & 7);
  }

  static uint64_t Low(uint64_t v, int bits) { return v & ((uint64_t{1} << bits) - 1); }

  bool Stored() {
    pos_ = (pos_ + 7) & ~uint64_t{7};
    if (pos_ + kStoredLengthBits > bits_) return false;
    const uint64_t v = Peek();
    const uint64_t len = v & 0xffff;
    if (((v >> 16) & 0xffff) != (len ^ 0xffff)) return false;
    pos_ += kStoredLengthBits + len * 8;
    out_ += len;
    return pos_ <= bits_;
  }

  // The symbols of one block up to its end-of-block code. A literal code,
  // a length's extra bits, a distance code and its extra bits take at most
  // 15 + 5 + 15 + 13 bits: one look-ahead serves a whole symbol.
  bool Symbols(const CodeTable& literals, const CodeTable& distances) {
    const uint16_t* lit = literals.entries.data();
    const uint16_t* dist = distances.entries.data();
    const int lit_bits = literals.bits, dist_bits = distances.bits;
    for (;;) {
      if (pos_ > bits_) return false;
      uint64_t v = Peek();
      uint16_t e = lit[Low(v, lit_bits)];
      int len = e & 15;
      if (len == 0) return false;
      v >>= len;
      pos_ += static_cast<uint64_t>(len);
      const unsigned sym = e >> 4;
      if (sym < kEndOfBlock) {
        ++out_;
        continue;
      }
      if (sym == kEndOfBlock) return pos_ <= bits_;
      const unsigned length_sym = sym - kFirstLength;
      if (length_sym >= kLengthSymbols) return false;
      const int length_extra = kLengthExtra[length_sym];
      const uint64_t length = kLengthBase[length_sym] + Low(v, length_extra);
      v >>= length_extra;
      e = dist[Low(v, dist_bits)];
      len = e & 15;
      const unsigned dist_sym = e >> 4;
      if (len == 0 || dist_sym >= kDistanceSymbols) return false;
      v >>= len;
      const int dist_extra = kDistanceExtra[dist_sym];
      const uint64_t distance = kDistanceBase[dist_sym] + Low(v, dist_extra);
      pos_ += static_cast<uint64_t>(length_extra + len + dist_extra);
      if (distance > out_) return false;  // before the stream's first byte
      out_ += length;
    }
  }

  // A dynamic block's codes.
  bool ReadCodes() {
    if (pos_ + kDynamicHeaderBits > bits_) return false;
    uint64_t v = Peek();
    const int nlit = static_cast<int>(v & 31) + 257, ndist = static_cast<int>((v >> 5) & 31) + 1;
    const int ncode = static_cast<int>((v >> 10) & 15) + 4;
    pos_ += kDynamicHeaderBits;
    if (nlit > kMaxLiteralLengthCodes || ndist > kMaxDistanceCodes) return false;
    if (pos_ + uint64_t{kCodeLengthCodeBits} * static_cast<uint64_t>(ncode) > bits_) return false;
    uint8_t code_lengths[kCodeLengthCodes] = {};
    for (int i = 0; i < ncode; ++i) {
      code_lengths[kCodeLengthOrder[i]] = static_cast<uint8_t>(Peek() & 7);
      pos_ += kCodeLengthCodeBits;
    }
    if (!BuildTable(code_lengths, kCodeLengthCodes, CodeKind::kCodeLengths, code_lengths_)) return false;
    uint8_t lengths[kMaxLiteralLengthCodes + kMaxDistanceCodes] = {};
    const uint16_t* table = code_lengths_.entries.data();
    for (int i = 0; i < nlit + ndist;) {
      if (pos_ > bits_) return false;
      v = Peek();
      const uint16_t e = table[Low(v, kMaxCodeLengthBits)];
      const int len = e & 15;
      if (len == 0) return false;
      v >>= len;
      pos_ += static_cast<uint64_t>(len);
      const unsigned sym = e >> 4;
      if (sym < kCopyPrevious) {
        lengths[i++] = static_cast<uint8_t>(sym);
        continue;
      }
      int repeat;
      uint8_t value = 0;
      if (sym == kCopyPrevious) {
        if (i == 0) return false;
        value = lengths[i - 1];
        repeat = 3 + static_cast<int>(v & 3);
        pos_ += 2;
      } else if (sym == kRepeatZero) {
        repeat = 3 + static_cast<int>(v & 7);
        pos_ += 3;
      } else if (sym == kRepeatZeroLong) {
        repeat = 11 + static_cast<int>(v & 127);
        pos_ += 7;
      } else {
        return false;
      }
      if (i + repeat > nlit + ndist) return false;
      std::fill(lengths + i, lengths + i + repeat, value);
      i += repeat;
    }
    if (pos_ > bits_ || lengths[kEndOfBlock] == 0) return false;
    return BuildTable(lengths, nlit, CodeKind::kLiteralLengths, literals_) &&
           BuildTable(lengths + nlit, ndist, CodeKind::kDistances, distances_);
  }

  const uint8_t* data_;
  uint64_t bits_;
  uint64_t pos_ = 0;
  uint64_t out_ = 0;  // bytes the stream has made so far
  CodeTable code_lengths_, literals_, distances_;
};

}  // namespace

size_t MakeNotFinal(char* data, size_t size) {
  if (size == 0) return 0;
  // The walk's look-ahead past the end reads zeros, and the stored block
  // below finds its padding there.
  std::memset(data + size, 0, kNotFinalRoom);
  BlockWalker walker(reinterpret_cast<const uint8_t*>(data), size);
  uint64_t header = 0, end = 0;
  if (!walker.FindFinal(header, end) || (end + 7) / 8 != size) return 0;
  data[header / 8] = static_cast<char>(data[header / 8] & ~(1 << (header % 8)));
  // An empty stored block: three zero header bits, zeros to the byte's end,
  // then LEN 0 and NLEN 0xffff.
  data[end / 8] = static_cast<char>(data[end / 8] & ((1 << (end % 8)) - 1));
  const size_t at = static_cast<size_t>((end + kBlockHeaderBits + 7) / 8);
  std::memcpy(data + at, "\x00\x00\xff\xff", 4);
  return at + 4;
}

size_t StoredBlocksSize(size_t size) {
  const size_t blocks = std::max<size_t>(1, (size + kMaxStoredBlock - 1) / kMaxStoredBlock);
  return size + blocks * kStoredHeaderBytes;
}

size_t WriteStoredBlocks(const char* bytes, size_t size, char* out) {
  char* const start = out;
  do {
    const size_t n = std::min(size, kMaxStoredBlock);
    // Not final, stored; the header's byte is padded with zeros.
    const char header[kStoredHeaderBytes] = {0, static_cast<char>(n & 0xff), static_cast<char>(n >> 8),
                                             static_cast<char>(~n & 0xff), static_cast<char>((~n >> 8) & 0xff)};
    std::memcpy(out, header, kStoredHeaderBytes);
    std::memcpy(out + kStoredHeaderBytes, bytes, n);
    out += kStoredHeaderBytes + n;
    bytes += n;
    size -= n;
  } while (size > 0);
  return static_cast<size_t>(out - start);
}

size_t PieceCapacity(size_t size) {
  return std::max(libdeflate_deflate_compress_bound(nullptr, size), StoredBlocksSize(size)) + kNotFinalRoom;
}

size_t JoinablePiece(const char* bytes, size_t size, char* out, size_t deflated) {
  const size_t joinable = deflated > 0 ? MakeNotFinal(out, deflated) : 0;
  return joinable > 0 ? joinable : WriteStoredBlocks(bytes, size, out);
}

void CompressorFree::operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }

Compressor MakeCompressor(int level) {
  Compressor c(libdeflate_alloc_compressor(level));
  if (!c) throw std::bad_alloc();
  return c;
}

uint32_t Crc32(uint32_t crc, const void* data, size_t size) {
  return static_cast<uint32_t>(libdeflate_crc32(crc, data, size));
}

uint32_t CombineCrc32(uint32_t first, uint32_t second, uint64_t second_size) {
  return static_cast<uint32_t>(crc32_combine(first, second, static_cast<z_off_t>(second_size)));
}

}  // namespace zq::zip
