#include "output/packer.h"

#include <fcntl.h>
#include <libdeflate.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <deque>
#include <memory>
#include <string_view>
#include <thread>

#include "core/sections.h"
#include "output/appname_file.h"
#include "output/entry_names.h"
#include "platform/clock.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "platform/memory.h"
#include "platform/names.h"
#include "platform/read_file.h"
#include "platform/replace_file.h"

namespace zq {

PackJob PackJobFor(const Project& project) {
  CheckEntryNames(project);
  PackJob job;
  job.source_dir = project.SourceDir();  // a relative one is the project file's
  for (int c = 0; c < kCategoryCount; ++c) {
    job.archives[c] = PackedArchiveName(project, c);  // the destination is a folder
    job.names[c] = project.Categories[static_cast<size_t>(c)].Items().Strings();
    if (!job.names[c].empty() && !AppnameMakesFileName(project.Appname))
      throw AppnameFileError(job.archives[c]);
  }
  job.fixed_time = SourceDateEpoch();
  job.subdirectories = project.Subdirectories();
  job.threads = project.PackThreads;
  return job;
}

PackProgress::Snapshot PackProgress::Now() const {
  Snapshot s;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    s.current = current_;
  }
  s.bytes_done = bytes_done_.load(std::memory_order_relaxed);
  s.bytes_total = bytes_total_.load(std::memory_order_relaxed);
  s.files_done = files_done_.load(std::memory_order_relaxed);
  s.files_total = files_total_.load(std::memory_order_relaxed);
  return s;
}

void PackProgress::Started(int category, const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  current_[static_cast<size_t>(category)] = name;
}

void PackProgress::Finished(int category) {
  std::lock_guard<std::mutex> lock(mutex_);
  current_[static_cast<size_t>(category)].clear();
}

std::string GroupedNumber(uint64_t n) {
  const std::string digits = std::to_string(n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string ByteSizeText(uint64_t bytes) {
  if (bytes < 1000) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  static const char* const kUnits[] = {"KB", "MB", "GB", "TB", "PB"};
  double value = static_cast<double>(bytes) / 1000;
  int unit = 0;
  // Rounded to one decimal: 999.96 KB reads better as 1.0 MB.
  while (value >= 999.95 && unit < 4) {
    value /= 1000;
    ++unit;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f %s", value, kUnits[unit]);
  return buf;
}

std::string PackResult::Summary() const {
  uint64_t made = 0, files = 0, size = 0;
  for (const PackOutcome& a : archives) {
    if (!a.made) continue;
    ++made;
    files += a.files;
    size += a.size;
  }
  return GroupedNumber(made) + (made == 1 ? " archive, " : " archives, ") + GroupedNumber(files) +
         (files == 1 ? " file, " : " files, ") + ByteSizeText(size);
}


std::string PackResult::Errors() const {
  std::vector<std::string_view> seen;
  std::string out;
  for (const PackOutcome& a : archives) {
    // A destination directory that cannot be made fails every archive in it: said once.
    if (a.error.empty() || std::find(seen.begin(), seen.end(), a.error) != seen.end()) continue;
    seen.push_back(a.error);
    if (!out.empty()) out += '\n';
    out += a.error;
  }
  return out;
}

namespace {

// Deflate saving less than this share of a file's bytes is not worth
// inflating on every unpacking: the file is stored.
constexpr uint64_t kStoreShare = 64;

// The most bytes a deflate result may take to be kept rather than stored.
size_t DeflateRoom(size_t size) { return size - std::max<size_t>(1, size / kStoreShare); }

// ---- Joining deflate streams ------------------------------------------------
// libdeflate compresses whole buffers into complete streams, whose last block
// is marked final. A piece of a large file that more pieces follow loses that
// mark, and an empty stored block after its end brings the next piece to a
// byte boundary, as zlib's sync flush does.

constexpr int kTableBits = 15;
using CodeTable = std::vector<uint16_t>;  // symbol << 4 | code length, by the next 15 bits; 0: no code

// A canonical Huffman code's decoding table; false for an oversubscribed code.
bool BuildTable(const uint8_t* lengths, int count, CodeTable& table) {
  int per_length[16] = {};
  for (int i = 0; i < count; ++i) ++per_length[lengths[i]];
  per_length[0] = 0;
  int left = 1;
  for (int len = 1; len < 16; ++len) {
    left = (left << 1) - per_length[len];
    if (left < 0) return false;
  }
  int next[16] = {};
  for (int len = 1, code = 0; len < 16; ++len) {
    code = (code + per_length[len - 1]) << 1;
    next[len] = code;
  }
  table.assign(size_t{1} << kTableBits, 0);
  for (int sym = 0; sym < count; ++sym) {
    const int len = lengths[sym];
    if (len == 0) continue;
    const int code = next[len]++;
    int reversed = 0;
    for (int b = 0; b < len; ++b) reversed |= ((code >> b) & 1) << (len - 1 - b);
    for (int at = reversed; at < (1 << kTableBits); at += 1 << len)
      table[static_cast<size_t>(at)] = static_cast<uint16_t>(sym << 4 | len);
  }
  return true;
}

class BlockWalker {
 public:
  // `data` has 8 readable bytes past `size`.
  BlockWalker(const uint8_t* data, size_t size) : data_(data), bits_(uint64_t{size} * 8) {}

  // Walks the stream up to its final block: where that block's header is
  // and where its end-of-block code ends, in bits. False for a stream that
  // is not whole.
  bool FindFinal(uint64_t& header, uint64_t& end) {
    for (;;) {
      if (pos_ + 3 > bits_) return false;
      const uint64_t at = pos_;
      const uint64_t v = Peek();
      const bool final = v & 1;
      const int type = static_cast<int>((v >> 1) & 3);
      pos_ += 3;
      bool whole = false;
      if (type == 0) {
        pos_ = (pos_ + 7) & ~uint64_t{7};
        if (pos_ + 32 > bits_) return false;
        const uint64_t w = Peek();
        const uint64_t len = w & 0xffff;
        if (((w >> 16) & 0xffff) != (len ^ 0xffff)) return false;
        pos_ += 32 + len * 8;
        whole = true;
      } else if (type == 1) {
        whole = Symbols(FixedLiterals(), FixedDistances());
      } else if (type == 2) {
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
  uint64_t Peek() const {
    uint64_t v;
    std::memcpy(&v, data_ + (pos_ >> 3), 8);
    return v >> (pos_ & 7);
  }

  bool Symbols(const CodeTable& literals, const CodeTable& distances) {
    static const uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                             2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static const uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                               6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    const uint16_t* lit = literals.data();
    const uint16_t* dist = distances.data();
    constexpr uint64_t kMask = (uint64_t{1} << kTableBits) - 1;
    for (;;) {
      if (pos_ > bits_) return false;
      uint16_t e = lit[Peek() & kMask];
      if ((e & 15) == 0) return false;
      pos_ += e & 15;
      const unsigned sym = e >> 4;
      if (sym < 256) continue;
      if (sym == 256) return true;
      if (sym - 257 >= 29) return false;
      pos_ += kLengthExtra[sym - 257];
      if (pos_ > bits_) return false;
      e = dist[Peek() & kMask];
      if ((e & 15) == 0 || (e >> 4) >= 30) return false;
      pos_ += (e & 15) + kDistanceExtra[e >> 4];
    }
  }

  bool ReadCodes() {
    static const uint8_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    if (pos_ + 14 > bits_) return false;
    uint64_t v = Peek();
    const int nlit = static_cast<int>(v & 31) + 257, ndist = static_cast<int>((v >> 5) & 31) + 1;
    const int ncode = static_cast<int>((v >> 10) & 15) + 4;
    pos_ += 14;
    uint8_t code_lengths[19] = {};
    for (int i = 0; i < ncode; ++i) {
      code_lengths[kOrder[i]] = static_cast<uint8_t>(Peek() & 7);
      pos_ += 3;
    }
    if (nlit > 286 || pos_ > bits_ || !BuildTable(code_lengths, 19, lengths_)) return false;
    uint8_t lengths[286 + 32] = {};
    for (int i = 0; i < nlit + ndist;) {
      if (pos_ > bits_) return false;
      const uint16_t e = lengths_[Peek() & ((uint64_t{1} << kTableBits) - 1)];
      if ((e & 15) == 0) return false;
      pos_ += e & 15;
      const int sym = e >> 4;
      if (sym < 16) {
        lengths[i++] = static_cast<uint8_t>(sym);
        continue;
      }
      v = Peek();
      int repeat;
      uint8_t value = 0;
      if (sym == 16) {
        if (i == 0) return false;
        value = lengths[i - 1];
        repeat = 3 + static_cast<int>(v & 3);
        pos_ += 2;
      } else if (sym == 17) {
        repeat = 3 + static_cast<int>(v & 7);
        pos_ += 3;
      } else {
        repeat = 11 + static_cast<int>(v & 127);
        pos_ += 7;
      }
      if (i + repeat > nlit + ndist) return false;
      std::fill(lengths + i, lengths + i + repeat, value);
      i += repeat;
    }
    return lengths[256] != 0 && BuildTable(lengths, nlit, literals_) && BuildTable(lengths + nlit, ndist, distances_);
  }

  static const CodeTable& FixedLiterals() {
    static const CodeTable table = [] {
      uint8_t lengths[288];
      std::fill(lengths, lengths + 144, 8);
      std::fill(lengths + 144, lengths + 256, 9);
      std::fill(lengths + 256, lengths + 280, 7);
      std::fill(lengths + 280, lengths + 288, 8);
      CodeTable t;
      BuildTable(lengths, 288, t);
      return t;
    }();
    return table;
  }
  static const CodeTable& FixedDistances() {
    static const CodeTable table = [] {
      uint8_t lengths[30];
      std::fill(lengths, lengths + 30, 5);
      CodeTable t;
      BuildTable(lengths, 30, t);
      return t;
    }();
    return table;
  }

  const uint8_t* data_;
  uint64_t bits_;
  uint64_t pos_ = 0;
  CodeTable lengths_, literals_, distances_;
};

// Turns the complete deflate stream at `data[begin...]` into one that the
// next piece's stream may follow; false when the stream cannot be walked.
bool MakeNotFinal(std::string& data, size_t begin) {
  const size_t size = data.size() - begin;
  data.append(8, '\0');
  BlockWalker walker(reinterpret_cast<const uint8_t*>(data.data() + begin), size);
  uint64_t header = 0, end = 0;
  const bool found = walker.FindFinal(header, end);
  data.resize(begin + size);
  if (!found || (end + 7) / 8 != size) return false;
  char* p = data.data() + begin;
  p[header / 8] = static_cast<char>(p[header / 8] & ~(1 << (header % 8)));
  // An empty stored block: three zero header bits, zeros to the byte's end,
  // then LEN 0 and NLEN 0xffff.
  data.resize(begin + (end + 3 + 7) / 8, '\0');
  p = data.data() + begin;
  p[end / 8] = static_cast<char>(p[end / 8] & ((1 << (end % 8)) - 1));
  data.append("\x00\x00\xff\xff", 4);
  return true;
}

// The bytes as stored blocks that more blocks follow: always possible.
void AppendStoredBlocks(std::string& data, const char* bytes, size_t size) {
  do {
    const size_t n = std::min<size_t>(size, 0xffff);
    const char header[5] = {0, static_cast<char>(n & 0xff), static_cast<char>(n >> 8),
                            static_cast<char>(~n & 0xff), static_cast<char>((~n >> 8) & 0xff)};
    data.append(header, 5);
    data.append(bytes, n);
    bytes += n;
    size -= n;
  } while (size > 0);
}

// ---- The ZIP format ------------------------------------------------------

constexpr uint16_t kStored = 0, kDeflated = 8;
constexpr uint64_t kMax32 = 0xffffffffu;
// A file above this size may deflate to 4 GiB or more: its local header
// keeps room for 64-bit sizes.
constexpr uint64_t kLocalZip64Above = 0xff000000u;

void Put16(std::string& out, uint64_t v) {
  const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
  out.append(b, 2);
}
void Put32(std::string& out, uint64_t v) {
  const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                     static_cast<char>(v >> 24)};
  out.append(b, 4);
}
void Put64(std::string& out, uint64_t v) {
  Put32(out, v & kMax32);
  Put32(out, v >> 32);
}

// Valid UTF-8 by the strict rule: shortest forms only, no surrogates,
// nothing above U+10FFFF.
bool IsStrictUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    int more;
    unsigned lo = 0x80, hi = 0xbf;  // the allowed range of the second byte
    if (c >= 0xc2 && c <= 0xdf) {
      more = 1;
    } else if (c >= 0xe0 && c <= 0xef) {
      more = 2;
      if (c == 0xe0) lo = 0xa0;  // overlong
      if (c == 0xed) hi = 0x9f;  // surrogates
    } else if (c >= 0xf0 && c <= 0xf4) {
      more = 3;
      if (c == 0xf0) lo = 0x90;  // overlong
      if (c == 0xf4) hi = 0x8f;  // above U+10FFFF
    } else {
      return false;
    }
    if (i + static_cast<size_t>(more) >= s.size()) return false;
    for (int k = 1; k <= more; ++k) {
      const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xbf)) return false;
    }
    i += static_cast<size_t>(more) + 1;
  }
  return true;
}

bool NeedsUtf8Flag(std::string_view name) {
  return std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }) &&
         IsStrictUtf8(name);
}

// MS-DOS date and time of `t`: UTC or local; 1980 to 2107.
void DosTime(int64_t t, bool utc, uint16_t& time, uint16_t& date) {
  const time_t tt = static_cast<time_t>(t);
  std::tm tm{};
  if (!(utc ? ::gmtime_r(&tt, &tm) : ::localtime_r(&tt, &tm)) || tm.tm_year < 80) {
    time = 0;
    date = 1 << 5 | 1;
    return;
  }
  if (tm.tm_year > 207) {
    time = 23 << 11 | 59 << 5 | 29;
    date = 127 << 9 | 12 << 5 | 31;
    return;
  }
  time = static_cast<uint16_t>(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2);
  date = static_cast<uint16_t>((tm.tm_year - 80) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday);
}

// What the headers say of one entry.
struct EntryFacts {
  std::string_view name;
  uint16_t method = kStored;
  uint32_t crc = 0;
  uint64_t size = 0, compressed = 0;
  int64_t mtime = 0;
  unsigned mode = 0;
  uint64_t offset = 0;  // of the local header
  bool local_zip64 = false;
};

// The extended timestamp: the time in UTC, when it fits its 32 bits.
bool HasUnixTime(int64_t t) { return t >= 0 && t <= 0x7fffffff; }

// One archive's headers, written through its ReplacementFile; the central
// directory is kept as the bytes it will be, the one thing held per entry.
class ZipWriter {
 public:
  ZipWriter(ReplacementFile& out, bool utc) : out_(out), utc_(utc) {}

  // The local header; sizes and CRC may be patched by Patch() once known.
  bool Local(EntryFacts& e) {
    e.offset = out_.Tell();
    header_.clear();
    Put32(header_, 0x04034b50);
    Put16(header_, e.local_zip64 ? 45 : e.method == kDeflated ? 20 : 10);
    Put16(header_, NeedsUtf8Flag(e.name) ? 1 << 11 : 0);
    Put16(header_, e.method);
    uint16_t time, date;
    DosTime(e.mtime, utc_, time, date);
    Put16(header_, time);
    Put16(header_, date);
    Put32(header_, e.crc);
    Put32(header_, e.local_zip64 ? kMax32 : e.compressed);
    Put32(header_, e.local_zip64 ? kMax32 : e.size);
    Put16(header_, e.name.size());
    Put16(header_, (HasUnixTime(e.mtime) ? 9 : 0) + (e.local_zip64 ? 20 : 0));
    header_.append(e.name);
    if (HasUnixTime(e.mtime)) {
      Put16(header_, 0x5455);
      Put16(header_, 5);
      header_ += '\1';
      Put32(header_, static_cast<uint64_t>(e.mtime));
    }
    if (e.local_zip64) {
      Put16(header_, 0x0001);
      Put16(header_, 16);
      Put64(header_, e.size);
      Put64(header_, e.compressed);
    }
    return out_.Write(header_.data(), header_.size());
  }

  bool Data(const char* data, size_t size) { return out_.Write(data, size); }

  // Writes the CRC and compressed size into the local header once the data is out.
  bool Patch(const EntryFacts& e) {
    const uint64_t end = out_.Tell();
    header_.clear();
    Put32(header_, e.crc);
    if (!out_.Seek(e.offset + 14)) return false;
    if (e.local_zip64) {
      if (!out_.Write(header_.data(), 4)) return false;
      header_.clear();
      Put64(header_, e.compressed);
      const uint64_t extra = e.offset + 30 + e.name.size() + (HasUnixTime(e.mtime) ? 9 : 0) + 4 + 8;
      if (!out_.Seek(extra)) return false;
    } else {
      Put32(header_, e.compressed);
    }
    return out_.Write(header_.data(), header_.size()) && out_.Seek(end);
  }

  // The entry's record in the central directory.
  void Central(const EntryFacts& e) {
    // A local header with 64-bit sizes gets them here too: readers compare the two.
    const bool big_size = e.size >= kMax32 || e.local_zip64;
    const bool big_compressed = e.compressed >= kMax32 || e.local_zip64;
    const bool far = e.offset >= kMax32;
    const int zip64 = (big_size ? 8 : 0) + (big_compressed ? 8 : 0) + (far ? 8 : 0);
    const bool any64 = zip64 > 0 || e.local_zip64;
    std::string& c = record_;
    c.clear();
    Put32(c, 0x02014b50);
    Put16(c, 3 << 8 | (any64 ? 45 : 30));  // made on Unix
    Put16(c, any64 ? 45 : e.method == kDeflated ? 20 : 10);
    Put16(c, NeedsUtf8Flag(e.name) ? 1 << 11 : 0);
    Put16(c, e.method);
    uint16_t time, date;
    DosTime(e.mtime, utc_, time, date);
    Put16(c, time);
    Put16(c, date);
    Put32(c, e.crc);
    Put32(c, big_compressed ? kMax32 : e.compressed);
    Put32(c, big_size ? kMax32 : e.size);
    Put16(c, e.name.size());
    Put16(c, (HasUnixTime(e.mtime) ? 9 : 0) + (zip64 ? 4 + zip64 : 0));
    Put16(c, 0);  // comment
    Put16(c, 0);  // disk
    Put16(c, 0);  // internal attributes
    Put32(c, uint64_t{e.mode & 0xffffu} << 16);
    Put32(c, far ? kMax32 : e.offset);
    c.append(e.name);
    if (HasUnixTime(e.mtime)) {
      Put16(c, 0x5455);
      Put16(c, 5);
      c += '\1';
      Put32(c, static_cast<uint64_t>(e.mtime));
    }
    if (zip64) {
      Put16(c, 0x0001);
      Put16(c, static_cast<uint64_t>(zip64));
      if (big_size) Put64(c, e.size);
      if (big_compressed) Put64(c, e.compressed);
      if (far) Put64(c, e.offset);
    }
    // Kept in blocks of a fixed size: a string grown by doubling would hold
    // up to three times the directory while it moves.
    if (central_.empty() || central_.back().size() + c.size() > kCentralBlock) {
      central_.emplace_back();
      central_.back().reserve(std::max(kCentralBlock, c.size()));
    }
    central_.back() += c;
    central_size_ += c.size();
    ++entries_;
  }

  // The central directory and its end records.
  bool End() {
    const uint64_t start = out_.Tell(), size = central_size_;
    for (const std::string& block : central_)
      if (!out_.Write(block.data(), block.size())) return false;
    std::vector<std::string>().swap(central_);
    std::string& c = record_;
    c.clear();
    if (entries_ >= 0xffff || start >= kMax32 || size >= kMax32) {
      const uint64_t record = start + size;
      Put32(c, 0x06064b50);
      Put64(c, 44);
      Put16(c, 3 << 8 | 45);
      Put16(c, 45);
      Put32(c, 0);
      Put32(c, 0);
      Put64(c, entries_);
      Put64(c, entries_);
      Put64(c, size);
      Put64(c, start);
      Put32(c, 0x07064b50);
      Put32(c, 0);
      Put64(c, record);
      Put32(c, 1);
    }
    Put32(c, 0x06054b50);
    Put16(c, 0);
    Put16(c, 0);
    Put16(c, std::min<uint64_t>(entries_, 0xffff));
    Put16(c, std::min<uint64_t>(entries_, 0xffff));
    Put32(c, std::min(size, kMax32));
    Put32(c, std::min(start, kMax32));
    Put16(c, 0);
    return out_.Write(c.data(), c.size());
  }

  uint64_t Entries() const { return entries_; }

 private:
  ReplacementFile& out_;
  bool utc_;
  static constexpr size_t kCentralBlock = size_t{1} << 20;
  std::string header_, record_;
  std::vector<std::string> central_;  // the central directory so far
  uint64_t central_size_ = 0;
  uint64_t entries_ = 0;
};

// ---- Work in pieces ------------------------------------------------------

// Where a task's files or piece are, fixed before any is read: a run of
// whole files, or one piece of a larger file.
struct TaskPlan {
  uint32_t first = 0;      // entry index
  uint32_t count = 0;      // whole files; 0 for a piece
  uint32_t piece = 0, pieces = 0;
  uint64_t bytes = 0;      // the files' sizes when they were looked at; a piece's file's size
};

// How a large file is packed, decided by its first piece.
struct LargeFile {
  int method = -1;  // -1 while the first piece is at work
  bool failed = false;
};

struct FileOut {
  uint32_t entry;
  uint16_t method;
  uint32_t crc;
  uint64_t size, compressed;
  int64_t mtime;
  unsigned mode;
  size_t at;  // where its data starts in the task's data
};

struct Task {
  TaskPlan plan;
  std::shared_ptr<LargeFile> large;
  std::vector<FileOut> files;
  std::string data;
  std::string failure;  // in the program's words; empty for a piece whose first piece failed
  bool failed = false;
  bool done = false;
};

struct Archive {
  int category = 0;
  const std::vector<std::string>* names = nullptr;
  PackOutcome* outcome = nullptr;
  ReplacementFile out;
  std::vector<TaskPlan> plans;
  size_t next = 0;        // the next plan to hand out
  bool ready = false;     // plans are known
  bool stopped = false;   // failed or done: nothing more is handed out
  std::deque<std::unique_ptr<Task>> issued;  // handed out and not yet written, in order
  std::shared_ptr<LargeFile> large;          // the large file whose pieces are being handed out
  bool cancelled = false;
};

class Packer {
 public:
  // `source_fd`: the source directory, every file is opened beneath it.
  Packer(const PackJob& job, int source_fd, PackProgress* progress, const std::atomic<bool>* cancel)
      : job_(job), source_fd_(source_fd), progress_(progress), cancel_(cancel) {
    workers_ = job.threads > 0 ? job.threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // Enough pieces for every worker to find one while the writers drain theirs.
    max_in_flight_ = std::min(4 * workers_ + 4, 64);
    piece_ = std::max<size_t>(job.piece_size, 4096);
  }

  void Run(std::vector<Archive*>& archives) {
    archives_ = archives;
    pending_ = archives.size();
    std::vector<std::thread> threads;
    for (Archive* a : archives) threads.emplace_back([this, a] { Write(*a); });
    for (int i = 0; i < workers_; ++i) threads.emplace_back([this] { Work(); });
    for (std::thread& t : threads) t.join();
  }

 private:
  bool Cancelled() const { return cancel_ && cancel_->load(std::memory_order_relaxed); }

  // ---- the workers
  void Work() {
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(std::clamp(job_.level, 1, 12));
    std::string input;
    InputFile in;
    std::unique_lock lock(mutex_);
    for (;;) {
      if (Cancelled() || pending_ == 0) break;
      Archive* a = in_flight_ < max_in_flight_ ? NextArchive() : nullptr;
      if (!a) {
        work_cv_.wait_for(lock, std::chrono::milliseconds(20));
        continue;
      }
      auto task = std::make_unique<Task>();
      task->plan = a->plans[a->next++];
      if (task->plan.count == 0) {
        if (task->plan.piece == 0) a->large = std::make_shared<LargeFile>();
        task->large = a->large;
      }
      if (a->next == a->plans.size()) Settle(*a);
      Task* t = task.get();
      a->issued.push_back(std::move(task));
      ++in_flight_;
      lock.unlock();
      try {
        if (t->plan.count > 0)
          Files(*a, *t, compressor, in, input);
        else
          Piece(*a, *t, compressor, in, input);
      } catch (const std::exception& e) {
        Fail(*t, std::string("Cannot make ") + a->outcome->archive + ": " + e.what());
      }
      in.Close();
      lock.lock();
      t->done = true;
      if (t->large && t->plan.piece == 0 && t->large->method < 0) t->large->failed = true;
      done_cv_.notify_all();
    }
    lock.unlock();
    libdeflate_free_compressor(compressor);
    work_cv_.notify_all();
    done_cv_.notify_all();
  }

  // The archive with the fewest pieces out whose next plan may be handed out.
  Archive* NextArchive() {
    Archive* best = nullptr;
    for (Archive* a : archives_)
      if (a->ready && !a->stopped && a->next < a->plans.size() && (!best || a->issued.size() < best->issued.size()))
        best = a;
    return best;
  }

  // Nothing more will be handed out for `a`.
  void Settle(Archive& a) {
    if (a.stopped) return;
    a.stopped = true;
    --pending_;
    work_cv_.notify_all();
  }

  static void Fail(Task& t, std::string failure) {
    t.failed = true;
    if (t.failure.empty()) t.failure = std::move(failure);
  }

  // Opens the file of entry `i`; false with the failure set in `t`.
  bool Open(Archive& a, Task& t, uint32_t i, InputFile& in, std::string& path) {
    const std::string& name = (*a.names)[i];
    path = JoinPath(job_.source_dir, name);
    if (progress_) progress_->Started(a.category, name);
    if (!in.OpenBeneath(source_fd_, name)) {
      Fail(t, "Cannot read file " + path + ": " + in.Reason().English());
      return false;
    }
    return true;
  }

  static std::string Changed(const std::string& path) { return path + " changed while it was packed"; }

  // A run of whole files, each read at once and compressed into the task's data.
  void Files(Archive& a, Task& t, libdeflate_compressor* compressor, InputFile& in, std::string& input) {
    uint64_t listed = 0;
    std::string path;
    t.files.reserve(t.plan.count);
    t.data.reserve(static_cast<size_t>(t.plan.bytes) + 64);
    for (uint32_t i = t.plan.first; i < t.plan.first + t.plan.count; ++i) {
      if (Cancelled()) return Fail(t, "");
      if (!Open(a, t, i, in, path)) return;
      const FileFacts& facts = in.Facts();
      // The run was sized by the sizes seen first: a file grown since then
      // must not make it hold more.
      listed += facts.size;
      if (listed > t.plan.bytes) return Fail(t, Changed(path));
      const size_t size = static_cast<size_t>(facts.size);
      // One byte more than the size tells a file that grows.
      input.resize(size + 1);
      const int64_t got = in.ReadAt(input.data(), size + 1, 0);
      if (got < 0) return Fail(t, "Cannot read file " + path + ": " + in.Reason().English());
      if (static_cast<uint64_t>(got) != size) return Fail(t, Changed(path));
      in.Close();
      FileOut f{i, kStored, static_cast<uint32_t>(libdeflate_crc32(0, input.data(), size)), size, size,
                facts.mtime, facts.mode, t.data.size()};
      const size_t room = size > 0 ? DeflateRoom(size) : 0;
      t.data.resize(f.at + std::max(size, room));
      const size_t n = room > 0 ? libdeflate_deflate_compress(compressor, input.data(), size, t.data.data() + f.at, room) : 0;
      if (n > 0) {
        f.method = kDeflated;
        f.compressed = n;
      } else {
        std::memcpy(t.data.data() + f.at, input.data(), size);
      }
      t.data.resize(f.at + f.compressed);
      t.files.push_back(f);
      if (progress_) progress_->AddBytes(size);
    }
  }

  // One piece of a large file.
  void Piece(Archive& a, Task& t, libdeflate_compressor* compressor, InputFile& in, std::string& input) {
    const TaskPlan& s = t.plan;
    std::string path;
    if (Cancelled()) return Fail(t, "");
    if (!Open(a, t, s.first, in, path)) return;
    const FileFacts& facts = in.Facts();
    if (facts.size != s.bytes) return Fail(t, Changed(path));
    const uint64_t offset = uint64_t{s.piece} * piece_;
    const size_t size = static_cast<size_t>(std::min<uint64_t>(piece_, s.bytes - offset));
    const bool last = s.piece + 1 == s.pieces;
    input.resize(size + 1);
    const int64_t got = in.ReadAt(input.data(), last ? size + 1 : size, offset);
    if (got < 0) return Fail(t, "Cannot read file " + path + ": " + in.Reason().English());
    if (static_cast<uint64_t>(got) != size) return Fail(t, Changed(path));
    in.Close();
    FileOut f{s.first, kStored, static_cast<uint32_t>(libdeflate_crc32(0, input.data(), size)), size, size,
              facts.mtime, facts.mode, 0};
    int method;
    size_t n = 0;
    if (s.piece == 0) {
      // The first piece decides for the whole file.
      t.data.resize(size);
      n = libdeflate_deflate_compress(compressor, input.data(), size, t.data.data(), DeflateRoom(size));
      method = n > 0 ? kDeflated : kStored;
      std::lock_guard lock(mutex_);
      t.large->method = method;
      done_cv_.notify_all();
    } else {
      std::unique_lock lock(mutex_);
      done_cv_.wait(lock, [&] { return t.large->method >= 0 || t.large->failed; });
      if (t.large->failed) return Fail(t, "");
      method = t.large->method;
    }
    if (method == kDeflated) {
      if (s.piece > 0) {
        t.data.resize(libdeflate_deflate_compress_bound(compressor, size));
        n = libdeflate_deflate_compress(compressor, input.data(), size, t.data.data(), t.data.size());
      }
      t.data.resize(n);
      if (!last && (n == 0 || !MakeNotFinal(t.data, 0))) {
        t.data.clear();
        AppendStoredBlocks(t.data, input.data(), size);
      }
      f.method = kDeflated;
      f.compressed = t.data.size();
    } else {
      t.data.assign(input.data(), size);
    }
    t.files.push_back(f);
    if (progress_) progress_->AddBytes(size);
  }

  // ---- the writers
  void Write(Archive& a) {
    std::string failure;
    try {
      failure = Plan(a);
    } catch (const std::exception& e) {
      failure = std::string("Cannot make ") + a.outcome->archive + ": " + e.what();
    }
    {
      std::lock_guard lock(mutex_);
      a.ready = true;
      if (!failure.empty() || a.plans.empty()) Settle(a);
      work_cv_.notify_all();
    }
    if (failure.empty() && !Cancelled()) {
      try {
        failure = Put(a);
      } catch (const std::exception& e) {
        failure = std::string("Cannot make ") + a.outcome->archive + ": " + e.what();
      }
    }
    // Whatever is out is waited for and dropped.
    {
      std::unique_lock lock(mutex_);
      Settle(a);
      for (;;) {
        while (!a.issued.empty() && a.issued.front()->done) {
          a.issued.pop_front();
          --in_flight_;
          work_cv_.notify_all();
        }
        if (a.issued.empty()) break;
        done_cv_.wait_for(lock, std::chrono::milliseconds(20));
      }
    }
    if (Cancelled()) {
      a.cancelled = true;
      a.out.Discard();
    } else if (!failure.empty()) {
      a.outcome->error = failure;
      a.out.Discard();
    }
    if (progress_) progress_->Finished(a.category);
  }

  // Looks at every file before anything is written, so that a missing one
  // stops the archive early and the progress knows the whole amount; and
  // cuts the list into tasks.
  std::string Plan(Archive& a) {
    const std::vector<std::string>& names = *a.names;
    if (names.size() >= 0xffffffffu) return "Cannot make " + a.outcome->archive + ": too many files";
    // One entry per name: a name twice would give two entries that unpack to one file.
    {
      std::vector<uint32_t> order(names.size());
      for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
      if (!std::is_sorted(names.begin(), names.end()))
        std::sort(order.begin(), order.end(), [&](uint32_t x, uint32_t y) { return names[x] < names[y]; });
      for (size_t i = 1; i < order.size(); ++i)
        if (names[order[i]] == names[order[i - 1]])
          return "Cannot make " + a.outcome->archive + ": " + names[order[i]] + " is listed twice";
    }
    uint64_t bytes = 0;
    TaskPlan run;
    auto close_run = [&] {
      if (run.count > 0) a.plans.push_back(run);
      run = TaskPlan{};
    };
    for (uint32_t i = 0; i < names.size(); ++i) {
      if (Cancelled()) return "";
      if (names[i].size() > 0xffff) return "Cannot make " + a.outcome->archive + ": a name is too long";
      const std::string path = JoinPath(job_.source_dir, names[i]);
      FileFacts facts;
      Message reason;
      if (!StatRegularFileBeneath(source_fd_, names[i], facts, reason))
        return "Cannot read file " + path + ": " + reason.English();
      bytes += facts.size;
      if (facts.size > piece_) {
        close_run();
        const uint64_t pieces = (facts.size + piece_ - 1) / piece_;
        if (pieces >= 0xffffffffu) return "Cannot make " + a.outcome->archive + ": " + path + " is too large";
        for (uint32_t k = 0; k < pieces; ++k)
          a.plans.push_back(TaskPlan{i, 0, k, static_cast<uint32_t>(pieces), facts.size});
        continue;
      }
      if (run.count == 0) run.first = i;
      if (run.count == kRunFiles || run.bytes + facts.size > piece_) {
        close_run();
        run.first = i;
      }
      ++run.count;
      run.bytes += facts.size;
    }
    close_run();
    if (progress_) progress_->AddTotal(names.size(), bytes);
    return "";
  }

  // Writes the archive from the finished tasks, in order.
  std::string Put(Archive& a) {
    const std::string& archive = a.outcome->archive;
    if (!a.out.Create(archive)) return "Cannot create file " + archive + ": " + a.out.Reason().English();
    const std::string write_failure = "Cannot write file " + archive + ": ";
    ZipWriter zip(a.out, job_.fixed_time.has_value());
    EntryFacts large;  // the large file being written
    for (size_t i = 0; i < a.plans.size(); ++i) {
      std::unique_ptr<Task> t;
      {
        std::unique_lock lock(mutex_);
        while (!Cancelled() && (a.issued.empty() || !a.issued.front()->done))
          done_cv_.wait_for(lock, std::chrono::milliseconds(20));
        if (Cancelled()) return "";
        t = std::move(a.issued.front());
        a.issued.pop_front();
        --in_flight_;
        work_cv_.notify_all();
      }
      if (t->failed) return t->failure;
      for (const FileOut& f : t->files) {
        const std::string& name = (*a.names)[f.entry];
        const int64_t mtime = job_.fixed_time ? *job_.fixed_time : f.mtime;
        const char* data = t->data.data() + f.at;
        if (t->plan.count > 0) {
          EntryFacts e{name, f.method, f.crc, f.size, f.compressed, mtime, f.mode, 0, false};
          if (!zip.Local(e) || !zip.Data(data, f.compressed)) return write_failure + a.out.Reason().English();
          zip.Central(e);
          if (progress_) progress_->AddFile();
          continue;
        }
        const TaskPlan& s = t->plan;
        if (s.piece == 0) {
          large = EntryFacts{name, f.method, 0, s.bytes, 0, mtime, f.mode, 0, s.bytes > kLocalZip64Above};
          if (!zip.Local(large)) return write_failure + a.out.Reason().English();
        }
        large.crc = s.piece == 0 ? f.crc : static_cast<uint32_t>(crc32_combine(large.crc, f.crc, static_cast<z_off_t>(f.size)));
        large.compressed += f.compressed;
        if (!zip.Data(data, f.compressed)) return write_failure + a.out.Reason().English();
        if (s.piece + 1 == s.pieces) {
          if (!zip.Patch(large)) return write_failure + a.out.Reason().English();
          zip.Central(large);
          if (progress_) progress_->AddFile();
        }
      }
    }
    if (!zip.End() || !a.out.Finish()) return write_failure + a.out.Reason().English();
    a.outcome->files = zip.Entries();
    a.outcome->size = a.out.Size();
    return "";
  }

  static constexpr uint32_t kRunFiles = 256;  // whole files per task at most

  const PackJob& job_;
  int source_fd_;
  PackProgress* progress_;
  const std::atomic<bool>* cancel_;
  int workers_ = 1;
  size_t max_in_flight_ = 8;
  size_t piece_ = 1 << 20;
  std::vector<Archive*> archives_;
  std::mutex mutex_;
  std::condition_variable work_cv_, done_cv_;
  size_t in_flight_ = 0;
  size_t pending_ = 0;  // archives that may still hand out work
};

struct SourceFolder {
  explicit SourceFolder(const std::string& dir)
      : fd(::open(dir.empty() ? "." : dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {
    if (fd < 0) reason = SystemErrorText(errno);
  }
  ~SourceFolder() {
    if (fd >= 0) ::close(fd);
  }
  SourceFolder(const SourceFolder&) = delete;
  SourceFolder& operator=(const SourceFolder&) = delete;
  int fd;
  std::string reason;
};

}  // namespace

PackResult PackArchives(const PackJob& job, PackProgress* progress, const std::atomic<bool>* cancel) {
  PackResult result;
  // A name that leaves the source directory stops the whole run: nothing is written.
  bool refused = false;
  for (int c = 0; c < kCategoryCount; ++c)
    if (!(result.archives[static_cast<size_t>(c)].error =
              EntryNameRefusal(job.names[static_cast<size_t>(c)], c, job.subdirectories).English())
             .empty())
      refused = true;
  if (refused) return result;
  // Every worker's buffers of a MiB go back to the system once written, so
  // that the peak does not grow with the number of cores.
  ReturnLargeBlocksWhenFreed();
  // Opened once: a name is read through it and can never lead out of it.
  const SourceFolder source(job.source_dir);
  if (source.fd < 0) {
    for (int c = 0; c < kCategoryCount; ++c)
      if (!job.names[static_cast<size_t>(c)].empty())
        result.archives[static_cast<size_t>(c)].error = "Cannot read folder " + job.source_dir + ": " + source.reason;
    return result;
  }
  std::array<std::unique_ptr<Archive>, kCategoryCount> archives;
  std::vector<Archive*> packing;
  std::vector<std::pair<std::string, std::string>> failed_dirs;  // directory, failure
  for (int c = 0; c < kCategoryCount; ++c) {
    PackOutcome& outcome = result.archives[static_cast<size_t>(c)];
    const std::string& archive = job.archives[static_cast<size_t>(c)];
    outcome.archive = !archive.empty() && archive[0] == kSeparator ? archive : JoinPath(job.source_dir, archive);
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
      outcome.error = "Cannot create directory " + dir + ": " + reason.English();
      failed_dirs.emplace_back(dir, outcome.error);
      continue;
    }
    auto& a = archives[static_cast<size_t>(c)];
    a = std::make_unique<Archive>();
    a->category = c;
    a->names = &job.names[static_cast<size_t>(c)];
    a->outcome = &outcome;
    packing.push_back(a.get());
  }
  if (!packing.empty()) {
    Packer packer(job, source.fd, progress, cancel);
    packer.Run(packing);
  }

  result.cancelled = cancel && cancel->load();
  for (int c = 0; c < kCategoryCount; ++c) {
    auto& a = archives[static_cast<size_t>(c)];
    PackOutcome& outcome = result.archives[static_cast<size_t>(c)];
    if (!a || !outcome.error.empty()) continue;
    if (result.cancelled || a->cancelled) {
      a->out.Discard();
      continue;
    }
    if (!a->out.Commit()) {
      outcome.error = "Cannot create file " + outcome.archive + ": " + a->out.Reason().English();
      continue;
    }
    outcome.made = true;
  }
  return result;
}

}  // namespace zq
