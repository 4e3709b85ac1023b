#include "output/checksums.h"

#include <gtest/gtest.h>

#include "output/shell_script.h"
#include "platform/replace_file.h"
#include "test_support.h"

namespace zq {
namespace {

using test::TempDir;

std::string HexOf(const std::string& bytes) {
  Sha256 sha;
  sha.Add(bytes);
  return sha.Hex();
}

// The hash of a file written in order, with a header written again once
// what it describes was known (Defer, then CatchUp), and with a write over
// bytes hashed already: always the hash of the bytes the file ends with.
TEST(HashingSink, HashesTheBytesTheFileEndsWith) {
  TempDir dir;
  const std::string tail(3 << 20, 'z');  // more than a read back takes at once
  struct Case {
    const char* what;
    std::function<void(HashingSink&)> write;
  };
  const Case cases[] = {
      {"in order", [&](HashingSink& s) {
         ASSERT_TRUE(s.Write("head", 4) && s.Write(tail.data(), tail.size()));
       }},
      {"a header filled in",
       [&](HashingSink& s) {
         s.Defer();
         ASSERT_TRUE(s.Write("----", 4) && s.Write(tail.data(), tail.size()));
         ASSERT_TRUE(s.Seek(0) && s.Write("head", 4) && s.Seek(4 + tail.size()));
         ASSERT_TRUE(s.CatchUp());
       }},
      {"hashed bytes written over",
       [&](HashingSink& s) {
         ASSERT_TRUE(s.Write("xxxx", 4) && s.Write(tail.data(), tail.size()));
         ASSERT_TRUE(s.Seek(0) && s.Write("head", 4) && s.Seek(4 + tail.size()));
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ReplacementFile out;
    ASSERT_TRUE(out.Create(dir / "a.zip"));
    HashingSink sink(out);
    k.write(sink);
    ASSERT_TRUE(sink.Write("end", 3));
    std::string hex;
    ASSERT_TRUE(sink.Hex(hex));
    ASSERT_TRUE(out.Commit());
    EXPECT_EQ(hex, HexOf(test::ReadFile(dir / "a.zip")));
    EXPECT_EQ(hex, HexOf("head" + tail + "end"));
    std::string again;
    Message reason;
    ASSERT_TRUE(HashFile(dir / "a.zip", again, reason));
    EXPECT_EQ(again, hex);
  }
}

// sha256sum -c reads the lines, a name with "\" or a line break escaped as
// sha256sum escapes it; and they are read back as written.
TEST(ChecksumLines, Sha256sumChecksWhatTheyNameAndTheyReadBack) {
  TempDir dir;
  const std::string names[] = {"app-1.4.2-program.zip", "back\\slash.zip", "line\nbreak.zip", "two  blanks.zip"};
  std::string text;
  for (const std::string& name : names) {
    dir.Write(name, "bytes of " + name);
    text += ChecksumLine(HexOf("bytes of " + name), name);
  }
  EXPECT_EQ(text.substr(0, 66), HexOf("bytes of app-1.4.2-program.zip") + "  ");
  EXPECT_EQ(text.substr(text.find("\n\\") + 1, 1), "\\");
  dir.Write("SUMS", text);
  int status = -1;
  test::ShellOutput("cd " + ShellQuote(dir.path()) + " && sha256sum -c --status SUMS", &status);
  EXPECT_EQ(status, 0);
  const std::map<std::string, std::string> read = ReadChecksumLines(text + "not a line\n");
  ASSERT_EQ(read.size(), 4u);
  for (const std::string& name : names) EXPECT_EQ(read.at(name), HexOf("bytes of " + name)) << name;
}

}  // namespace
}  // namespace zq
