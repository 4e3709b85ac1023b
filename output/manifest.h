#pragma once
// The manifest digest: what went into an archive, taken before it is made,
// so that an archive whose file carries the digest of the same inputs need
// not be made again. It knows no archive format: any format that can carry
// a line of text (a ZIP comment, a tar's pax header) carries ManifestLine.
#include <cstdint>
#include <string>
#include <string_view>

#include "output/checksums.h"

namespace zq {

struct FileFacts;

class ManifestDigest {
 public:
  // `inputs`: everything besides the entries that decides the archive's
  // bytes (its format, the settings, the root folder, the level, ...), as
  // text the caller makes the same way every time.
  explicit ManifestDigest(std::string_view inputs);
  // The next entry, in the archive's order: its name in the list, the
  // facts of its file as looked at (the time to the nanosecond), and for a
  // link kept as a link its target.
  void Entry(std::string_view name, const FileFacts& facts, std::string_view link_target = {});
  // The digest, 64 hex digits.
  std::string Finish();

 private:
  void Field(std::string_view bytes);
  void Number(uint64_t n);
  // The fields gathered and hashed in large pieces: a call of the hash per
  // field would cost more than hashing the bytes.
  std::string pending_;
  Sha256 sha_;
};

// The line an archive carries: "ZIP Quillon manifest sha256:<digest>".
std::string ManifestLine(std::string_view digest);
// The digest in a text that begins with a manifest line (what follows it
// after a blank is the format's own); "" when there is none.
std::string DigestOfManifest(std::string_view text);

}  // namespace zq
