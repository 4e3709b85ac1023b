#include "zip/tar_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "output/shell_script.h"
#include "test_support.h"
#include "zip/compressed_sink.h"

namespace zq::zip {
namespace {

using test::ShellOutput;
using test::StringSink;
using test::TempDir;

struct Item {
  std::string name;
  unsigned mode;
  int64_t mtime;
  std::string data;    // a file's bytes
  std::string target;  // a link's
  // bsdtar composes what it reads from a "path" record (NFC): the name it
  // makes, where that differs.
  std::string composed = {};
};

// Every kind of name and fact the headers must carry: the executable bit and
// a private file, UTF-8 that is not ASCII (composed and not), a name that is
// no UTF-8, names too long for ustar's 100 bytes (one it cuts into its prefix,
// one it cannot), links short and long, the first second and an empty file.
std::vector<Item> Items() {
  const std::string deep = std::string(60, 'd') + "/" + std::string(60, 'e') + "/file.txt";  // 128 bytes, cut at a "/"
  std::string longest;
  for (int i = 0; i < 12; ++i) longest += "folder-" + std::to_string(i) + "-" + std::string(20, 'x') + "/";
  longest += "leaf";
  return {
      {"bin/app", S_IFREG | 0755, 1700000000, "#!/bin/sh\necho app\n", ""},
      {"README", S_IFREG | 0644, 1600000000, "", ""},
      {"private.key", S_IFREG | 0600, 1, "k", ""},
      {"caf\xc3\xa9/na\xc3\xafve.txt", S_IFREG | 0644, 1700000001, "utf-8", ""},
      {"e\xcc\x81t\xc3\xa9", S_IFREG | 0644, 1700000002, "decomposed", "", "\xc3\xa9t\xc3\xa9"},
      {"raw\xff\xfe.bin", S_IFREG | 0644, 1700000003, std::string("\0\xff\x01", 3), ""},
      {deep, S_IFREG | 0644, 1700000004, "deep", ""},
      {longest, S_IFREG | 0755, 1700000005, "longest", ""},
      {"lib/libfoo.so.1", S_IFREG | 0755, 1700000006, "ELF", ""},
      {"lib/libfoo.so", S_IFLNK | 0777, 1700000006, "", "libfoo.so.1"},
      {"lib/far", S_IFLNK | 0777, 1700000007, "", "../" + longest},
      {"lib/caf\xc3\xa9", S_IFLNK | 0777, 1700000007, "", "caf\xc3\xa9.so"},
      {"epoch", S_IFREG | 0644, 0, "1970", ""},
  };
}

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) (out += kDigits[c >> 4]) += kDigits[c & 15];
  return out.empty() ? "-" : out;
}

enum class Kind { kTar, kGzip, kZstd, kXz };
const struct {
  Kind kind;
  const char* name;
  const char* root;
  const char* comment;
} kKinds[] = {
    {Kind::kTar, "tar", "", ""},
    {Kind::kGzip, "tar.gz", "app-1.4.2", "a line for the whole archive"},
    {Kind::kZstd, "tar.zst", "caf\xc3\xa9-2", ""},
    {Kind::kXz, "tar.xz", "app", "another line"},
};

// The archive of `items`, compressed as `kind` says, with `comment` when it is not empty.
std::string Pack(const std::vector<Item>& items, Kind kind, const std::string& root, const std::string& comment = "") {
  StringSink file;
  DeflatePool pool(2);
  std::unique_ptr<CompressedSink> sink;
  if (kind == Kind::kGzip) sink = MakeGzipSink(file, pool);
  if (kind == Kind::kZstd) sink = MakeZstdSink(file, 2);
  if (kind == Kind::kXz) sink = MakeXzSink(file, 2);
  ByteSink& out = sink ? static_cast<ByteSink&>(*sink) : file;
  TarWriter tar(out, root);
  if (!comment.empty()) {
    EXPECT_TRUE(tar.Comment(comment));
  }
  for (const Item& i : items) {
    EXPECT_TRUE(tar.Add({i.name, i.mode, i.mtime, i.data.size(), i.target}));
    EXPECT_TRUE(tar.Data(i.data.data(), i.data.size()));
  }
  EXPECT_TRUE(tar.End());
  if (sink) {
    EXPECT_TRUE(sink->Finish());
  }
  return file.bytes;
}

std::string WriteTo(const TempDir& tmp, const std::string& name, const std::string& bytes) {
  const std::string path = tmp / name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// Python's tarfile lists each member as a line: the name's bytes, type,
// mode, time, owner and group with their names, the link's bytes, the data's
// bytes, and which pax records the header had of its own; then the global
// records (which tarfile also puts into every member's).
// Warnings are errors.
constexpr const char* kListing = R"(import os, sys, tarfile
with tarfile.open(fileobj=sys.stdin.buffer, mode="r|*") as f:
    for m in f:
        data = f.extractfile(m).read() if m.isreg() else b""
        print(os.fsencode(m.name).hex() or "-", m.type.decode(), oct(m.mode), int(m.mtime), m.uid, m.gid,
              repr(m.uname), repr(m.gname), os.fsencode(m.linkname).hex() or "-", data.hex() or "-",
              ",".join(sorted(k for k in m.pax_headers if k not in f.pax_headers)) or "-")
    for key, value in sorted(f.pax_headers.items()):
        print("global", key, value)
)";

std::string Expected(const std::vector<Item>& items, const std::string& root, const std::string& comment = "") {
  std::string out;
  for (const Item& i : items) {
    const std::string name = root.empty() ? i.name : root + "/" + i.name;
    const bool link = S_ISLNK(i.mode);
    // A name goes into a "path" record when ustar cannot hold it or it is
    // UTF-8 beyond ASCII; raw bytes stay in the ustar fields.
    const bool utf8 = name.find('\xff') == std::string::npos;
    const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return (c & 0x80) == 0; });
    std::string records;
    auto add = [&](const char* key) { records += records.empty() ? key : std::string(",") + key; };
    if (link && (i.target.size() > 100 || i.target.find('\xc3') != std::string::npos)) add("linkpath");
    if (i.mtime < 0 || i.mtime >= 0x7fffffff) add("mtime");
    if ((!ascii && utf8) || name.size() > 255) add("path");
    char line[100];
    std::snprintf(line, sizeof line, " %c 0o%o %lld 0 0 '' '' ", link ? '2' : '0', link ? 0777u : i.mode & 07777,
                  static_cast<long long>(i.mtime));
    out += Hex(name) + line + Hex(i.target) + " " + Hex(i.data) + " " + (records.empty() ? "-" : records) + "\n";
  }
  if (!comment.empty()) out += "global comment " + comment + "\n";
  return out;
}

// What `reader` left in `dir` against the entries.
void ExpectTree(const std::string& reader, const std::string& dir, const std::vector<Item>& items,
                const std::string& root) {
  for (const Item& i : items) {
    const std::string& name = reader == "bsdtar" && !i.composed.empty() ? i.composed : i.name;
    const std::string path = dir + "/" + (root.empty() ? "" : root + "/") + name;
    SCOPED_TRACE(path);
    struct stat st{};
    ASSERT_EQ(::lstat(path.c_str(), &st), 0);
    if (S_ISLNK(i.mode)) {
      ASSERT_TRUE(S_ISLNK(st.st_mode));
      EXPECT_EQ(ShellOutput("readlink -n " + ShellQuote(path)), i.target);
      continue;
    }
    ASSERT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, i.mode & 07777);
    EXPECT_EQ(st.st_mtime, i.mtime);
    EXPECT_EQ(test::ReadFile(path), i.data);
  }
}

TEST(TarWriter, GnuTarBsdtarAndPythonReadEveryEntryAsWrittenInEachCompression) {
  // With the archive's comment or without: no reader makes an entry of it.
  TempDir tmp;
  const std::vector<Item> items = Items();
  const std::string listing = WriteTo(tmp, "listing.py", kListing);
  for (const auto& k : kKinds) {
    SCOPED_TRACE(k.name);
    const std::string archive = WriteTo(tmp, std::string("a.") + k.name, Pack(items, k.kind, k.root, k.comment));
    const std::string q = ShellQuote(archive);
    for (const char* reader : {"tar", "bsdtar"}) {
      SCOPED_TRACE(reader);
      const std::string dir = tmp.Mkdir(std::string(k.name) + "-" + reader);
      int status = -1;
      // Whatever a reader says is a warning: it must say nothing.
      EXPECT_EQ(ShellOutput("cd " + ShellQuote(dir) + " && LC_ALL=C.UTF-8 " + reader + " -xpf " + q + " 2>&1", &status),
                "");
      ASSERT_EQ(status, 0);
      ExpectTree(reader, dir, items, k.root);
    }
    const std::string input = k.kind == Kind::kZstd ? "zstd -dc " + q + " | " : "< " + q + " ";
    int status = -1;
    const std::string python =
        ShellOutput(input + "LC_ALL=C.UTF-8 python3 -W error " + ShellQuote(listing) + " 2>&1", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(python, Expected(items, k.root, k.comment));
  }
}

TEST(TarWriter, ANameNoUtf8AndTooLongForUstarIsARecordMarkedBinary) {
  // The one header that a pax reader must be told is no UTF-8: bsdtar and
  // python read it quietly; GNU tar takes the same bytes, but warns that it
  // does not know the record.
  TempDir tmp;
  const std::vector<Item> items = {{std::string(120, 'r') + "\xff.bin", S_IFREG | 0644, 1700000000, "raw", ""}};
  const std::string archive = WriteTo(tmp, "raw.tar", Pack(items, Kind::kTar, ""));
  for (const char* reader : {"tar", "bsdtar"}) {
    const std::string dir = tmp.Mkdir(reader);
    const std::string said =
        ShellOutput("cd " + ShellQuote(dir) + " && LC_ALL=C.UTF-8 " + reader + " -xpf " + ShellQuote(archive) + " 2>&1");
    EXPECT_EQ(said, std::string(reader) == "tar" ? "tar: Ignoring unknown extended header keyword 'hdrcharset'\n" : "");
    ExpectTree(reader, dir, items, "");
  }
  const std::string listing = WriteTo(tmp, "listing.py", kListing);
  EXPECT_EQ(ShellOutput("< " + ShellQuote(archive) + " LC_ALL=C.UTF-8 python3 -W error " + ShellQuote(listing)),
            Hex(items[0].name) + " 0 0o644 1700000000 0 0 '' '' - " + Hex("raw") + " hdrcharset,path\n");
}

TEST(TarWriter, ATimeBeyondUstarsIsARecord) {
  // GNU tar warns of such times on its own ("implausibly old", "in the
  // future"); python's tarfile shows what the archive says.
  TempDir tmp;
  const std::vector<Item> items = {{"earlier", S_IFREG | 0644, -31536000, "1969", ""},
                                   {"later", S_IFREG | 0644, 4102444800, "2100", ""}};
  const std::string archive = WriteTo(tmp, "times.tar", Pack(items, Kind::kTar, ""));
  const std::string listing = WriteTo(tmp, "listing.py", kListing);
  EXPECT_EQ(ShellOutput("< " + ShellQuote(archive) + " LC_ALL=C.UTF-8 python3 -W error " + ShellQuote(listing)),
            Expected(items, ""));
}

TEST(TarWriter, TheSameEntriesMakeTheSameBytesInEveryLocale) {
  // libarchive takes the locale's charset for the names; the writer's own
  // keeps them the same bytes wherever it runs.
  const std::vector<Item> items = Items();
  const std::string first = Pack(items, Kind::kTar, "r\xc3\xa9");
  const std::string old = std::setlocale(LC_ALL, nullptr);
  for (const char* locale : {"C", "C.UTF-8"}) {
    ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr);
    EXPECT_TRUE(Pack(items, Kind::kTar, "r\xc3\xa9") == first) << locale;
    // And on another thread, whose locale starts as the process's.
    std::string other;
    std::thread([&] { other = Pack(items, Kind::kTar, "r\xc3\xa9"); }).join();
    EXPECT_TRUE(other == first) << locale;
  }
  std::setlocale(LC_ALL, old.c_str());
  EXPECT_EQ(first.size() % kTarRecord, 0u);
}

TEST(TarWriter, AnEntryUstarHoldsHasOneHeaderOfOwnerAndGroupZeroWithoutNames) {
  const std::string bytes = Pack({{"bin/app", S_IFREG | 0755, 1700000000, "x", ""}}, Kind::kTar, "");
  ASSERT_EQ(bytes.size(), kTarRecord);  // header, one block of data, the end's two blocks, the record's zeros
  EXPECT_EQ(bytes.substr(0, 8), std::string("bin/app\0", 8));
  EXPECT_EQ(bytes.substr(100, 8), std::string("000755 \0", 8));                     // mode
  EXPECT_EQ(bytes.substr(108, 16), std::string("000000 \0" "000000 \0", 16));  // uid, gid
  EXPECT_EQ(bytes.substr(156, 1), "0");                                 // a regular file, no pax header before it
  EXPECT_EQ(bytes.substr(257, 8), std::string("ustar\0" "00", 8));
  EXPECT_EQ(bytes.substr(265, 64), std::string(64, '\0'));  // no owner's or group's name
  EXPECT_EQ(bytes.substr(512, 2), std::string("x\0", 2));
  EXPECT_EQ(bytes.substr(1024), std::string(kTarRecord - 1024, '\0'));
}

TEST(TarWriter, ASinkThatFailsFailsEveryCallAfter) {
  const std::vector<Item> items = Items();
  for (const uint64_t at : {uint64_t{0}, uint64_t{700}, uint64_t{3000}}) {
    SCOPED_TRACE(at);
    StringSink out(at);
    TarWriter tar(out);
    bool failed = false;
    for (const Item& i : items) {
      if (failed) {
        EXPECT_FALSE(tar.Add({i.name, i.mode, i.mtime, i.data.size(), i.target}));
        continue;
      }
      failed = !tar.Add({i.name, i.mode, i.mtime, i.data.size(), i.target}) || !tar.Data(i.data.data(), i.data.size());
    }
    EXPECT_FALSE(tar.End());
    EXPECT_LE(out.bytes.size(), at);
  }
}

}  // namespace
}  // namespace zq::zip
