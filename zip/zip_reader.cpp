/*
 * Works from the end of an archive towards its front. ReadDirectory finds the end record and fills
 * a Directory, ReadCentralBytes loads the range it names, ParseCentral splits those bytes into
 * entries, and DataStart goes from one entry to its data through the local header. Nothing is kept
 * between calls, so the same Directory must be handed on. Lengths are checked against the bytes at
 * hand before a record is taken.
 */
#include "zip/zip_reader.h"

#include <algorithm>
#include <cstring>

#include "zip/zip_records.h"

namespace zq::zip {

namespace {

using namespace records;

constexpr uint16_t kMadeOnUnix = 3;
constexpr uint64_t kMaxComment = 0xffff;

// Going through unsigned char keeps a byte of 0x80 or more from sign-extending over the higher
// bits.
uint64_t Get16(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return uint64_t{b[0]} | uint64_t{b[1]} << 8;
}
uint64_t Get32(const char* p) { return Get16(p) | Get16(p + 2) << 16; }
uint64_t Get64(const char* p) { return Get32(p) | Get32(p + 4) << 32; }

}  // namespace

bool ReadDirectory(ByteSource& in, Directory& dir) {
  const uint64_t size = in.Size();
  if (size < kEndRecordSize) return false;
  // The end record stands where its comment ends the file: looked for from
  // the end, within the longest comment.
  const uint64_t tail = std::min(size, kEndRecordSize + kMaxComment);
  std::string bytes(tail, '\0');
  if (!in.ReadAt(bytes.data(), tail, size - tail)) return false;
  uint64_t at = tail;  // of the end record within `bytes`
  // The first place tried is tail - 22, so a whole record fits at every i. A signature inside a
  // comment counts only if its own length also reaches the end: in a 100-byte file without
  // comment, 78 + 22 + 0 == 100.
  for (uint64_t i = tail - kEndRecordSize + 1; i-- > 0;) {
    if (Get32(&bytes[i]) == kEndSignature && i + kEndRecordSize + Get16(&bytes[i + 20]) == tail) {
      at = i;
      break;
    }
  }
  if (at == tail) return false;
  const char* end = &bytes[at];
  if (Get16(end + 4) != 0 || Get16(end + 6) != 0) return false;  // one disk only
  const uint64_t end_offset = size - tail + at;
  dir.entries = Get16(end + 10);
  dir.size = Get32(end + 12);
  dir.offset = Get32(end + 16);
  dir.comment.assign(end + kEndRecordSize, Get16(end + 20));
  uint64_t records = end_offset;  // where the central directory must end
  // A ZIP64 locator, if there is one, stands directly before the end record.
  if (end_offset >= kZip64LocatorSize) {
    char locator[kZip64LocatorSize];
    if (!in.ReadAt(locator, kZip64LocatorSize, end_offset - kZip64LocatorSize)) return false;
    if (Get32(locator) == kZip64LocatorSignature) {
      const uint64_t z = Get64(locator + 8);
      char z64[kZip64EndRecordSize];
      if (z + kZip64EndRecordSize > end_offset - kZip64LocatorSize || !in.ReadAt(z64, kZip64EndRecordSize, z) ||
          Get32(z64) != kZip64EndSignature)
        return false;
      dir.entries = Get64(z64 + 32);
      dir.size = Get64(z64 + 40);
      dir.offset = Get64(z64 + 48);
      // With ZIP64 records the directory ends at the ZIP64 end record, not at the classic one.
      records = z;
    } else if (dir.entries == kMax16 || dir.size == kMax32 || dir.offset == kMax32) {
      return false;  // a full field without the ZIP64 records
    }
  }
  // The first test keeps the subtraction from wrapping.
  return dir.offset <= records && dir.size == records - dir.offset;
}

bool ReadCentralBytes(ByteSource& in, const Directory& dir, std::string& bytes) {
  bytes.resize(dir.size);
  return in.ReadAt(bytes.data(), bytes.size(), dir.offset);
}

// On false, `entries` may still hold the records parsed before the bad one.
bool ParseCentral(std::string_view bytes, const Directory& dir, std::vector<CentralEntry>& entries) {
  // Dividing cannot overflow as a product could, and the test must come before reserve.
  entries.clear();
  // Each record takes 46 bytes at least: a count beyond that is no directory.
  if (dir.entries > bytes.size() / kCentralHeaderSize) return false;
  entries.reserve(dir.entries);
  size_t at = 0;
  for (uint64_t n = 0; n < dir.entries; ++n) {
    if (bytes.size() - at < kCentralHeaderSize) return false;
    const char* r = bytes.data() + at;
    if (Get32(r) != kCentralSignature) return false;
    const uint64_t name_size = Get16(r + 28), extra_size = Get16(r + 30), comment_size = Get16(r + 32);
    const size_t record = kCentralHeaderSize + name_size + extra_size + comment_size;
    if (bytes.size() - at < record) return false;
    CentralEntry e;
    e.flags = static_cast<uint16_t>(Get16(r + 8));
    e.method = static_cast<uint16_t>(Get16(r + 10));
    e.crc = static_cast<uint32_t>(Get32(r + 16));
    e.compressed = Get32(r + 20);
    e.size = Get32(r + 24);
    e.offset = Get32(r + 42);
    // The upper half of the external attributes holds the mode, as PutHeader writes it.
    if (Get16(r + 4) >> 8 == kMadeOnUnix) e.mode = static_cast<unsigned>(Get32(r + 38) >> 16);
    e.name.assign(r + kCentralHeaderSize, name_size);
    // The ZIP64 field gives, in this order, each value whose field is full.
    const bool big_size = e.size == kMax32, big_compressed = e.compressed == kMax32, big_offset = e.offset == kMax32;
    if (big_size || big_compressed || big_offset) {
      const char* extra = r + kCentralHeaderSize + name_size;
      bool found = false;
      for (uint64_t x = 0; x + 4 <= extra_size;) {
        const uint64_t id = Get16(extra + x), data = Get16(extra + x + 2);
        if (x + 4 + data > extra_size) return false;
        if (id == kZip64ExtraId) {
          const char* p = extra + x + 4;
          // Only full fields have a value here: with size and offset full, need is 16, and the
          // offset is read at p + 8.
          const uint64_t need = 8 * (big_size + big_compressed + big_offset);
          if (data < need) return false;
          if (big_size) e.size = Get64(p), p += 8;
          if (big_compressed) e.compressed = Get64(p), p += 8;
          if (big_offset) e.offset = Get64(p);
          found = true;
          break;
        }
        x += 4 + data;
      }
      if (!found) return false;
    }
    entries.push_back(std::move(e));
    at += record;
  }
  // Bytes left over after the last counted record also fail.
  return at == bytes.size();
}

bool DataStart(ByteSource& in, const CentralEntry& e, uint64_t& start) {
  char local[kLocalHeaderSize];
  if (!in.ReadAt(local, kLocalHeaderSize, e.offset) || Get32(local) != kLocalSignature) return false;
  // The extra length must come from the local header, as the central record's may differ. With
  // offset 1000, a 5-byte name and 9 extra bytes, the data starts at 1044.
  const uint64_t name_size = Get16(local + 26), extra_size = Get16(local + 28);
  if (name_size != e.name.size()) return false;
  std::string name(name_size, '\0');
  if (!in.ReadAt(name.data(), name.size(), e.offset + kLocalHeaderSize) || name != e.name) return false;
  start = e.offset + kLocalHeaderSize + name_size + extra_size;
  // `start` is tested first so that the subtraction cannot wrap.
  return start <= in.Size() && e.compressed <= in.Size() - start;
}

}  // namespace zq::zip
