#include "zip/deflate_join.h"

#include <gtest/gtest.h>
#include <libdeflate.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "test_support.h"

namespace zq::zip {
namespace {

using test::Noise;

// Kinds of data that make every kind of deflate block: text (dynamic codes),
// noise (stored blocks) and runs of one byte (long matches).
std::string Text(size_t size, uint32_t x) {
  std::string out;
  while (out.size() < size) {
    x = x * 1664525u + 1013904223u;
    out += "word" + std::to_string(x >> 28) + (x % 7 == 0 ? '\n' : ' ');
  }
  out.resize(size);
  return out;
}

std::string Runs(size_t size, uint32_t x) {
  std::string out;
  while (out.size() < size) {
    x = x * 1664525u + 1013904223u;
    out.append(1 + (x >> 16) % 3000, static_cast<char>('a' + x % 3));
  }
  out.resize(size);
  return out;
}

// A whole raw deflate stream of `data` at `level`, with room behind it for MakeNotFinal.
std::string Deflate(const std::string& data, int level) {
  const Compressor c = MakeCompressor(level);
  std::string out(libdeflate_deflate_compress_bound(c.get(), data.size()) + kNotFinalRoom, '\0');
  out.resize(libdeflate_deflate_compress(c.get(), data.data(), data.size(), out.data(), out.size()));
  return out;
}

using test::Inflated;

// `stream` made one that more may follow; nullopt when refused.
std::optional<std::string> NotFinal(std::string stream) {
  const size_t size = stream.size();
  stream.resize(size + kNotFinalRoom);
  const size_t joined = MakeNotFinal(stream.data(), size);
  if (joined == 0) return std::nullopt;
  stream.resize(joined);
  return stream;
}

std::string Stored(const std::string& data) {
  std::string out(StoredBlocksSize(data.size()), '\0');
  EXPECT_EQ(WriteStoredBlocks(data.data(), data.size(), out.data()), out.size());
  return out;
}

using Make = std::string (*)(size_t, uint32_t);
struct Kind {
  const char* name;
  Make make;
};
const Kind kKinds[] = {{"text", Text}, {"noise", Noise}, {"runs", Runs}};

TEST(DeflateJoin, PiecesOfEveryLevelAndKindJoinIntoOneStreamThatZlibInflates) {
  // Pieces of a file compressed apart, as the packer's workers do; the one
  // stored piece stands for a piece whose deflate result was refused.
  const size_t piece = 100000;
  for (int level = 1; level <= 12; ++level)
    for (const Kind& kind : kKinds) {
      SCOPED_TRACE(std::string(kind.name) + " at level " + std::to_string(level));
      const std::string data = kind.make(3 * piece + 12345, static_cast<uint32_t>(level));
      std::string joined;
      uint32_t crc = 0;
      for (size_t at = 0; at < data.size(); at += piece) {
        const std::string part = data.substr(at, piece);
        const bool last = at + piece >= data.size();
        crc = at == 0 ? Crc32(0, part.data(), part.size()) : CombineCrc32(crc, Crc32(0, part.data(), part.size()), part.size());
        if (last) {
          joined += Deflate(part, level);
        } else if (at == piece) {
          joined += Stored(part);
        } else {
          const std::optional<std::string> open = NotFinal(Deflate(part, level));
          ASSERT_TRUE(open.has_value()) << "libdeflate's own stream refused at " << at;
          joined += *open;
        }
      }
      const std::optional<std::string> inflated = Inflated(joined);
      ASSERT_TRUE(inflated.has_value());
      EXPECT_TRUE(*inflated == data);
      EXPECT_EQ(crc, Crc32(0, data.data(), data.size()));
    }
}

TEST(DeflateJoin, TheSamePiecesMakeAGzipMemberWithTheJoinedSum) {
  // What a gzip writer beside the ZIP writer would do with the same pieces.
  const std::string a = Text(70000, 1), b = Runs(50000, 2);
  std::string member("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
  member += *NotFinal(Deflate(a, 6));
  member += Deflate(b, 6);
  const uint32_t crc = CombineCrc32(Crc32(0, a.data(), a.size()), Crc32(0, b.data(), b.size()), b.size());
  const uint32_t size = static_cast<uint32_t>(a.size() + b.size());
  for (const uint32_t v : {crc, size})
    for (int i = 0; i < 4; ++i) member += static_cast<char>(v >> (8 * i));
  const std::optional<std::string> inflated = Inflated(member, 16 + 15);
  ASSERT_TRUE(inflated.has_value());
  EXPECT_TRUE(*inflated == a + b);
}

TEST(DeflateJoin, StoredBlocksOfAnySizeJoinWithAFinalPiece) {
  for (const size_t size : {size_t{0}, size_t{1}, size_t{65535}, size_t{65536}, size_t{200000}}) {
    const std::string data = Noise(size, 7);
    const std::optional<std::string> inflated = Inflated(Stored(data) + Deflate("end", 6));
    ASSERT_TRUE(inflated.has_value()) << size;
    EXPECT_TRUE(*inflated == data + "end") << size;
  }
}

TEST(DeflateJoin, ACutStreamOrOneWithBytesAfterItIsRefused) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    const std::string stream = Deflate(kind.make(20000, 3), 6);
    for (size_t cut = 0; cut < stream.size(); ++cut)
      EXPECT_FALSE(NotFinal(stream.substr(0, cut)).has_value()) << "cut to " << cut << " of " << stream.size();
    EXPECT_FALSE(NotFinal(stream + '\0').has_value());
    EXPECT_TRUE(NotFinal(stream).has_value());
  }
}

TEST(DeflateJoin, AFlippedBitIsJoinedOnlyWhereZlibTakesTheStreamForWhole) {
  // Every bit of streams with fixed codes, dynamic codes and stored blocks.
  // A flip that leaves a valid stream (another literal) may be joined, and
  // then the join holds what zlib makes of it; every other one is refused.
  const std::string next = Text(3000, 9);
  const std::string streams[] = {
      Deflate("a short text, a short text", 1),
      Deflate(Text(3000, 4), 6),
      Deflate(Runs(3000, 5), 12),
      Deflate(Noise(600, 6), 6),
  };
  for (const std::string& stream : streams) {
    int joined = 0, refused = 0;
    for (size_t bit = 0; bit < stream.size() * 8; ++bit) {
      std::string flipped = stream;
      flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << (bit % 8)));
      const std::optional<std::string> by_zlib = Inflated(flipped);
      const std::optional<std::string> open = NotFinal(flipped);
      EXPECT_EQ(open.has_value(), by_zlib.has_value()) << "bit " << bit << " of " << stream.size() * 8;
      if (!open || !by_zlib) {
        ++refused;
        continue;
      }
      ++joined;
      const std::optional<std::string> both = Inflated(*open + Deflate(next, 6));
      ASSERT_TRUE(both.has_value()) << "bit " << bit;
      EXPECT_TRUE(*both == *by_zlib + next) << "bit " << bit;
    }
    EXPECT_GT(refused, 0);
  }
}

}  // namespace
}  // namespace zq::zip
