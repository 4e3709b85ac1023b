#pragma once
// Reading back what zip_writer wrote, or any archive of the same records:
// the end records, the central directory and where each entry's data
// starts. What an archive holds is told as names, facts and bytes; a record
// that is not where it should be, or says what cannot be, makes the archive
// one that cannot be read.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_source.h"

namespace zq::zip {

// Where the central directory is, from the end records, and the comment.
struct Directory {
  uint64_t entries = 0;
  uint64_t offset = 0, size = 0;  // of the central directory
  std::string comment;
};

// The end record (with its ZIP64 records where they stand) ending `in`
// exactly, its comment and all: bytes added after it, or an archive cut
// short, leave none. The central directory must end where the end records
// begin. False when there is no such record.
bool ReadDirectory(ByteSource& in, Directory& dir);

// The central directory's bytes as they stand in `in`.
bool ReadCentralBytes(ByteSource& in, const Directory& dir, std::string& bytes);

// One entry as its central record gives it.
struct CentralEntry {
  std::string name;
  uint16_t flags = 0;
  uint16_t method = 0;
  uint32_t crc = 0;
  uint64_t size = 0, compressed = 0;
  uint64_t offset = 0;  // of the local header
  unsigned mode = 0;    // the Unix mode, where the archive was made on Unix; 0 otherwise
};

// The records of `bytes`, a central directory of `dir.entries` entries (ZIP64
// fields read where a classic field is full). False when they do not parse.
bool ParseCentral(std::string_view bytes, const Directory& dir, std::vector<CentralEntry>& entries);

// Where the data of `e` starts, after its local header; false when no local
// header of that name stands at e.offset, or the data would pass the end.
bool DataStart(ByteSource& in, const CentralEntry& e, uint64_t& start);

}  // namespace zq::zip
