#include "zip/zip_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <libdeflate.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cstring>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "output/shell_script.h"
#include "test_support.h"
#include "platform/read_file.h"
#include "zip/deflate_join.h"
#include "zip/zip_reader.h"

namespace zq::zip {
namespace {

using test::TempDir;

// The bytes an archive would have, held as the runs that were written: a
// jump forward leaves a hole that costs nothing, so an archive of several
// GiB fits in a few KiB.
class SparseSink : public ByteSink {
 public:
  bool Write(const void* data, size_t size) override {
    if (fail_after_ >= 0 && writes_++ >= fail_after_) return false;
    auto it = runs_.upper_bound(pos_);
    if (it != runs_.begin()) {
      auto before = std::prev(it);
      std::string& run = before->second;
      if (before->first + run.size() >= pos_) {
        const size_t at = static_cast<size_t>(pos_ - before->first);
        if (run.size() < at + size) run.resize(at + size);
        std::memcpy(run.data() + at, data, size);
        return Moved(size);
      }
    }
    runs_[pos_].assign(static_cast<const char*>(data), size);
    return Moved(size);
  }
  bool Seek(uint64_t offset) override {
    pos_ = offset;
    return true;
  }
  uint64_t Tell() const override { return pos_; }

  // Fails every Write from the n-th on.
  void FailAfter(int n) { fail_after_ = n; }
  uint64_t size() const { return size_; }
  // Small archives only: the holes as zeros.
  std::string Bytes() const {
    std::string out(size_, '\0');
    for (const auto& [at, run] : runs_) out.replace(at, run.size(), run);
    return out;
  }
  // Into a sparse file: the holes take no room on the disk.
  void Save(const std::string& path) const {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    for (const auto& [at, run] : runs_)
      ASSERT_EQ(::pwrite(fd, run.data(), run.size(), static_cast<off_t>(at)), static_cast<ssize_t>(run.size()));
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size_)), 0);
    ::close(fd);
  }

 private:
  bool Moved(size_t size) {
    pos_ += size;
    size_ = std::max(size_, pos_);
    return true;
  }
  std::map<uint64_t, std::string> runs_;
  uint64_t pos_ = 0, size_ = 0;
  int fail_after_ = -1, writes_ = 0;
};

// One entry as the writer is given it, with its data.
struct Made {
  std::string name;
  std::string data;  // as stored (deflated or not)
  std::string bytes; // as unpacked
  uint16_t method = kMethodStored;
  int64_t mtime = 1700000000;
  unsigned mode = 0100644;
  bool patched = false;  // CRC and size given after the data
};

// Adds `m`; where its local header starts.
uint64_t Add(Writer& zip, const Made& m) {
  Entry e{m.name, m.method, Crc32(0, m.bytes.data(), m.bytes.size()), m.bytes.size(), m.data.size(), m.mtime, m.mode};
  if (m.patched) {
    Entry unknown = e;
    unknown.crc = 0;
    unknown.compressed = 0;
    EXPECT_TRUE(zip.Local(unknown));
    EXPECT_TRUE(zip.Data(m.data.data(), m.data.size()));
    e.offset = unknown.offset;
    EXPECT_TRUE(zip.Patch(e));
  } else {
    EXPECT_TRUE(zip.Local(e));
    EXPECT_TRUE(zip.Data(m.data.data(), m.data.size()));
  }
  zip.Central(e);
  return e.offset;
}

std::string Deflated(const std::string& bytes) {
  libdeflate_compressor* c = libdeflate_alloc_compressor(6);
  std::string out(libdeflate_deflate_compress_bound(c, bytes.size()), '\0');
  out.resize(libdeflate_deflate_compress(c, bytes.data(), bytes.size(), out.data(), out.size()));
  libdeflate_free_compressor(c);
  return out;
}

// Python's zipfile: per entry, a line "name|flags|method|size|compressed|offset|mode",
// the name in the bytes the flags say, then "ok" when every entry in
// `read` (by index) read back with its CRC checked.
std::string PythonSays(const std::string& archive, const std::string& read = "") {
  const std::string script =
      "import sys, zipfile\n"
      "z = zipfile.ZipFile(sys.argv[1])\n"
      "for i in z.infolist():\n"
      "    raw = i.filename.encode('utf-8' if i.flag_bits & 0x800 else 'cp437')\n"
      "    print('%s|%x|%d|%d|%d|%d|%o' % (raw.hex(), i.flag_bits, i.compress_type, i.file_size, i.compress_size,"
      " i.header_offset, i.external_attr >> 16))\n"
      "infos = z.infolist()\n"
      "for n in sys.argv[2].split(',') if sys.argv[2] else []:\n"
      "    z.read(infos[int(n)])\n"
      "print('ok', len(infos))\n";
  int status = 0;
  const std::string out = test::ShellOutput(
      "python3 -c " + ShellQuote(script) + " " + ShellQuote(archive) + " " + ShellQuote(read) + " 2>&1", &status);
  return status == 0 ? out : "failed: " + out;
}

std::string Hex(const std::string& s) {
  static const char* const kDigits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

struct Opened {
  zip_t* za = nullptr;
  int error = 0;
  explicit Opened(const std::string& path) { za = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error); }
  ~Opened() {
    if (za) zip_close(za);
  }
  std::string Read(zip_uint64_t i) const {
    std::string out;
    zip_file_t* f = zip_fopen_index(za, i, 0);
    if (!f) return "(cannot open)";
    char buf[65536];
    zip_int64_t got;
    while ((got = zip_fread(f, buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(got));
    zip_fclose(f);
    return got < 0 ? "(read error)" : out;
  }
};

TEST(ZipWriter, EntriesReadBackWithLibzipAndPython) {
  const std::string text = test::ReadFile("/proc/self/maps") + std::string(20000, 'q');
  const std::vector<Made> entries = {
      {"plain.txt", "stored bytes", "stored bytes"},
      {"dir/deflated.txt", Deflated(text), text, kMethodDeflated, 1000000001, 0100755},
      {"empty", "", "", kMethodStored, -5},  // before 1970: no extended timestamp
      {"caf\xc3\xa9", "x", "x", kMethodStored, 315532800},
      {"patched", Deflated(text + text), text + text, kMethodDeflated, 1700000000, 0100600, true},
      {"tab\tcaf\xc3\xa9", "y", "y"},
  };
  // Local time, as libzip reads it back.
  SparseSink sink;
  Writer zip(sink, false);
  std::vector<uint64_t> offsets;
  for (const Made& m : entries) offsets.push_back(Add(zip, m));
  ASSERT_TRUE(zip.End());
  EXPECT_EQ(zip.Entries(), entries.size());
  TempDir dir;
  const std::string path = dir / "a.zip";
  sink.Save(path);

  Opened z(path);
  ASSERT_NE(z.za, nullptr) << "libzip refused the archive: " << z.error;
  ASSERT_EQ(zip_get_num_entries(z.za, 0), static_cast<zip_int64_t>(entries.size()));
  std::string expected;
  for (zip_uint64_t i = 0; i < entries.size(); ++i) {
    const Made& m = entries[i];
    SCOPED_TRACE(m.name);
    EXPECT_EQ(zip_get_name(z.za, i, ZIP_FL_ENC_RAW), m.name);
    zip_stat_t st;
    ASSERT_EQ(zip_stat_index(z.za, i, 0, &st), 0);
    EXPECT_EQ(st.comp_method, m.method);
    EXPECT_EQ(st.size, m.bytes.size());
    if (m.mtime >= 315532800) {
      EXPECT_EQ(st.mtime, m.mtime / 2 * 2);  // DOS time: 2 s steps
    }
    zip_uint8_t os;
    zip_uint32_t attributes;
    ASSERT_EQ(zip_file_get_external_attributes(z.za, i, 0, &os, &attributes), 0);
    EXPECT_EQ(os, ZIP_OPSYS_UNIX);
    EXPECT_EQ(attributes >> 16, m.mode);
    EXPECT_EQ(z.Read(i), m.bytes);
    char line[200];
    std::snprintf(line, sizeof line, "|%x|%d|%zu|%zu|%llu|%o\n", NeedsUtf8Flag(m.name) ? 0x800 : 0, m.method,
                  m.bytes.size(), m.data.size(), static_cast<unsigned long long>(offsets[i]), m.mode);
    expected += Hex(m.name) + line;
  }
  EXPECT_EQ(PythonSays(path, "0,1,2,3,4,5"), expected + "ok 6\n");
}

TEST(ZipWriter, AFailingSinkFailsTheCallThatMetIt) {
  // Writes: the local header, the data, the central directory, the end record.
  for (int n = 0; n < 5; ++n) {
    SparseSink sink;
    sink.FailAfter(n);
    Writer zip(sink, true);
    Entry e{"a", kMethodStored, 0, 1, 1, 0, 0100644};
    const bool local = zip.Local(e);
    const bool data = local && zip.Data("x", 1);
    if (data) zip.Central(e);
    const bool end = data && zip.End();
    EXPECT_EQ(local, n >= 1) << n;
    EXPECT_EQ(data, n >= 2) << n;
    EXPECT_EQ(end, n >= 4) << n;
  }
}

// The CRC-32 of `size` zero bytes, from the sums of runs of 1, 2, 4, ... zeros.
uint32_t ZerosCrc(uint64_t size) {
  const char zero = 0;
  uint32_t crc = 0, run = Crc32(0, &zero, 1);
  bool started = false;
  for (uint64_t run_size = 1; size > 0; size >>= 1, run = CombineCrc32(run, run, run_size), run_size *= 2) {
    if ((size & 1) == 0) continue;
    crc = started ? CombineCrc32(crc, run, run_size) : run;
    started = true;
  }
  return crc;
}

TEST(ZipWriter, Zip64RecordsWhereSizesOffsetsAndTheCountPassTheClassicFields) {
  // A stored entry of 4.5 GiB of zeros and one just over the size where the
  // local header keeps room for 64-bit sizes, both left as holes; an entry
  // after them, whose header lies past 4 GiB; then the central directory,
  // past 4 GiB as well.
  const uint64_t huge = uint64_t{9} << 29, near = kLocalZip64Above + 1;
  SparseSink sink;
  Writer zip(sink, true);
  Add(zip, {"before", "first", "first"});
  for (const auto& [name, size] : {std::pair{"huge", huge}, std::pair{"near", near}}) {
    Entry e{name, kMethodStored, 0, size, 0, 1700000000, 0100644, 0, size > kLocalZip64Above};
    ASSERT_TRUE(zip.Local(e));
    ASSERT_TRUE(sink.Seek(sink.Tell() + size));  // the data: zeros, never written
    e.crc = ZerosCrc(size);
    e.compressed = size;
    ASSERT_TRUE(zip.Patch(e));
    zip.Central(e);
  }
  const uint64_t after_at = sink.Tell();
  Add(zip, {"after", "last bytes", "last bytes"});
  ASSERT_TRUE(zip.End());
  ASSERT_GT(after_at, uint64_t{1} << 32);
  TempDir dir;
  const std::string path = dir / "big.zip";
  sink.Save(path);

  // libzip compares every local header with its central record.
  Opened z(path);
  ASSERT_NE(z.za, nullptr) << "libzip refused the archive: " << z.error;
  ASSERT_EQ(zip_get_num_entries(z.za, 0), 4);
  zip_stat_t st;
  ASSERT_EQ(zip_stat_index(z.za, 1, 0, &st), 0);
  EXPECT_EQ(st.size, huge);
  EXPECT_EQ(st.comp_size, huge);
  ASSERT_EQ(zip_stat_index(z.za, 2, 0, &st), 0);
  EXPECT_EQ(st.size, near);
  EXPECT_EQ(z.Read(0), "first");
  EXPECT_EQ(z.Read(3), "last bytes");

  const std::string said = PythonSays(path, "0,3");
  EXPECT_NE(said.find(Hex("huge") + "|0|0|" + std::to_string(huge) + "|" + std::to_string(huge) + "|"),
            std::string::npos)
      << said;
  EXPECT_NE(said.find(Hex("after") + "|0|0|10|10|" + std::to_string(after_at) + "|"), std::string::npos) << said;
  EXPECT_NE(said.find("ok 4\n"), std::string::npos) << said;

  // Our own reader takes the same fields, and finds the data after them.
  struct FileSource : ByteSource {
    InputFile in;
    uint64_t Size() const override { return in.Size(); }
    bool ReadAt(void* data, size_t size, uint64_t offset) override {
      return in.ReadAt(data, size, offset) == static_cast<int64_t>(size);
    }
  } source;
  ASSERT_TRUE(source.in.Open(path));
  Directory read;
  std::string central;
  std::vector<CentralEntry> entries;
  ASSERT_TRUE(ReadDirectory(source, read) && ReadCentralBytes(source, read, central) &&
              ParseCentral(central, read, entries));
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[1].size, huge);
  EXPECT_EQ(entries[2].compressed, near);
  EXPECT_EQ(entries[3].offset, after_at);
  uint64_t start;
  ASSERT_TRUE(DataStart(source, entries[3], start));
  char last[10];
  ASSERT_TRUE(source.ReadAt(last, sizeof last, start));
  EXPECT_EQ(std::string(last, sizeof last), "last bytes");
}

TEST(ZipWriter, MoreEntriesThanTheClassicEndRecordCounts) {
  // 65,535 is the classic field's "see the ZIP64 record" already.
  for (const uint64_t count : {uint64_t{65534}, uint64_t{65535}, uint64_t{70000}}) {
    SCOPED_TRACE(count);
    SparseSink sink;
    Writer zip(sink, true);
    std::vector<std::string> names;
    for (uint64_t i = 0; i < count; ++i) {
      const std::string name = "n" + std::to_string(i);
      Entry e{name, kMethodStored, 0, 0, 0, 1700000000, 0100644};
      ASSERT_TRUE(zip.Local(e));
      zip.Central(e);
    }
    ASSERT_TRUE(zip.End());
    TempDir dir;
    const std::string path = dir / "many.zip";
    sink.Save(path);
    Opened z(path);
    ASSERT_NE(z.za, nullptr) << z.error;
    EXPECT_EQ(zip_get_num_entries(z.za, 0), static_cast<zip_int64_t>(count));
    EXPECT_STREQ(zip_get_name(z.za, count - 1, ZIP_FL_ENC_RAW), ("n" + std::to_string(count - 1)).c_str());
    const std::string said = PythonSays(path);
    EXPECT_NE(said.find("ok " + std::to_string(count) + "\n"), std::string::npos) << said.substr(said.size() - 200);
  }
}

TEST(ZipWriter, DosTimeIsClampedToWhatItsFieldsHold) {
  struct Case {
    int64_t t;
    uint16_t time, date;
  };
  const Case cases[] = {
      {315532800, 0, 0 << 9 | 1 << 5 | 1},                          // 1980-01-01 00:00:00
      {315532799, 0, 0 << 9 | 1 << 5 | 1},                          // a second before: the first DOS time
      {-1, 0, 0 << 9 | 1 << 5 | 1},
      {1000000001, 1 << 11 | 46 << 5 | 20, 21 << 9 | 9 << 5 | 9},   // 2001-09-09 01:46:41: odd seconds round down
      {4354819199, 23 << 11 | 59 << 5 | 29, 127 << 9 | 12 << 5 | 31},  // 2107-12-31 23:59:59
      {4354819200, 23 << 11 | 59 << 5 | 29, 127 << 9 | 12 << 5 | 31},  // 2108: the last DOS time
  };
  for (const Case& c : cases) {
    const DosDateTime dos = DosTime(c.t, true);
    EXPECT_EQ(dos.time, c.time) << c.t;
    EXPECT_EQ(dos.date, c.date) << c.t;
  }
}

TEST(ZipWriter, TheUtf8FlagOnlyWhereEveryReaderAgrees) {
  struct Case {
    const char* name;
    bool flag;
  };
  const Case cases[] = {
      {"caf\xc3\xa9", true},
      {"max\xf4\x8f\xbf\xbf", true},      // U+10FFFF
      {"plain", false},                   // ASCII needs none
      {"caf\x82", false},                 // CP437
      {"over\xc0\xaflong", false},        // "/" in an overlong form
      {"sur\xed\xa0\x80gate", false},     // a surrogate
      {"big\xf4\x90\x80\x80", false},     // above U+10FFFF
      {"cut\xe2\x82", false},             // a sequence cut short
      {"tab\tcaf\xc3\xa9", false},        // a control byte: libzip refuses the archive
      {"ctl\x01\xc3\xa9", false},
      {"del\x7f\xc3\xa9", false},
      {"line\ncaf\xc3\xa9", false},
  };
  for (const Case& c : cases) EXPECT_EQ(NeedsUtf8Flag(c.name), c.flag) << c.name;
}

}  // namespace
}  // namespace zq::zip
