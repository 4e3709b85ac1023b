/*
 * Writes small and large archives into memory and reads them back, to check that reader and writer
 * agree and that damaged archives are refused. Reading goes in steps that each need the one
 * before: ReadDirectory finds the end records, ReadCentralBytes fetches the directory,
 * ParseCentral splits it into entries, and DataStart finds an entry's data. Python's zipfile
 * serves as a second opinion.
 */
#include "zip/zip_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "output/shell_script.h"
#include "test_support.h"
#include "zip/deflate_join.h"
#include "zip/zip_writer.h"

namespace zq::zip {
namespace {

using test::TempDir;

// An archive in memory, written and read.
class StringArchive : public ByteSink, public ByteSource {
 public:
  bool Write(const void* data, size_t size) override {
    // Grows only when the write passes the end: with 10 bytes, 3 written at offset 4 replace bytes
    // in place. After a Seek past the end, the gap is filled with zeros.
    if (bytes.size() < pos_ + size) bytes.resize(pos_ + size);
    std::memcpy(bytes.data() + pos_, data, size);
    pos_ += size;
    return true;
  }
  bool Seek(uint64_t offset) override {
    pos_ = offset;
    return true;
  }
  uint64_t Tell() const override { return pos_; }
  uint64_t Size() const override { return bytes.size(); }
  bool ReadAt(void* data, size_t size, uint64_t offset) override {
    // Checked in two parts because offset + size could wrap around. With 10 bytes, 3 at offset 8
    // are refused since only 2 remain.
    if (offset > bytes.size() || size > bytes.size() - offset) return false;
    std::memcpy(data, bytes.data() + offset, size);
    return true;
  }
  std::string bytes;

 private:
  // Moved by Write and Seek only; ReadAt takes its own offset.
  uint64_t pos_ = 0;
};

// Stored entries in the folder `folder`, then the end with `comment`.
void Make(StringArchive& a, std::string_view folder, const std::vector<std::pair<std::string, std::string>>& entries,
          unsigned mode, std::string_view comment) {
  Writer zip(a, true, folder);
  for (const auto& [name, data] : entries) {
    // Stored data is not compressed, so both sizes are the same.
    Entry e{name, kMethodStored, Crc32(0, data.data(), data.size()), data.size(), data.size(), 1700000000, mode};
    // A failed ASSERT leaves only this helper; the calling test goes on and fails at its own
    // checks.
    ASSERT_TRUE(zip.Local(e));
    ASSERT_TRUE(zip.Data(data.data(), data.size()));
    zip.Central(e);
  }
  ASSERT_TRUE(zip.End(comment));
}

// The folder stands before every name in both records, the comment ends the
// file, a link is an entry of the link's mode: as the reader and python read them.
TEST(ZipReader, TheFolderTheCommentAndALinkReadBackAsWritten) {
  StringArchive a;
  Make(a, "app-1.4.2", {{"bin/app", "#!"}, {"lib/libfoo.so", "libfoo.so.1"}, {"caf\xc3\xa9", "x"}}, 0120777,
       "ZIP Quillon manifest");
  Directory dir;
  ASSERT_TRUE(ReadDirectory(a, dir));
  EXPECT_EQ(dir.entries, 3u);
  EXPECT_EQ(dir.comment, "ZIP Quillon manifest");
  std::string central;
  ASSERT_TRUE(ReadCentralBytes(a, dir, central));
  std::vector<CentralEntry> entries;
  ASSERT_TRUE(ParseCentral(central, dir, entries));
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[1].name, "app-1.4.2/lib/libfoo.so");
  EXPECT_EQ(entries[1].mode, 0120777u);
  // A link's data is its target, and "libfoo.so.1" has 11 characters.
  EXPECT_EQ(entries[1].size, 11u);
  EXPECT_EQ(entries[2].flags & 0x800, 0x800) << "the UTF-8 flag for the name as a whole";
  uint64_t start;
  ASSERT_TRUE(DataStart(a, entries[1], start));
  EXPECT_EQ(a.bytes.substr(start, 11), "libfoo.so.1");

  TempDir tmp;
  const std::string path = tmp.Write("a.zip", a.bytes);
  const std::string script =
      "import sys, zipfile\n"
      "z = zipfile.ZipFile(sys.argv[1])\n"
      "print(z.comment.decode(), [i.filename for i in z.infolist()], z.read('app-1.4.2/bin/app').decode())\n";
  EXPECT_EQ(test::ShellOutput("python3 -c " + ShellQuote(script) + " " + ShellQuote(path)),
            "ZIP Quillon manifest ['app-1.4.2/bin/app', 'app-1.4.2/lib/libfoo.so', 'app-1.4.2/café'] #!\n");
}

// More entries than the classic end record counts: the ZIP64 records say.
TEST(ZipReader, TheZip64EndRecordsGiveTheCount) {
  StringArchive a;
  std::vector<std::pair<std::string, std::string>> many;
  // The classic count field has 16 bits and ends at 65,535.
  for (int i = 0; i < 70000; ++i) many.emplace_back("n" + std::to_string(i), "");
  Make(a, {}, many, 0100644, "c");
  Directory dir;
  ASSERT_TRUE(ReadDirectory(a, dir));
  EXPECT_EQ(dir.entries, 70000u);
  std::string central;
  std::vector<CentralEntry> entries;
  ASSERT_TRUE(ReadCentralBytes(a, dir, central) && ParseCentral(central, dir, entries));
  EXPECT_EQ(entries.back().name, "n69999");
}

// An archive that does not end as written is none the reader reads.
TEST(ZipReader, AnArchiveCutAddedToOrItsRecordsChangedIsRefused) {
  StringArchive good;
  Make(good, {}, {{"a", "alpha"}, {"b", "beta"}}, 0100644, "comment");
  // The end record has 22 fixed bytes, followed by the 7 of "comment".
  const size_t end = good.bytes.size() - 22 - 7;  // the end record
  struct Case {
    const char* what;
    std::function<void(std::string&)> spoil;
    // `directory` is the result of ReadDirectory, `central` that of the two steps after it.
    bool directory, central;  // what still reads
  };
  // In the end record, byte 16 starts the directory's offset and byte 10 the total count, which
  // becomes 9 for two entries. The last two cases leave the end record's position and offset
  // consistent, so only parsing the entries fails.
  const Case cases[] = {
      {"a byte added", [](std::string& b) { b += 'x'; }, false, false},
      {"the last byte cut", [](std::string& b) { b.pop_back(); }, false, false},
      {"the end record cut", [&](std::string& b) { b.resize(end); }, false, false},
      {"the directory's offset moved", [&](std::string& b) { ++b[end + 16]; }, false, false},
      {"a record's signature", [&](std::string& b) { b[b.find("PK\x01\x02")] = 'Q'; }, true, false},
      {"a count too large", [&](std::string& b) { b[end + 10] = 9; }, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    StringArchive a;
    a.bytes = good.bytes;
    k.spoil(a.bytes);
    Directory dir;
    EXPECT_EQ(ReadDirectory(a, dir), k.directory);
    // Without a directory there is nothing to hand to the later steps.
    if (!k.directory) continue;
    std::string central;
    std::vector<CentralEntry> entries;
    EXPECT_EQ(ReadCentralBytes(a, dir, central) && ParseCentral(central, dir, entries), k.central);
  }
}

}  // namespace
}  // namespace zq::zip
