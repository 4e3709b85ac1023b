#include "zip/compressed_sink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "output/shell_script.h"
#include "test_support.h"

namespace zq::zip {
namespace {

using test::StringSink;

// Bytes as a tar stream of text and programs holds them: lines that repeat
// with a counter, and now and then a stretch that no compressor shrinks.
std::string Stream(size_t size, uint32_t seed) {
  std::string out;
  out.reserve(size + 4096);
  for (uint32_t i = 0; out.size() < size; ++i) {
    if (i % 4000 == 0) {
      out += test::Noise(3000, seed + i);
    } else {
      out += "line " + std::to_string(i * seed % 977) + " of the stream, seed " + std::to_string(seed) + "\n";
    }
  }
  out.resize(size);
  return out;
}

const int kCores = static_cast<int>(std::max(4u, std::thread::hardware_concurrency()));

// `input` compressed as `c` on `threads` threads, written in pieces of `chunk`.
std::string Compress(Compression c, const std::string& input, int threads, size_t chunk = 100000) {
  StringSink out;
  std::optional<DeflatePool> pool;
  std::unique_ptr<CompressedSink> sink;
  switch (c) {
    case Compression::kGzip:
      pool.emplace(threads);
      sink = MakeGzipSink(out, *pool);
      break;
    case Compression::kZstd:
      sink = MakeZstdSink(out, threads);
      break;
    case Compression::kXz:
      sink = MakeXzSink(out, threads);
      break;
  }
  for (size_t at = 0; at < input.size(); at += chunk)
    EXPECT_TRUE(sink->Write(input.data() + at, std::min(chunk, input.size() - at)));
  EXPECT_EQ(sink->Tell(), input.size());
  EXPECT_TRUE(sink->Finish());
  return out.bytes;
}

// What the format's own program makes of `compressed`.
std::string Decompressed(const std::string& program, const std::string& compressed) {
  test::TempDir tmp;
  const std::string path = tmp / "stream";
  std::ofstream(path, std::ios::binary) << compressed;
  int status = -1;
  std::string out = test::ShellOutput(program + " -dc " + ShellQuote(path), &status);
  EXPECT_EQ(status, 0) << program;
  return out;
}

const struct {
  Compression c;
  const char* program;
  size_t size;  // more than one piece, job or block
} kFormats[] = {
    {Compression::kGzip, "gzip", 5 * kGzipPiece + 12345},
    {Compression::kZstd, "zstd", (size_t{8} << 20) * 3 + 777},
    {Compression::kXz, "xz", static_cast<size_t>(kXzBlock) * 2 + 999},
};

TEST(CompressedSink, EachFormatIsTheSameBytesOnOneThreadAndOnEveryCoreAndItsProgramReadsThem) {
  for (const auto& f : kFormats) {
    SCOPED_TRACE(f.program);
    for (const size_t size : {size_t{0}, f.size}) {
      const std::string input = Stream(size, 3);
      const std::string one = Compress(f.c, input, 1);
      EXPECT_TRUE(Compress(f.c, input, kCores, 65536 + 3) == one) << size << " bytes";
      EXPECT_TRUE(Decompressed(f.program, one) == input) << size << " bytes";
    }
  }
}

// One gzip member's bytes, inflated by zlib: nullopt unless the member is
// whole, its sum and size right, and nothing follows it.
std::optional<std::string> Gunzip(const std::string& member) { return test::Inflated(member, 16 + 15); }

TEST(CompressedSink, GzipIsOneMemberWithoutNameOrTimeWhereverThePiecesEnd) {
  for (const size_t size : {size_t{0}, size_t{1}, kGzipPiece - 1, kGzipPiece, kGzipPiece + 1, 3 * kGzipPiece}) {
    SCOPED_TRACE(size);
    // Noise: pieces that deflate cannot shrink become stored blocks.
    const std::string input = size > kGzipPiece ? Stream(size - kGzipPiece, 5) + test::Noise(kGzipPiece, 5)
                                                : Stream(size, 5);
    const std::string member = Compress(Compression::kGzip, input, 3);
    EXPECT_EQ(member.substr(0, 10), std::string("\x1f\x8b\x08\0\0\0\0\0\0\x03", 10));
    const std::optional<std::string> inflated = Gunzip(member);
    ASSERT_TRUE(inflated.has_value());
    EXPECT_TRUE(*inflated == input);
  }
}

TEST(CompressedSink, StreamsOnOnePoolAtOnceEachMakeTheirOwnBytes) {
  // More streams than the pool's threads, written in odd chunks from threads
  // of their own, each as it would be alone.
  DeflatePool pool(2);
  constexpr int kStreams = 5;
  std::vector<std::string> inputs, outputs(kStreams);
  for (int s = 0; s < kStreams; ++s) inputs.push_back(Stream(3 * kGzipPiece + 1000 * static_cast<size_t>(s), 10 + s));
  {
    std::vector<std::jthread> threads;
    for (int s = 0; s < kStreams; ++s)
      threads.emplace_back([&, s] {
        StringSink out;
        const std::unique_ptr<CompressedSink> sink = MakeGzipSink(out, pool);
        const size_t chunk = 4093 * static_cast<size_t>(s + 1);
        for (size_t at = 0; at < inputs[s].size(); at += chunk)
          ASSERT_TRUE(sink->Write(inputs[s].data() + at, std::min(chunk, inputs[s].size() - at)));
        ASSERT_TRUE(sink->Finish());
        outputs[s] = out.bytes;
      });
  }
  for (int s = 0; s < kStreams; ++s) EXPECT_TRUE(outputs[s] == Compress(Compression::kGzip, inputs[s], 1)) << s;
}

TEST(CompressedSink, AStreamWhoseOutputFailsSaysSoAndCanBeLeft) {
  const std::string input = test::Noise(4 * kGzipPiece, 7);  // more than the sink takes, whatever the format
  for (const auto& f : kFormats) {
    SCOPED_TRACE(f.program);
    for (const uint64_t fail_above : {uint64_t{0}, uint64_t{200000}}) {
      StringSink out(fail_above);
      DeflatePool pool(3);
      std::unique_ptr<CompressedSink> sink = f.c == Compression::kGzip   ? MakeGzipSink(out, pool)
                                             : f.c == Compression::kZstd ? MakeZstdSink(out, 3)
                                                                         : MakeXzSink(out, 3);
      bool ok = true;
      for (size_t at = 0; at < input.size() && ok; at += 65536) ok = sink->Write(input.data() + at, 65536);
      EXPECT_FALSE(ok && sink->Finish());
      EXPECT_FALSE(sink->Write("x", 1));
      EXPECT_FALSE(sink->Finish());
      EXPECT_LE(out.bytes.size(), fail_above);
      sink.reset();  // pieces still out are waited for
    }
  }
}

}  // namespace
}  // namespace zq::zip
