#pragma once
// The ZIP format (PKWARE's APPNOTE 6.3): the local header before each entry's
// data, the central directory and its end records, with ZIP64 wherever a size,
// an offset or the number of entries passes the classic fields. Knows entries
// only as names, facts and bytes; writes to any ByteSink.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_sink.h"
#include "platform/memory.h"

namespace zq::zip {

inline constexpr uint16_t kMethodStored = 0;
inline constexpr uint16_t kMethodDeflated = 8;

// The longest name the records can hold.
inline constexpr size_t kMaxNameSize = 0xffff;

// A file larger than this may deflate to 4 GiB or more, which is known only
// once it is written: its local header keeps room for 64-bit sizes.
inline constexpr uint64_t kLocalZip64Above = 0xff000000u;

// What the records say of one entry.
struct Entry {
  std::string_view name;  // stored as these bytes
  uint16_t method = kMethodStored;
  uint32_t crc = 0;
  uint64_t size = 0, compressed = 0;
  int64_t mtime = 0;        // seconds since the epoch
  unsigned mode = 0;        // type and permission bits as stat gives them
  uint64_t offset = 0;      // of the local header; Writer::Local sets it
  bool local_zip64 = false; // the local header has 64-bit sizes (see kLocalZip64Above)
};

// Valid UTF-8 by the strict rule: shortest forms only, no surrogates,
// nothing above U+10FFFF.
bool IsStrictUtf8(std::string_view s);

// The language-encoding flag says the name is UTF-8. Set only where every
// common reader agrees: valid UTF-8 by the strict rule (shortest forms, no
// surrogates, nothing above U+10FFFF), some byte above ASCII, and no control
// byte (libzip takes a flagged name with one for a damaged archive).
bool NeedsUtf8Flag(std::string_view name);

// The longest archive comment the end record can hold.
inline constexpr size_t kMaxCommentSize = 0xffff;

// MS-DOS time and date of `t`, in UTC or local time; clamped to 1980..2107.
struct DosDateTime {
  uint16_t time = 0, date = 0;
};
DosDateTime DosTime(int64_t t, bool utc);

// One archive's records, written in order through `out`: for each entry
// Local(), its data through Data(), Patch() when the CRC and the compressed
// size were not known before the data, and Central(); then End(). The
// central directory is kept as the bytes it will be, the one thing held per
// entry. Each call is false once the sink failed; the sink knows why.
// A symbolic link is an entry with the link's mode and its target as its
// (stored) data, as unzip and bsdtar restore one.
class Writer {
 public:
  // `utc`: the DOS time in UTC (a fixed time, the same archive in every
  // time zone) rather than local time. `folder`: a folder that every entry
  // stands in, its name put before each entry's with a "/" between; empty
  // for none. The records hold the joined name, which must fit kMaxNameSize.
  Writer(ByteSink& out, bool utc, std::string_view folder = {});

  bool Local(Entry& e);
  bool Data(const void* data, size_t size) { return out_.Write(data, size); }
  bool Patch(const Entry& e);
  void Central(const Entry& e);
  // The central directory and the end records, with `comment` (at most
  // kMaxCommentSize bytes) as the archive's comment.
  bool End(std::string_view comment = {});

  uint64_t Entries() const { return entries_; }
  // The CRC-32 of the central directory so far: with a comment that carries
  // it, a reader tells a directory changed since it was written.
  uint32_t CentralCrc() const { return central_crc_; }

 private:
  ByteSink& out_;
  bool utc_;
  std::string prefix_;  // the folder and its "/", or empty
  std::string header_;
  // The central directory so far, in blocks of a fixed size mapped apart: a
  // string grown by doubling would hold up to three times the directory
  // while it moves, and heap blocks this size stay with the writing thread.
  struct Block {
    PageBuffer bytes;
    size_t used = 0;
  };
  std::vector<Block> central_;
  uint64_t central_size_ = 0;
  uint32_t central_crc_ = 0;
  uint64_t entries_ = 0;
};

}  // namespace zq::zip
