/*
 * Hashes a stream of length-marked fields into the manifest digest, and writes and reads the line
 * that carries it. The constructor puts in the version and the inputs, each Entry() appends in
 * call order, and Finish() hashes what is still pending.
 */
#include "output/manifest.h"

#include "platform/read_file.h"

namespace zq {

namespace {

constexpr std::string_view kManifestPrefix = "ZIP Quillon manifest sha256:";
constexpr size_t kDigestSize = 64;
// Bumped whenever the same inputs would make other bytes.
constexpr std::string_view kDigestVersion = "zipquillon manifest 1";
constexpr size_t kPending = size_t{1} << 16;

}  // namespace

ManifestDigest::ManifestDigest(std::string_view inputs) {
  Field(kDigestVersion);
  Field(inputs);
}

// Each field with its length first, so that no two lists of fields hash alike.
void ManifestDigest::Field(std::string_view bytes) {
  // "ab", "c" goes in as 2 ab 1 c, but "a", "bc" as 1 a 2 bc.
  Number(bytes.size());
  pending_.append(bytes);
  if (pending_.size() >= kPending) {
    sha_.Add(pending_);
    pending_.clear();
  }
}

void ManifestDigest::Number(uint64_t n) {
  char b[8];
  // Low byte first whatever the machine's byte order: 258 becomes 2, 1 and six zeros.
  for (int i = 0; i < 8; ++i) b[i] = static_cast<char>(n >> (8 * i));
  pending_.append(b, sizeof b);
}

void ManifestDigest::Entry(std::string_view name, const FileFacts& facts, std::string_view link_target) {
  Field(name);
  Number(facts.size);
  Number(facts.mode);
  Number(static_cast<uint64_t>(facts.mtime));
  Number(static_cast<uint64_t>(facts.mtime_nsec));
  Field(link_target);
}

std::string ManifestDigest::Finish() {
  sha_.Add(pending_);
  pending_.clear();
  // Hex() leaves the hash empty, without the version and inputs, so an object is good for one
  // digest.
  return sha_.Hex();
}

std::string ManifestLine(std::string_view digest) {
  std::string line(kManifestPrefix);
  line.append(digest);
  return line;
}

std::string DigestOfManifest(std::string_view text) {
  if (text.size() < kManifestPrefix.size() + kDigestSize || text.substr(0, kManifestPrefix.size()) != kManifestPrefix)
    return {};
  const std::string_view digest = text.substr(kManifestPrefix.size(), kDigestSize);
  for (const char c : digest)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return {};
  // A longer run of digits is no digest: only the end of the text or a blank may follow the 64.
  if (text.size() > kManifestPrefix.size() + kDigestSize && text[kManifestPrefix.size() + kDigestSize] != ' ')
    return {};
  return std::string(digest);
}

}  // namespace zq
