#pragma once
// Tar archives read back, compressed or not, from any ByteSource, through
// libarchive: the entries in order with their bytes, the comment of the
// archive's first header, and whether a compressed stream ends whole.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/byte_source.h"
#include "zip/compressed_sink.h"

namespace zq::zip {

struct TarRead {
  std::string name;    // as stored, the root folder included
  unsigned mode = 0;   // type and permission bits
  uint64_t size = 0;   // a file's bytes
  std::string target;  // a symbolic link's
};

class TarReader {
 public:
  explicit TarReader(ByteSource& in);
  ~TarReader();
  TarReader(const TarReader&) = delete;
  TarReader& operator=(const TarReader&) = delete;

  // The next entry; false at the end, or with Failed() when the archive
  // cannot be read on.
  bool Next(TarRead& entry);
  // Up to `size` bytes of the entry's data, 0 at its end; -1 when the
  // archive cannot be read on.
  int64_t Read(void* data, size_t size);
  bool Failed() const { return failed_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool failed_ = false;
};

// The comment of the pax global header that begins the archive (TarWriter's
// Comment), reading no more of the stream than that header; "" when the
// archive begins otherwise or cannot be read.
std::string TarComment(ByteSource& in);

// Whether the compressed stream ends as the writer ends it, reading little:
// xz's index and footer; zstd's block headers, up to its checksum at the
// end of the file; for gzip, the last piece after the marker that ends the
// piece before it, unpacked to the trailer, its length that of the trailer's
// size (a piece divides 2^32). False also where the check cannot tell.
bool StreamEndsWhole(ByteSource& in, Compression c);

}  // namespace zq::zip
