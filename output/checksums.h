#pragma once
// SHA-256 (nettle's) for the archives' checksums and the manifest digest,
// hashed while an archive is written, and the checksums file that
// sha256sum -c reads.
#include <nettle/sha2.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/byte_sink.h"
#include "platform/memory.h"
#include "platform/message.h"

namespace zq {

class ReplacementFile;

class Sha256 {
 public:
  Sha256() { sha256_init(&ctx_); }
  void Add(const void* data, size_t size) { sha256_update(&ctx_, size, static_cast<const uint8_t*>(data)); }
  void Add(std::string_view bytes) { Add(bytes.data(), bytes.size()); }
  // The digest of what was added, as 64 lowercase hex digits; the hash
  // starts again empty.
  std::string Hex();

 private:
  sha256_ctx ctx_;
};

// Passes every byte on to an archive being written and hashes the file's
// bytes in order as they go. Bytes that will be written again (a header
// filled in once what it describes is known) are held back: from Defer()
// on nothing is hashed until CatchUp() reads the bytes since back from the
// file, final by then. A write over bytes already hashed hashes the whole
// file again at Hex().
class HashingSink : public ByteSink {
 public:
  explicit HashingSink(ReplacementFile& out) : out_(out) {}
  bool Write(const void* data, size_t size) override;
  bool Seek(uint64_t offset) override;
  uint64_t Tell() const override;

  void Defer() { deferred_ = true; }
  // False when the file cannot be read back; it knows why.
  bool CatchUp();
  // The SHA-256 of the whole file as written; false as CatchUp().
  bool Hex(std::string& hex);

 private:
  bool HashFrom(uint64_t offset);

  ReplacementFile& out_;
  Sha256 sha_;
  uint64_t hashed_ = 0;  // the bytes before this are hashed
  bool deferred_ = false;
  bool again_ = false;  // hashed bytes were written over
  PageBuffer buffer_;
};

// The SHA-256 of the file at `path`, read whole; false with `reason` set.
bool HashFile(const std::string& path, std::string& hex, Message& reason);

// A line of a checksums file as sha256sum writes one for `name` (without a
// directory): "<hex>  <name>" and LF; a name with "\" or a line break
// escaped as sha256sum escapes it, the line then beginning with "\".
std::string ChecksumLine(std::string_view hex, std::string_view name);
// The digests of a checksums file's lines, by name: the lines ChecksumLine
// writes, any other left out.
std::map<std::string, std::string> ReadChecksumLines(std::string_view text);

}  // namespace zq
