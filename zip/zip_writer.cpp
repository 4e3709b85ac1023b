#include "zip/zip_writer.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "platform/names.h"
#include "zip/deflate_join.h"
#include "zip/zip_records.h"

namespace zq::zip {

namespace {

using namespace records;

// The writer's own numbers.
constexpr uint64_t kLocalCrcAt = 14;  // the CRC, then the compressed size
constexpr uint64_t kZip64EndSizeCounted = kZip64EndRecordSize - 12;  // its own size field leaves out the first 12 bytes

constexpr uint16_t kTimestampExtraId = 0x5455;  // the extended timestamp ("UT")
constexpr uint16_t kExtraHeaderSize = 4;        // id and size
constexpr uint16_t kTimestampDataSize = 5;      // its flags, then the modification time
constexpr char kTimestampHasMtime = 1;
// In the local ZIP64 field, the size comes first, then the compressed size.
constexpr uint64_t kZip64CompressedAt = kExtraHeaderSize + 8;

constexpr uint16_t kVersionStored = 10;    // 1.0
constexpr uint16_t kVersionDeflated = 20;  // 2.0
constexpr uint16_t kVersionZip64 = 45;     // 4.5
constexpr uint16_t kVersionMadeBy = 30;    // 3.0
constexpr uint16_t kMadeOnUnix = 3 << 8;   // the external attributes hold a Unix mode
constexpr uint16_t kFlagUtf8 = 1 << 11;

constexpr size_t kCentralBlock = size_t{1} << 20;

// Little-endian, as every field of the format.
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

// The extended timestamp: the time in UTC, when it fits its 32 bits.
bool HasUnixTime(int64_t t) { return t >= 0 && t <= 0x7fffffff; }

enum class Record { kLocal, kCentral };

// Which values a record gives in its ZIP64 field instead of the classic one.
struct Zip64Fields {
  bool size = false, compressed = false, offset = false;
  bool any() const { return size || compressed || offset; }
  uint16_t DataSize() const { return static_cast<uint16_t>(8 * (size + compressed + offset)); }
};

Zip64Fields Zip64Of(const Entry& e, Record record) {
  Zip64Fields z;
  if (record == Record::kLocal) {
    z.size = z.compressed = e.local_zip64;
    return z;
  }
  // A local header with 64-bit sizes gets them here too: readers compare the two.
  z.size = e.size >= kMax32 || e.local_zip64;
  z.compressed = e.compressed >= kMax32 || e.local_zip64;
  z.offset = e.offset >= kMax32;
  return z;
}

// NeedsUtf8Flag of `prefix` and `name` joined; the prefix is empty or ends
// in "/", so each half is whole characters.
bool JoinedNeedsUtf8Flag(std::string_view prefix, std::string_view name) {
  bool above_ascii = false;
  for (const std::string_view part : {prefix, name})
    for (const char c : part) {
      const auto b = static_cast<unsigned char>(c);
      if (IsControlChar(b)) return false;
      above_ascii |= b >= 0x80;
    }
  return above_ascii && IsStrictUtf8(prefix) && IsStrictUtf8(name);
}

// The local header or the central record of `e`, which share their fields
// but for the central record's own; the name is `prefix` and e.name. The
// ZIP64 field comes first among the extra fields, so that Patch finds it
// right after the name.
void PutHeader(std::string& out, const Entry& e, std::string_view prefix, Record record, bool utc) {
  const bool central = record == Record::kCentral;
  const Zip64Fields z = Zip64Of(e, record);
  const uint16_t needed = z.any() ? kVersionZip64 : e.method == kMethodDeflated ? kVersionDeflated : kVersionStored;
  const bool timestamp = HasUnixTime(e.mtime);
  Put32(out, central ? kCentralSignature : kLocalSignature);
  if (central) Put16(out, kMadeOnUnix | (z.any() ? kVersionZip64 : kVersionMadeBy));
  Put16(out, needed);
  Put16(out, JoinedNeedsUtf8Flag(prefix, e.name) ? kFlagUtf8 : 0);
  Put16(out, e.method);
  const DosDateTime dos = DosTime(e.mtime, utc);
  Put16(out, dos.time);
  Put16(out, dos.date);
  Put32(out, e.crc);
  Put32(out, z.compressed ? kMax32 : e.compressed);
  Put32(out, z.size ? kMax32 : e.size);
  Put16(out, prefix.size() + e.name.size());
  Put16(out, (z.any() ? kExtraHeaderSize + z.DataSize() : 0) +
                 (timestamp ? kExtraHeaderSize + kTimestampDataSize : 0));
  if (central) {
    Put16(out, 0);  // comment
    Put16(out, 0);  // disk
    Put16(out, 0);  // internal attributes
    Put32(out, uint64_t{e.mode & 0xffffu} << 16);
    Put32(out, z.offset ? kMax32 : e.offset);
  }
  out.append(prefix);
  out.append(e.name);
  if (z.any()) {
    Put16(out, kZip64ExtraId);
    Put16(out, z.DataSize());
    if (z.size) Put64(out, e.size);
    if (z.compressed) Put64(out, e.compressed);
    if (z.offset) Put64(out, e.offset);
  }
  if (timestamp) {
    Put16(out, kTimestampExtraId);
    Put16(out, kTimestampDataSize);
    out += kTimestampHasMtime;
    Put32(out, static_cast<uint64_t>(e.mtime));
  }
}

}  // namespace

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

bool NeedsUtf8Flag(std::string_view name) { return JoinedNeedsUtf8Flag({}, name); }

DosDateTime DosTime(int64_t t, bool utc) {
  const time_t tt = static_cast<time_t>(t);
  std::tm tm{};
  if (!(utc ? ::gmtime_r(&tt, &tm) : ::localtime_r(&tt, &tm)) || tm.tm_year < 80) return {0, 1 << 5 | 1};
  if (tm.tm_year > 207) return {23 << 11 | 59 << 5 | 29, 127 << 9 | 12 << 5 | 31};
  return {static_cast<uint16_t>(tm.tm_hour << 11 | tm.tm_min << 5 | tm.tm_sec / 2),
          static_cast<uint16_t>((tm.tm_year - 80) << 9 | (tm.tm_mon + 1) << 5 | tm.tm_mday)};
}

Writer::Writer(ByteSink& out, bool utc, std::string_view folder) : out_(out), utc_(utc) {
  if (!folder.empty()) {
    prefix_.assign(folder);
    prefix_ += '/';
  }
}

bool Writer::Local(Entry& e) {
  e.offset = out_.Tell();
  header_.clear();
  PutHeader(header_, e, prefix_, Record::kLocal, utc_);
  return out_.Write(header_.data(), header_.size());
}

bool Writer::Patch(const Entry& e) {
  const uint64_t end = out_.Tell();
  header_.clear();
  Put32(header_, e.crc);
  if (!e.local_zip64) Put32(header_, e.compressed);
  if (!out_.Seek(e.offset + kLocalCrcAt) || !out_.Write(header_.data(), header_.size())) return false;
  if (e.local_zip64) {
    header_.clear();
    Put64(header_, e.compressed);
    if (!out_.Seek(e.offset + kLocalHeaderSize + prefix_.size() + e.name.size() + kZip64CompressedAt) ||
        !out_.Write(header_.data(), header_.size()))
      return false;
  }
  return out_.Seek(end);
}

void Writer::Central(const Entry& e) {
  header_.clear();
  PutHeader(header_, e, prefix_, Record::kCentral, utc_);
  if (central_.empty() || central_.back().used + header_.size() > central_.back().bytes.capacity())
    central_.push_back({PageBuffer(std::max(kCentralBlock, header_.size())), 0});
  Block& block = central_.back();
  std::memcpy(block.bytes.data() + block.used, header_.data(), header_.size());
  block.used += header_.size();
  central_size_ += header_.size();
  central_crc_ = Crc32(central_crc_, header_.data(), header_.size());
  ++entries_;
}

bool Writer::End(std::string_view comment) {
  const uint64_t start = out_.Tell(), size = central_size_;
  for (const Block& block : central_)
    if (!out_.Write(block.bytes.data(), block.used)) return false;
  central_.clear();
  std::string& c = header_;
  c.clear();
  if (entries_ >= kMax16 || start >= kMax32 || size >= kMax32) {
    Put32(c, kZip64EndSignature);
    Put64(c, kZip64EndSizeCounted);
    Put16(c, kMadeOnUnix | kVersionZip64);
    Put16(c, kVersionZip64);
    Put32(c, 0);  // this disk
    Put32(c, 0);  // the disk where the central directory starts
    Put64(c, entries_);  // on this disk
    Put64(c, entries_);
    Put64(c, size);
    Put64(c, start);
    Put32(c, kZip64LocatorSignature);
    Put32(c, 0);  // the disk of the ZIP64 end record
    Put64(c, start + size);
    Put32(c, 1);  // disks
  }
  Put32(c, kEndSignature);
  Put16(c, 0);
  Put16(c, 0);
  Put16(c, std::min(entries_, kMax16));
  Put16(c, std::min(entries_, kMax16));
  Put32(c, std::min(size, kMax32));
  Put32(c, std::min(start, kMax32));
  comment = comment.substr(0, kMaxCommentSize);
  Put16(c, comment.size());
  c.append(comment);
  return out_.Write(c.data(), c.size());
}

}  // namespace zq::zip
