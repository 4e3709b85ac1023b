/*
 * Computes SHA-256 digests, of output while it is being written or of a finished file, and writes
 * and parses the text lines that hold them. HashingSink keeps in hashed_ how far from the start
 * its digest reaches, and reads the output back for whatever the digest missed. A write before
 * that point makes the digest useless, so Hex then starts over.
 */
#include "output/checksums.h"

#include <algorithm>

#include "platform/error.h"
#include "platform/read_file.h"
#include "platform/replace_file.h"

namespace zq {

namespace {

constexpr size_t kReadBack = size_t{1} << 20;
constexpr char kHexDigits[] = "0123456789abcdef";

// True for empty text too, so the caller checks the length first. Capital digits are refused.
bool IsHex(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

// Ends the digest: sha256_digest also resets the context, so bytes added later start a new one.
// The byte 0xa7 becomes "a7", high half first.
std::string Sha256::Hex() {
  uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&ctx_, sizeof digest, digest);
  std::string hex;
  hex.reserve(2 * sizeof digest);
  for (const uint8_t b : digest) {
    hex += kHexDigits[b >> 4];
    hex += kHexDigits[b & 15];
  }
  return hex;
}

bool HashingSink::Write(const void* data, size_t size) {
  // Taken before the write, which moves the position.
  const uint64_t at = out_.Tell();
  if (!out_.Write(data, size)) return false;
  // With hashed_ at 100, 20 bytes written at 100 move it to 120. A write at 40 then changes bytes
  // already digested, which cannot be taken out again, so again_ is set.
  if (at < hashed_) {
    again_ = true;
  } else if (!deferred_ && !again_) {
    if (at != hashed_) return HashFrom(hashed_);  // past a gap: read back up to the end
    sha_.Add(data, size);
    hashed_ = at + size;
  }
  return true;
}

bool HashingSink::Seek(uint64_t offset) { return out_.Seek(offset); }

uint64_t HashingSink::Tell() const { return out_.Tell(); }

// The digest must hold exactly the bytes before `offset`, since SHA-256 depends on their order.
bool HashingSink::HashFrom(uint64_t offset) {
  if (!buffer_.data()) buffer_ = PageBuffer(kReadBack);
  const uint64_t end = out_.Size();
  for (uint64_t at = offset; at < end;) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(kReadBack, end - at));
    if (!out_.ReadAt(buffer_.data(), n, at)) return false;
    sha_.Add(buffer_.data(), n);
    at += n;
  }
  hashed_ = end;
  return true;
}

bool HashingSink::CatchUp() {
  deferred_ = false;
  // After a rewrite there is no use in catching up: Hex will read everything from 0.
  return again_ || HashFrom(hashed_);
}

bool HashingSink::Hex(std::string& hex) {
  if (again_) {
    sha_ = Sha256();
    again_ = false;
    hashed_ = 0;
  }
  deferred_ = false;
  // Reads what a deferral left out, or the whole output after a reset; when hashed_ is already at
  // the end, nothing is read.
  if (!HashFrom(hashed_)) return false;
  hex = sha_.Hex();
  return true;
}

bool HashFile(const std::string& path, std::string& hex, Message& reason) {
  InputFile in;
  if (!in.Open(path)) {
    reason = in.Reason();
    return false;
  }
  PageBuffer buffer(kReadBack);
  Sha256 sha;
  for (;;) {
    const int64_t n = in.Read(buffer.data(), kReadBack);
    if (n < 0) {
      reason = in.Reason();
      return false;
    }
    if (n == 0) break;
    sha.Add(buffer.data(), static_cast<size_t>(n));
  }
  hex = sha.Hex();
  return true;
}

// The name a\b gives a line that starts with a backslash and ends in a\\b; the leading mark tells
// the reader to undo the doubling.
std::string ChecksumLine(std::string_view hex, std::string_view name) {
  std::string line;
  const bool escaped = name.find_first_of("\\\n") != std::string_view::npos;
  if (escaped) line += '\\';
  line.append(hex);
  line += "  ";
  for (const char c : name) {
    if (c == '\\')
      line += "\\\\";
    else if (c == '\n')
      line += "\\n";
    else
      line += c;
  }
  line += '\n';
  return line;
}

std::map<std::string, std::string> ReadChecksumLines(std::string_view text) {
  std::map<std::string, std::string> digests;
  for (size_t from = 0; from < text.size();) {
    size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(from, end - from);
    from = end + 1;
    const bool escaped = !line.empty() && line[0] == '\\';
    if (escaped) line.remove_prefix(1);
    constexpr size_t kHex = 2 * SHA256_DIGEST_SIZE;
    // The least is 67 characters: 64 digits, two blanks and one character of name. Other lines are
    // skipped without an error.
    if (line.size() < kHex + 3 || line.substr(kHex, 2) != "  " || !IsHex(line.substr(0, kHex))) continue;
    std::string name;
    const std::string_view written = line.substr(kHex + 2);
    for (size_t i = 0; i < written.size(); ++i) {
      // A lone backslash at the end of the name has no partner and is kept as it is.
      if (escaped && written[i] == '\\' && i + 1 < written.size()) {
        name += written[i + 1] == 'n' ? '\n' : written[i + 1];
        ++i;
      } else {
        name += written[i];
      }
    }
    // When a name comes twice, the later line wins.
    digests[name] = std::string(line.substr(0, kHex));
  }
  return digests;
}

}  // namespace zq
