/*
 * Feeds a ByteSource to libarchive chunk by chunk and hands back tar entries, and separately
 * judges from a compressed file's own bytes whether it was written to its end. TarReader keeps one
 * libarchive object open: Next() moves to an entry, Read() then drains its data, and a failure in
 * either sets a flag that stops both from then on. TarComment opens a second, short-lived object
 * in raw mode and parses the first header by hand. StreamEndsWhole bypasses libarchive and picks
 * one check per format, each working from the file's size and a few reads at computed offsets.
 */
#include "zip/tar_reader.h"

#include <archive.h>
#include <archive_entry.h>
#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "zip/deflate_join.h"
#include "zip/utf8_locale.h"

namespace zq::zip {

namespace {

constexpr size_t kReadChunk = size_t{1} << 16;

// libarchive reading from a ByteSource from its start on.
struct SourceClient {
  // Held by reference, so the source must outlive the client and the archive object reading
  // through it.
  ByteSource& in;
  uint64_t at = 0;
  std::vector<char> buffer = std::vector<char>(kReadChunk);

  static la_ssize_t Read(archive*, void* client, const void** data) {
    auto& c = *static_cast<SourceClient*>(client);
    // Clamping `at` to the size keeps the subtraction from wrapping should the source report less
    // than was already read. At the end n is 0, which libarchive takes as end of file; -1 is its
    // read error.
    const uint64_t left = c.in.Size() - std::min(c.at, c.in.Size());
    const size_t n = static_cast<size_t>(std::min<uint64_t>(left, c.buffer.size()));
    if (n > 0 && !c.in.ReadAt(c.buffer.data(), n, c.at)) return -1;
    c.at += n;
    *data = c.buffer.data();
    return static_cast<la_ssize_t>(n);
  }
};

// The archive keeps the address of `client`, which must therefore stay put until the caller frees
// the result. Opening already reads through the client to detect the compression, so a bad source
// can fail here and give null.
archive* OpenReader(SourceClient& client, bool raw) {
  archive* a = archive_read_new();
  if (!a) throw std::bad_alloc();
  archive_read_support_filter_all(a);
  if (raw)
    archive_read_support_format_raw(a);
  else
    archive_read_support_format_tar(a);
  if (archive_read_open(a, &client, nullptr, SourceClient::Read, nullptr) != ARCHIVE_OK) {
    archive_read_free(a);
    return nullptr;
  }
  return a;
}

// Blanks and NULs before the number are skipped, and the first one after a nonzero value ends it:
// "00000000064" and a NUL give 6 * 8 + 4 = 52. Any other character gives UINT64_MAX, which the
// caller's upper bound then rejects.
uint64_t Octal(std::string_view field) {
  uint64_t n = 0;
  for (const char c : field) {
    if (c == ' ' || c == '\0') {
      if (n > 0) break;
      continue;
    }
    if (c < '0' || c > '7') return UINT64_MAX;
    n = n * 8 + static_cast<uint64_t>(c - '0');
  }
  return n;
}

uint32_t Le32(const unsigned char* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// Works backwards: the footer holds the index's size, the index lists the blocks, and from those
// follows the length of the whole stream. That length matches the file's only when a single stream
// fills it exactly.
bool XzEndsWhole(ByteSource& in) {
  const uint64_t size = in.Size();
  if (size < 2 * LZMA_STREAM_HEADER_SIZE) return false;
  uint8_t footer_bytes[LZMA_STREAM_HEADER_SIZE];
  if (!in.ReadAt(footer_bytes, sizeof footer_bytes, size - sizeof footer_bytes)) return false;
  lzma_stream_flags footer;
  if (lzma_stream_footer_decode(&footer, footer_bytes) != LZMA_OK) return false;
  // Bounds the index by the room between stream header and footer, before it sizes the allocation
  // and the read offset below.
  if (footer.backward_size > size - 2 * LZMA_STREAM_HEADER_SIZE) return false;
  std::vector<uint8_t> index_bytes(static_cast<size_t>(footer.backward_size));
  if (!in.ReadAt(index_bytes.data(), index_bytes.size(), size - LZMA_STREAM_HEADER_SIZE - index_bytes.size()))
    return false;
  lzma_index* index = nullptr;
  uint64_t memlimit = UINT64_MAX;
  size_t pos = 0;
  if (lzma_index_buffer_decode(&index, &memlimit, nullptr, index_bytes.data(), &pos, index_bytes.size()) != LZMA_OK)
    return false;
  const bool whole = pos == index_bytes.size() && lzma_index_stream_size(index) == size;
  lzma_index_end(index, nullptr);
  return whole;
}

// The frame's header as RFC 8878 lays it out; then its blocks, by their
// headers alone.
bool ZstdEndsWhole(ByteSource& in) {
  const uint64_t size = in.Size();
  unsigned char head[5];
  if (size < sizeof head || !in.ReadAt(head, sizeof head, 0) || Le32(head) != 0xfd2fb528u) return false;
  const unsigned descriptor = head[4];
  const unsigned fcs_flag = descriptor >> 6, dict_flag = descriptor & 3;
  const bool single_segment = descriptor & 0x20, checksum = descriptor & 4;
  static constexpr unsigned kDictSize[] = {0, 1, 2, 4}, kFcsSize[] = {0, 2, 4, 8};
  // The first block follows the magic, the descriptor, a window byte unless the frame is a single
  // segment, the dictionary id and the content size. Size flag 0 means no size field, except in a
  // single segment, where it is one byte: descriptor 0x24 gives 5 + 0 + 0 + 1 = 6.
  uint64_t at = 5 + (single_segment ? 0 : 1) + kDictSize[dict_flag] +
                (fcs_flag == 0 && single_segment ? 1 : kFcsSize[fcs_flag]);
  for (;;) {
    unsigned char b[3];
    if (at + 3 > size || !in.ReadAt(b, 3, at)) return false;
    // Bit 0 marks the last block, bits 1 and 2 the type, the rest the size. A value of 45 is a
    // last block of type 2 with 5 bytes, so `at` moves on by 8.
    const uint32_t block = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16;
    const unsigned type = (block >> 1) & 3;
    if (type == 3) return false;  // reserved
    at += 3 + (type == 1 ? 1 : block >> 3);  // an RLE block holds one byte
    if (block & 1) break;
  }
  return at + (checksum ? 4 : 0) == size;
}

// Unpacks the raw deflate stream in `data` from `from` on; true when it ends
// exactly at the end of `data`, with `length` and `crc` of what it holds.
bool InflatesToEnd(const std::vector<unsigned char>& data, size_t from, uint64_t limit, uint64_t& length,
                   uint32_t& crc) {
  z_stream z{};
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) throw std::bad_alloc();
  std::vector<unsigned char> out(kReadChunk);
  z.next_in = const_cast<unsigned char*>(data.data() + from);
  z.avail_in = static_cast<uInt>(data.size() - from);
  length = 0;
  crc = 0;
  int status = Z_OK;
  // The limit is tested between chunks, so output may pass it by up to one chunk before the loop
  // stops; the return then turns that into false.
  while (status == Z_OK && length <= limit) {
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    status = inflate(&z, Z_NO_FLUSH);
    const size_t made = out.size() - z.avail_out;
    crc = Crc32(crc, out.data(), made);
    length += made;
    if (status == Z_BUF_ERROR && made == 0) break;
  }
  inflateEnd(&z);
  return status == Z_STREAM_END && z.avail_in == 0 && length <= limit;
}

bool GzipEndsWhole(ByteSource& in) {
  constexpr size_t kHeader = 10, kTrailer = 8;
  const uint64_t size = in.Size();
  if (size < kHeader + kTrailer) return false;
  // The last piece is at most kGzipPiece bytes unpacked; stored, a few more.
  const uint64_t window = std::min<uint64_t>(size, kGzipPiece + kGzipPiece / 8 + 4096);
  std::vector<unsigned char> tail(static_cast<size_t>(window));
  if (!in.ReadAt(tail.data(), tail.size(), size - window)) return false;
  const uint32_t crc_stored = Le32(&tail[tail.size() - 8]);
  const uint32_t isize = Le32(&tail[tail.size() - 4]);
  tail.resize(tail.size() - kTrailer);
  uint64_t length;
  uint32_t crc;
  if (window == size) {
    // The whole stream is at hand: all of it is checked.
    if (tail[0] != 0x1f || tail[1] != 0x8b || tail[3] != 0) return false;
    return InflatesToEnd(tail, kHeader, UINT64_MAX, length, crc) && crc == crc_stored &&
           static_cast<uint32_t>(length) == isize;
  }
  // The marker that ends every piece but the last: an empty stored block.
  static constexpr unsigned char kMarker[] = {0, 0, 0xff, 0xff};
  int tried = 0;
  // Searches from the end, since the last piece follows the last marker. The same four bytes can
  // also occur inside compressed data, so a candidate counts only if inflating from it ends
  // exactly at the trailer; eight tries bound the work.
  for (size_t at = tail.size(); at >= sizeof kMarker && tried < 8; --at) {
    if (std::memcmp(&tail[at - sizeof kMarker], kMarker, sizeof kMarker) != 0) continue;
    ++tried;
    // The trailer's CRC covers the whole stream, so the last piece alone can be matched by length
    // only. After three full pieces and 100 bytes, both remainders are 100; a full last piece
    // gives 0 on both sides.
    if (InflatesToEnd(tail, at, kGzipPiece, length, crc) && length > 0 &&
        length % kGzipPiece == isize % kGzipPiece)
      return true;
  }
  return false;
}

}  // namespace

struct TarReader::Impl {
  explicit Impl(ByteSource& in) : client{in} {}
  // The archive is freed in the destructor's body, while `client`, which it points to, still
  // exists.
  ~Impl() {
    if (a) archive_read_free(a);
  }
  SourceClient client;
  archive* a = nullptr;
};

TarReader::TarReader(ByteSource& in) : impl_(std::make_unique<Impl>(in)) {
  // libarchive converts entry names to the current locale's encoding, so this object must live
  // across the calls that open, read headers and fetch names.
  const InUtf8Locale utf8;
  impl_->a = OpenReader(impl_->client, false);
  failed_ = !impl_->a;
}

TarReader::~TarReader() = default;

bool TarReader::Next(TarRead& entry) {
  if (failed_) return false;
  const InUtf8Locale utf8;
  archive_entry* e = nullptr;
  const int r = archive_read_next_header(impl_->a, &e);
  // ARCHIVE_EOF is a positive code and would pass the test below as success, so it is handled
  // first. Warnings still yield an entry; anything worse ends the reading for good.
  if (r == ARCHIVE_EOF) return false;
  if (r < ARCHIVE_WARN) {
    failed_ = true;
    return false;
  }
  const char* name = archive_entry_pathname(e);
  const char* target = archive_entry_symlink(e);
  entry.name = name ? name : "";
  entry.mode = archive_entry_mode(e);
  entry.size = archive_entry_size_is_set(e) ? static_cast<uint64_t>(archive_entry_size(e)) : 0;
  entry.target = target ? target : "";
  return true;
}

int64_t TarReader::Read(void* data, size_t size) {
  if (failed_) return -1;
  const la_ssize_t n = archive_read_data(impl_->a, data, size);
  if (n < 0) failed_ = true;
  return n < 0 ? -1 : static_cast<int64_t>(n);
}

std::string TarComment(ByteSource& in) {
  SourceClient client{in};
  // Raw mode presents the unpacked bytes as one entry's data. The tar format would consume the
  // global header itself.
  archive* a = OpenReader(client, true);
  if (!a) return {};
  std::string start;
  archive_entry* e = nullptr;
  if (archive_read_next_header(a, &e) == ARCHIVE_OK) {
    // The header, then as many records as it says.
    char block[512];
    // Grows `start` to `want` bytes, looping because libarchive may return less than asked; false
    // when the data ends or fails first.
    auto take = [&](size_t want) {
      while (start.size() < want) {
        const la_ssize_t n = archive_read_data(a, block, std::min(sizeof block, want - start.size()));
        if (n <= 0) return false;
        start.append(block, static_cast<size_t>(n));
      }
      return true;
    };
    constexpr uint64_t kMostRecords = 64 * 1024;
    uint64_t records = 0;
    // The order matters: 512 bytes must be there before the type at 156 and the size at 124 are
    // read, and the size must pass its cap before it is used as a length.
    if (!take(512) || start[156] != 'g' || (records = Octal(std::string_view(start).substr(124, 12))) > kMostRecords ||
        !take(512 + static_cast<size_t>(records)))
      start.clear();
    else
      start.resize(512 + static_cast<size_t>(records));
  }
  archive_read_free(a);
  if (start.empty()) return {};
  // "<length> <key>=<value>\n", one after another.
  std::string_view rest = std::string_view(start).substr(512);
  while (!rest.empty()) {
    const size_t blank = rest.find(' ');
    if (blank == std::string_view::npos) break;
    size_t n = 0;
    for (const char c : rest.substr(0, blank)) {
      if (c < '0' || c > '9') return {};
      n = n * 10 + static_cast<size_t>(c - '0');
    }
    // The length counts its own digits, the blank and the newline. For "16 comment=abcd\n", blank
    // is 2 and n is 16, so the record is the 12 bytes from offset 3. Requiring n above blank + 1
    // keeps n - blank - 2 from wrapping.
    if (n <= blank + 1 || n > rest.size() || rest[n - 1] != '\n') return {};
    const std::string_view record = rest.substr(blank + 1, n - blank - 2);
    constexpr std::string_view kComment = "comment=";
    if (record.substr(0, kComment.size()) == kComment) return std::string(record.substr(kComment.size()));
    rest.remove_prefix(n);
  }
  return {};
}

bool StreamEndsWhole(ByteSource& in, Compression c) {
  switch (c) {
    case Compression::kGzip:
      return GzipEndsWhole(in);
    case Compression::kZstd:
      return ZstdEndsWhole(in);
    case Compression::kXz:
      break;
  }
  return XzEndsWhole(in);
}

}  // namespace zq::zip
