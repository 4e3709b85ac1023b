#pragma once
// POSIX tar (pax interchange, restricted: a ustar header alone wherever it
// holds the entry), written by libarchive into any ByteSink. Knows entries
// only as names, facts and bytes, like the ZIP writer: the owner and group
// are 0 with no names, so an archive does not carry whoever packed it, and
// the same entries make the same bytes in every locale.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/byte_sink.h"

namespace zq::zip {

// What the headers say of one entry.
struct TarEntry {
  std::string_view name;    // stored as these bytes, after the writer's root folder
  unsigned mode = 0;        // type and permission bits as stat gives them: a file, a link or a folder
  int64_t mtime = 0;        // seconds since the epoch
  uint64_t size = 0;        // a file's bytes, which Data() gives next
  std::string_view target;  // a symbolic link's
};

// The bytes a record of a tar archive holds; the archive's length is a
// multiple of it, as every tar program writes them.
inline constexpr size_t kTarRecord = 10240;

// One archive, written in order through `out`: for each entry Add(), then
// exactly its size in bytes through Data(); then End(). A name is UTF-8 in a
// pax "path" record when it is longer than the ustar fields hold or not ASCII;
// one that is no UTF-8 stays raw bytes in the ustar fields, and only when too
// long for them goes into a "path" record marked binary ("hdrcharset", which
// GNU tar reads but warns of). Each call is false once the sink failed; the
// sink knows why. What libarchive refuses on its own (no memory) is thrown.
class TarWriter {
 public:
  // `root`: a folder that every name stands in ("app-1.4.2"); none when empty.
  explicit TarWriter(ByteSink& out, std::string_view root = {});
  ~TarWriter();
  TarWriter(const TarWriter&) = delete;
  TarWriter& operator=(const TarWriter&) = delete;

  // A line of text for the archive as a whole, before any entry: a pax
  // global header with a "comment" record, named "pax_global_header" as git
  // archive names the one that carries its commit. Readers keep it out of
  // the entries. libarchive writes no such header: this one is the writer's own.
  bool Comment(std::string_view text);
  bool Add(const TarEntry& entry);
  bool Data(const void* data, size_t size);
  // The end-of-archive blocks and the record's padding.
  bool End();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zq::zip
