#include "files/ini_scan.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/replace_file.h"
#include "test_support.h"

namespace zq {
namespace {

using Lines = std::vector<std::string>;
using test::TempDir;

Lines SplitLines(std::string_view bytes) {
  Lines out;
  for (size_t pos = 0; pos < bytes.size();) out.emplace_back(NextLine(bytes, pos));
  return out;
}

// CR LF, LF and a lone CR each end one line; a NUL ends the text of its line.
TEST(IniScan, LinesEndAtAnyBreakAndTheirTextAtANul) {
  const struct Case {
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"\r\n\r\n", {"", ""}},
      {"\n\r", {"", ""}},  // LF then a lone CR: two lines, not one pair
      {"a" + std::string(1, '\0') + "hidden\r\nb", {"a", "b"}},
      {std::string(1, '\0') + "\rx", {"", "x"}},
      {"long line without any break at all", {"long line without any break at all"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitLines(c.bytes), c.lines) << testing::PrintToString(c.bytes);
}

// The bytes handed on are whole lines, whatever the file's size; together
// they are the file less its byte order mark.
TEST(IniScan, PiecesAreWholeLinesAndJoinIntoTheFile) {
  TempDir dir;
  const size_t piece = ChunkedOutput::kChunk;
  const std::string bom = "\xEF\xBB\xBF";
  const struct Case {
    const char* what;
    std::string bytes;
    bool bom;
  } cases[] = {
      {"a CR LF pair at the end of the first piece", std::string(piece - 1, 'a') + "\r\nb\r\n", false},
      {"a line longer than two pieces", "x\n" + std::string(2 * piece + 5, 'l') + "\ny", false},
      {"a lone CR at the very end", std::string(piece, 'c') + "\r", false},
      {"a byte order mark", bom + "[A]\r\nk=1\r\n", true},
      {"a byte order mark alone", bom, true},
      {"the start of one only", "\xEF\xBB", false},
      {"an empty file", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string p = dir.Write("f.ini", c.bytes);
    std::string joined;
    bool bom_seen = !c.bom;
    EXPECT_EQ(ReadInPieces(p, bom_seen,
                           [&](std::string_view bytes) {
                             const bool whole = bytes.empty() || bytes.back() == '\n' || bytes.back() == '\r';
                             // Only the last piece may end inside a line; a CR only where no LF follows.
                             EXPECT_TRUE(whole || joined.size() + bytes.size() ==
                                                      c.bytes.size() - (c.bom ? bom.size() : 0));
                             if (!bytes.empty() && bytes.back() == '\r') {
                               EXPECT_NE(c.bytes[joined.size() + bytes.size() + (c.bom ? bom.size() : 0)], '\n');
                             }
                             joined.append(bytes);
                             return true;
                           }),
              PieceRead::kRead);
    EXPECT_EQ(bom_seen, c.bom);
    EXPECT_EQ(joined, c.bom ? c.bytes.substr(bom.size()) : c.bytes);
  }
}

TEST(IniScan, PiecesOfNoRegularFileAreNotRead) {
  TempDir dir;
  bool bom;
  Message reason;
  int calls = 0;
  auto take = [&](std::string_view) { return ++calls > 0; };
  EXPECT_EQ(ReadInPieces(dir / "missing.ini", bom, take, &reason), PieceRead::kNotOpened);
  EXPECT_FALSE(reason.empty());
  EXPECT_EQ(ReadInPieces(dir.Mkdir("folder.ini"), bom, take), PieceRead::kNotOpened);
  EXPECT_EQ(calls, 0);
}

// The refusal names the first part that cannot be stored.
TEST(IniScan, RefusalNamesThePartThatHoldsTheBreak) {
  const struct Case {
    std::string section, key, value, message;
  } cases[] = {
      {"S", "K", "v", ""},
      {"S", "K", "a\tb", ""},
      {"S\r", "K\n", "v", "the section name \"S<CR>\" holds a line break"},
      {"S", "K\n", std::string(1, '\0'), "the key \"K<LF>\" of section \"S\" holds a line break"},
      {"S", "K", "long value " + std::string(1, '\0'),
       "the value \"long value <NUL>\" of key \"K\" in section \"S\" holds a NUL byte"},
  };
  for (const Case& c : cases) {
    if (c.message.empty()) {
      EXPECT_NO_THROW(CheckStorable("/p.ini", c.section, c.key, c.value));
    } else {
      EXPECT_THAT([&] { CheckStorable("/p.ini", c.section, c.key, c.value); },
                  testing::ThrowsMessage<Error>("Unable to write to /p.ini: " + c.message));
    }
  }
}

}  // namespace
}  // namespace zq
