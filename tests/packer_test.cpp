/*
 * Packs real files in a temporary tree with PackArchives and reads the archives back with libzip,
 * unzip and Python's zipfile, so the packer is judged by other programs. A test writes files under
 * the source directory, sorts them into the four lists, turns the project into a job with
 * PackJobFor and then checks the result, the archives and what else lies in the output folder.
 * Changes to the project come before PackJobFor; changes to the job itself come after it. Several
 * tests race a second thread against the packer, timed by PackProgress, and some of them skip when
 * packing was faster.
 */
#include "output/packer.h"

#include <gmock/gmock.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <libdeflate.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>
#include <zip.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "output/shell_script.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "platform/replace_file.h"
#include "test_support.h"

namespace zq {
namespace {

// Tests that want fixed times set SOURCE_DATE_EPOCH themselves; one exported by a
// package build must not fix the times of the others.
const bool kEpochFromOutsideDropped = (::unsetenv("SOURCE_DATE_EPOCH"), true);

using ::testing::ThrowsMessage;

using test::Noise;
using test::PackErrors;
using test::ReadFile;
using test::TempDir;

// One archive entry as libzip reports it. The defaulted comparison takes in every field, the
// compression method too.
struct Stored {
  std::string name;
  std::string bytes;
  time_t mtime;
  unsigned mode;
  int method = 0;
  bool operator==(const Stored&) const = default;
};

// Every entry of an archive, read back with libzip, in archive order.
// `flags` 0 lets libzip open an archive with names that it takes for the same.
std::vector<Stored> ReadArchive(const std::string& path, int flags = ZIP_CHECKCONS) {
  std::vector<Stored> out;
  int err = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_RDONLY | flags, &err);
  if (!za) {
    ADD_FAILURE() << "cannot open " << path << " (" << err << ")";
    // The failure is already recorded here; the caller gets an empty list.
    return out;
  }
  const zip_int64_t n = zip_get_num_entries(za, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    // The raw flag returns the name as its stored bytes. Without it libzip would convert names
    // that are not UTF-8, and comparing them with the file names would fail.
    zip_stat_index(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &st);
    Stored s{zip_get_name(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW), "", st.mtime, 0, st.comp_method};
    zip_uint8_t os;
    zip_uint32_t attributes;
    zip_file_get_external_attributes(za, static_cast<zip_uint64_t>(i), 0, &os, &attributes);
    // The Unix mode sits in the upper 16 bits of the external attributes.
    s.mode = attributes >> 16;
    zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
    char buf[65536];
    zip_int64_t got;
    while ((got = zip_fread(f, buf, sizeof buf)) > 0) s.bytes.append(buf, static_cast<size_t>(got));
    // zip_fread gives 0 at the end of an entry and a negative number on an error, a wrong checksum
    // among them, so the loop's last value tells the two apart.
    EXPECT_EQ(got, 0) << s.name;
    zip_fclose(f);
    out.push_back(std::move(s));
  }
  zip_close(za);
  return out;
}

// Python's zipfile reads every entry (CRC checked) and finds the bytes of the
// file of that name in `src`; "" when it does, else what it said.
std::string PythonReadsBack(const std::string& archive, const std::string& src) {
  // zipfile decodes a name as UTF-8 when flag 0x800 is set and as CP437 otherwise. Encoding it
  // back the same way recovers the stored bytes, which are then used to open the source file.
  const std::string script =
      "import sys, zipfile, os\n"
      "z = zipfile.ZipFile(sys.argv[1])\n"
      "for i in z.infolist():\n"
      "    raw = i.filename.encode('utf-8' if i.flag_bits & 0x800 else 'cp437')\n"
      "    with open(os.path.join(sys.argv[2].encode(), raw), 'rb') as f:\n"
      "        assert z.read(i) == f.read(), raw\n"
      "print('ok', len(z.infolist()))\n";
  int status = 0;
  const std::string out = test::ShellOutput("python3 -c " + ShellQuote(script) + " " + ShellQuote(archive) + " " +
                                                ShellQuote(src) + " 2>&1",
                                            &status);
  // Both the exit status and the "ok" line are required. Standard error is part of the output, so
  // a failed assertion comes back as text that the test can print.
  return status == 0 && out.rfind("ok ", 0) == 0 ? "" : out;
}

// unzip -t checks every entry without writing files. It also exits non-zero on mere warnings, so
// those count as failures here.
bool UnzipTests(const std::string& archive) {
  return std::system(("unzip -tq " + ShellQuote(archive) + " >/dev/null 2>&1").c_str()) == 0;
}

// The general purpose flags of each entry, in order, as python's zipfile reads them.
std::vector<unsigned> EntryFlags(const std::string& archive) {
  const std::string script =
      "import sys, zipfile\n"
      "for i in zipfile.ZipFile(sys.argv[1]).infolist(): print(i.flag_bits)\n";
  std::vector<unsigned> flags;
  std::istringstream lines(test::ShellOutput("python3 -c " + ShellQuote(script) + " " + ShellQuote(archive)));
  // Reading stops at the first thing that is no number. A script that failed thus yields too few
  // flags, which the callers notice by comparing the count.
  for (unsigned f; lines >> f;) flags.push_back(f);
  return flags;
}

// Keeps the archive's order, so comparing the result with a list checks the order as well as the
// names.
std::vector<std::string> Names(const std::vector<Stored>& entries) {
  std::vector<std::string> names;
  for (const Stored& s : entries) names.push_back(s.name);
  return names;
}

// Files left beside the archives: temporary ones would show here.
using test::DirectoryEntries;

// Waits until `done` holds, for 30 seconds at most: a packer that never gets
// there fails the test instead of hanging it.
template <class Done>
bool WaitUntil(Done done) {
  // A steady clock, so that setting the system time during a test neither shortens nor stretches
  // the wait.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::yield();
  }
  return true;
}

// A fresh source tree and project for each test. Relative destinations are taken from the source
// directory, so "out/" lies inside the tree that is being packed.
class PackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    project.SourcePath = src;
    project.Appname = "demo";
    project.DestPath = "out/";
    dir.Mkdir("src/out");
  }
  // Always the path in "out", whatever the project's destination is now. Tests that change
  // DestPath build their own paths.
  std::string Archive(char letter) const { return src + "/out/demo" + letter + ".zip"; }
  // Replaces all four lists at once, so an empty list clears its category. The project keeps its
  // own order: "b", "a", "C" come out as a, b, C, which is why tests compare with Items() and not
  // with what they passed.
  void Classify(const std::array<std::vector<std::string>, kCategoryCount>& lists) {
    for (size_t c = 0; c < kCategoryCount; ++c) project.Categories[c].Assign(lists[c]);
  }

  // Must stay above src, which is initialised from it; members are initialised in the order of
  // their declaration.
  TempDir dir;
  std::string src = dir / "src";
  Project project;
};

// The names hold quotes, shell characters, a line break, bytes that are not UTF-8 and a leading
// dash. "same" is in two lists, which is allowed because each list has an archive of its own.
TEST_F(PackerTest, EveryNameAndItsBytesTimeAndModeInListOrder) {
  const std::array<std::vector<std::string>, kCategoryCount> lists = {{
      {"tool", "Zeta.dll", "alpha.so", "same"},
      {"it's \"odd\" $HOME `id` %P%", "line\nbreak", "bad\xff\xfe", "-rf"},
      {},
      {"same", "empty", "big.txt"},
  }};
  Classify(lists);
  std::string big;
  // 7919 and 1000 share no factor, so the numbers go through a thousand different values before
  // they repeat: 0, 919, 838 and so on.
  for (int i = 0; i < 20000; ++i) big += "line " + std::to_string(i * 7919 % 1000) + " of a compressible file\n";
  for (const auto& list : lists)
    for (const std::string& name : list) dir.Write("src/" + name, name == "big.txt" ? big : "bytes of " + name);
  dir.Write("src/empty", "");
  ::chmod((src + "/tool").c_str(), 0751);
  struct utimbuf old_time{1000000000, 1000000000};  // 2001-09-09, an even second
  ::utime((src + "/alpha.so").c_str(), &old_time);
  // The data list is empty, so this archive must survive the packing byte for byte.
  const std::string untouched = dir.Write("src/out/demod.zip", "the old data archive");

  ChangeDir("/");  // a relative destination starts at the source directory, not here
  PackProgress progress;
  const PackResult result = PackArchives(PackJobFor(project), &progress);

  EXPECT_EQ(PackErrors(result), "");
  for (int c = 0; c < kCategoryCount; ++c) {
    const auto& outcome = result.archives[c];
    SCOPED_TRACE(outcome.archive);
    // A category with an empty list makes no archive and is not an error.
    EXPECT_EQ(outcome.made, !lists[c].empty());
    if (lists[c].empty()) continue;
    const std::vector<Stored> stored = ReadArchive(outcome.archive);
    EXPECT_EQ(Names(stored), project.Categories[c].Items());
    EXPECT_EQ(outcome.files, stored.size());
    EXPECT_EQ(outcome.size, std::filesystem::file_size(outcome.archive));
    for (const Stored& s : stored) {
      const std::string path = src + "/" + s.name;
      EXPECT_EQ(s.bytes, ReadFile(path)) << s.name;
      struct stat st;
      ::stat(path.c_str(), &st);
      // The whole mode is compared, file type bits included, not just the permissions.
      EXPECT_EQ(s.mode, st.st_mode) << s.name;
      EXPECT_LE(std::abs(static_cast<long>(s.mtime - st.st_mtime)), 2) << s.name;  // DOS time: 2 s steps
    }
  }
  // The first entry is alpha.so, whose time was set above. Its even second survives the 2-second
  // steps, so no tolerance is needed.
  EXPECT_EQ(ReadArchive(Archive('p'))[0].mtime, 1000000000);
  EXPECT_EQ(ReadFile(untouched), "the old data archive");
  EXPECT_EQ(DirectoryEntries(src + "/out"), (std::vector<std::string>{"demod.zip", "demoh.zip", "demop.zip", "demos.zip"}));

  const PackProgress::Snapshot done = progress.Now();
  // Four, four and three files. "same" is counted once for each archive it goes into.
  EXPECT_EQ(done.files_done, 11u);
  EXPECT_EQ(done.files_total, 11u);
  EXPECT_EQ(done.bytes_done, done.bytes_total);
  // The size in the summary is that of the finished archives, not of the files that went in.
  EXPECT_EQ(result.Summary(), "3 archives, 11 files, " + ByteSizeText(result.archives[0].size +
                                                                      result.archives[1].size +
                                                                      result.archives[3].size));
}

TEST_F(PackerTest, EachPackingReplacesTheArchiveWholeWithTheListsAsTheyAreNow) {
  for (const char* name : {"a", "b", "c"}) dir.Write(std::string("src/") + name, name);
  Classify({{{"a", "b", "c"}, {}, {}, {}}});
  ASSERT_EQ(PackErrors(PackArchives(PackJobFor(project))), "");
  ::chmod(Archive('p').c_str(), 0640);

  // "b" moves to the help list, "c" to the trash.
  Classify({{{"a"}, {"b"}, {}, {}}});
  // If the packer updated the old archive in place, "b" and "c" would still be in it.
  const PackResult again = PackArchives(PackJobFor(project));
  ASSERT_EQ(PackErrors(again), "");
  EXPECT_EQ(Names(ReadArchive(Archive('p'))), std::vector<std::string>{"a"});
  EXPECT_EQ(Names(ReadArchive(Archive('h'))), std::vector<std::string>{"b"});
  struct stat st;
  ::stat(Archive('p').c_str(), &st);
  EXPECT_EQ(st.st_mode & 07777, 0640u) << "the old archive's permission bits are kept";
  EXPECT_EQ(again.Summary(), "2 archives, 2 files, " + ByteSizeText(again.archives[0].size + again.archives[1].size));
}

// Each round puts one bad file beside a good one in the source list. That archive must fail as a
// whole, while the program archive of the same job is made.
TEST_F(PackerTest, FileThatCannotBeReadStopsOnlyItsOwnArchive) {
  struct Case {
    const char* name;
    // Does nothing for the file that is not there. Files made in earlier rounds stay on disk but
    // are no longer listed.
    std::function<void(TempDir&)> make;  // how the bad file comes to be
    const char* reason;
  };
  const Case cases[] = {
      {"gone.txt", [](TempDir&) {}, "No such file or directory"},
      {"folder", [](TempDir& d) { d.Mkdir("src/folder"); }, "Not a regular file"},
      {"locked.txt",
       [](TempDir& d) {
         ::chmod(d.Write("src/locked.txt", "secret").c_str(), 0);
       },
       "Permission denied"},
  };
  for (const Case& k : cases) {
    if (std::string(k.name) == "locked.txt" && ::geteuid() == 0) continue;  // root reads everything
    SCOPED_TRACE(k.name);
    k.make(dir);
    dir.Write("src/ok1", "fine");
    dir.Write("src/ok2", "fine too");
    dir.Write("src/out/demos.zip", "old source archive");
    Classify({{{"ok1"}, {}, {}, {"ok2", k.name}}});
    const PackResult result = PackArchives(PackJobFor(project));
    EXPECT_EQ(PackErrors(result), "Cannot read file " + src + "/" + k.name + ": " + k.reason);
    EXPECT_FALSE(result.archives[3].made);
    EXPECT_TRUE(result.archives[0].made);
    // The good file before the bad one must not have led to a partly filled replacement.
    EXPECT_EQ(ReadFile(Archive('s')), "old source archive");
    EXPECT_EQ(DirectoryEntries(src + "/out"), (std::vector<std::string>{"demop.zip", "demos.zip"}));
  }
}

TEST_F(PackerTest, FileThatVanishesWhilePackingLeavesNoTemporaryFile) {
  // Found when the names are looked at, gone when its turn comes.
  std::string many(1 << 20, 'x');
  // Forty files of a little over 1 MiB keep the packer busy while the other thread removes the
  // last one.
  for (int i = 0; i < 40; ++i) dir.Write("src/f" + std::to_string(100 + i), many + std::to_string(i));
  // The name sorts behind the others, so its turn to be read comes late.
  dir.Write("src/zz_last", "last");
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) names.push_back("f" + std::to_string(100 + i));
  names.push_back("zz_last");
  Classify({{names, {}, {}, {}}});
  PackProgress progress;
  std::atomic<bool> stop{false};
  std::thread remover([&] {
    // A total above zero is taken as the sign that the names have been looked at. The stop flag
    // ends the wait if packing finishes first.
    EXPECT_TRUE(WaitUntil([&] { return stop || progress.Now().files_total > 0; }));
    std::filesystem::remove(src + "/zz_last");
  });
  const PackResult result = PackArchives(PackJobFor(project), &progress);
  // Set before join, so that a remover still waiting does not sit out its 30 seconds.
  stop = true;
  remover.join();
  // The last file was read before it was removed, so this run says nothing about the failure.
  if (result.archives[0].made) GTEST_SKIP() << "packing outran the removal";
  EXPECT_EQ(PackErrors(result), "Cannot read file " + src + "/zz_last: No such file or directory");
  EXPECT_TRUE(DirectoryEntries(src + "/out").empty());
}

TEST_F(PackerTest, CancelMidwayLeavesEveryOldArchiveAndNoTemporaryFile) {
  // Incompressible data, so that packing takes long enough to be caught midway.
  const std::string noise = Noise(4 << 20, 12345);
  std::array<std::vector<std::string>, kCategoryCount> lists;
  for (int c = 0; c < kCategoryCount; ++c)
    for (int i = 0; i < 6; ++i) {
      // Picks the category's letter by index: 0 is p, 1 is h, 2 is d and 3 is s.
      const std::string name = std::string(1, "phds"[c]) + std::to_string(i);
      dir.Write("src/" + name, noise + name);
      lists[c].push_back(name);
    }
  Classify(lists);
  for (char letter : std::string("phds")) dir.Write(std::string("src/out/demo") + letter + ".zip", "old");

  PackProgress progress;
  std::atomic<bool> cancel{false};
  std::atomic<bool> packed{false};
  std::thread watcher([&] {
    // There are 24 files of about 4 MiB, some 96 MiB in all, so cancelling at 6 MiB leaves most of
    // the work undone.
    EXPECT_TRUE(WaitUntil([&] { return packed || progress.Now().bytes_done >= (6u << 20); }));
    cancel = true;
  });
  const PackResult result = PackArchives(PackJobFor(project), &progress, &cancel);
  packed = true;
  watcher.join();

  EXPECT_TRUE(result.cancelled);
  EXPECT_LT(progress.Now().bytes_done, progress.Now().bytes_total) << "stopped at once, not at the end";
  // None of the four may have been replaced, however far its own packing had come.
  for (char letter : std::string("phds")) EXPECT_EQ(ReadFile(Archive(letter)), "old") << letter;
  // Just the four old archives; a temporary file would make it five.
  EXPECT_EQ(DirectoryEntries(src + "/out").size(), 4u);
  EXPECT_EQ(result.Summary(), "0 archives, 0 files, 0 bytes");
}

// Packs the same files twice with different file times. Equal bytes show that neither those times
// nor the archive's own name gets into it.
TEST_F(PackerTest, SourceDateEpochGivesTheSameBytesAfterTheFilesWereTouched) {
  for (const char* name : {"b", "a", "C"}) dir.Write(std::string("src/") + name, std::string(5000, *name));
  Classify({{{"b", "a", "C"}, {}, {}, {"a"}}});
  ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
  // The variable is read here and kept in the job as fixed_time, so it can be unset again before
  // anything is packed.
  PackJob job = PackJobFor(project);
  ::unsetenv("SOURCE_DATE_EPOCH");
  ASSERT_EQ(job.fixed_time, 1700000000);
  ASSERT_EQ(PackErrors(PackArchives(job)), "");
  const std::string first = ReadFile(Archive('p'));

  struct utimbuf later{1800000000, 1800000000};
  for (const char* name : {"a", "b", "C"}) ::utime((src + "/" + name).c_str(), &later);
  // A second path, so that the first archive is not replaced. Like the destination, it starts at
  // the source directory.
  job.archives[0] = "out/second.zip";
  ASSERT_EQ(PackErrors(PackArchives(job)), "");
  EXPECT_EQ(ReadFile(src + "/out/second.zip"), first);
  const std::vector<Stored> stored = ReadArchive(Archive('p'));
  EXPECT_EQ(Names(stored), (std::vector<std::string>{"a", "b", "C"}));
  for (const Stored& s : stored) EXPECT_EQ(s.mtime, 1700000000) << s.name;
}

// The shell script made from the same project serves as the reference for which names go where.
// "-data" is included because a leading dash could be taken for an option on a command line.
TEST_F(PackerTest, UnzipTestsTheArchiveAndListsTheSameNamesAsTheShellScriptMakes) {
  const std::array<std::vector<std::string>, kCategoryCount> lists = {{{"run", "lib.so"}, {"guide.txt"}, {"-data"}, {"x y.c"}}};
  for (const auto& list : lists)
    for (const std::string& name : list) dir.Write("src/" + name, std::string(3000, 'q') + name);
  Classify(lists);
  project.ZIPPath = "";
  ASSERT_EQ(PackErrors(PackArchives(PackJobFor(project))), "");

  const std::string quoted = ShellQuote(Archive('p'));
  EXPECT_EQ(std::system(("unzip -tq " + quoted + " >/dev/null").c_str()), 0);

  // The same classification through the shell script and Debian's zip.
  project.DestPath = "sh/";
  dir.Mkdir("src/sh");
  // The script is written to the current directory, and it is run from the source directory just
  // below.
  ChangeDir(src);
  MakeShellScript(project);
  ASSERT_EQ(std::system(("sh " + ShellQuote(src + "/demoZIP.sh") + " >/dev/null").c_str()), 0);
  for (char letter : std::string("phds")) {
    const std::string ours = src + "/out/demo" + letter + ".zip";
    const std::string theirs = src + "/sh/demo" + letter + ".zip";
    // Names and their order are compared, not bytes, since two compressors may well produce
    // different data for the same file.
    std::vector<std::string> a = Names(ReadArchive(ours)), b = Names(ReadArchive(theirs));
    EXPECT_EQ(a, b) << letter;
  }
}

TEST_F(PackerTest, MoreEntriesThanTheClassicFormatHolds) {
  std::vector<std::string> names;
  // The classic end record counts entries in 16 bits, 65535 at most, so 66000 entries need the
  // Zip64 records. The files are empty, which keeps the test about the number of entries.
  for (int i = 0; i < 66000; ++i) {
    names.push_back("n" + std::to_string(i));
    std::FILE* f = std::fopen((src + "/" + names.back()).c_str(), "w");
    std::fclose(f);
  }
  Classify({{{}, {}, names, {}}});
  const PackResult result = PackArchives(PackJobFor(project));
  ASSERT_EQ(PackErrors(result), "");
  int err = 0;
  zip_t* za = zip_open(Archive('d').c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
  ASSERT_NE(za, nullptr) << err;
  EXPECT_EQ(zip_get_num_entries(za, 0), 66000);
  zip_close(za);
  // Zip64 is read by separate code in each program, so all three have to accept the archive.
  EXPECT_TRUE(UnzipTests(Archive('d')));
  EXPECT_EQ(PythonReadsBack(Archive('d'), src), "");
}

// Text that deflates well, noise that does not, and runs of one byte, so that
// the pieces of a file hold every kind of deflate block.
std::string Mixed(size_t size, uint32_t seed, int kinds = 3) {
  std::string out;
  uint32_t x = seed;
  while (out.size() < size) {
    // The unsigned arithmetic wraps on purpose. The same seed gives the same bytes in every run,
    // so a failure can be repeated.
    x = x * 1664525u + 1013904223u;
    // The top four bits choose the kind for a whole run; with kinds set to 1 everything is text.
    const int kind = static_cast<int>(x >> 28) % kinds;
    // Counts steps, not bytes: 1000 to 90999 of them. A text step adds six bytes, so 1000 steps of
    // text make 6000 bytes.
    const size_t run = 1000 + (x >> 8) % 90000;
    for (size_t i = 0; i < run && out.size() < size; ++i) {
      x = x * 1664525u + 1013904223u;
      if (kind == 0)
        out += "word" + std::to_string(x >> 29) + (x % 7 == 0 ? '\n' : ' ');
      else if (kind == 1)
        out += static_cast<char>(x >> 24);
      else
        out += 'z';
    }
  }
  // The last text step can go up to five bytes past the size, so the end is cut off.
  out.resize(size);
  return out;
}

TEST_F(PackerTest, LargeFilesInPiecesReadBackWithLibzipUnzipAndPython) {
  const size_t piece = 64 << 10;
  struct File {
    std::string name;
    std::string bytes;
    int method;
  };
  // The sizes sit around the piece borders: a last piece of 77 bytes, one of a single byte, one
  // that is full, and piece + 1, the smallest file that needs two pieces.
  const std::vector<File> files = {
      {"text_pieces", Mixed(10 * piece + 77, 1, 1), ZIP_CM_DEFLATE},
      {"mixed_pieces", Mixed(9 * piece + 1, 2), ZIP_CM_DEFLATE},
      {"exact_pieces", Mixed(4 * piece, 3), ZIP_CM_DEFLATE},
      {"one_more_byte", Mixed(piece + 1, 4, 1), ZIP_CM_DEFLATE},
      // The first piece decides: noise there stores the whole file.
      {"noise_first", Noise(piece, 5) + Mixed(3 * piece, 6, 1), ZIP_CM_STORE},
      // Noise after a first piece that deflates stays in the deflate stream.
      {"noise_later", Mixed(piece, 7, 1) + Noise(3 * piece + 5, 8), ZIP_CM_DEFLATE},
      {"noise", Noise(1000, 9), ZIP_CM_STORE},
      {"small", Mixed(5000, 10, 1), ZIP_CM_DEFLATE},
      {"empty", "", ZIP_CM_STORE},
      {"tiny", "ab", ZIP_CM_STORE},
  };
  std::vector<std::string> names;
  for (const File& f : files) {
    dir.Write("src/" + f.name, f.bytes);
    names.push_back(f.name);
  }
  Classify({{names, {}, {}, {}}});
  PackJob job = PackJobFor(project);
  // Small pieces let files of a few hundred kilobytes go through the code for pieces.
  job.piece_size = piece;
  ASSERT_EQ(PackErrors(PackArchives(job)), "");

  const std::vector<Stored> stored = ReadArchive(Archive('p'));
  ASSERT_EQ(Names(stored), project.Categories[0].Items());
  for (const Stored& entry : stored) {
    // The archive is in list order, not in the order of the table, so the expected file is looked
    // up by name. The comparison of names above makes sure that it is found.
    const File& f = *std::find_if(files.begin(), files.end(), [&](const File& x) { return x.name == entry.name; });
    // Compared as a truth value, so that a mismatch does not print both contents in full.
    EXPECT_TRUE(entry.bytes == f.bytes) << f.name;
    EXPECT_EQ(entry.method, f.method) << f.name;
  }
  EXPECT_TRUE(UnzipTests(Archive('p')));
  EXPECT_EQ(PythonReadsBack(Archive('p'), src), "");
}

TEST_F(PackerTest, SameBytesWhateverTheThreadsAndTheTimeZone) {
  std::array<std::vector<std::string>, kCategoryCount> lists;
  for (int i = 0; i < 60; ++i) {
    const std::string name = "f" + std::to_string(i);
    // Every seventh file has 300000 bytes or more and takes five pieces of 64 KiB. The others stay
    // below 20000 bytes and are packed whole, so both kinds are mixed in each archive.
    dir.Write("src/" + name, Mixed(static_cast<size_t>(i % 7 == 0 ? 300000 + i : 2000 + i * 300), i));
    lists[static_cast<size_t>(i % kCategoryCount)].push_back(name);
  }
  Classify(lists);
  ::setenv("SOURCE_DATE_EPOCH", "1700000001", 1);
  PackJob job = PackJobFor(project);
  ::unsetenv("SOURCE_DATE_EPOCH");
  job.piece_size = 64 << 10;
  const char* const old_tz = std::getenv("TZ");
  // Copied, since a later setenv may invalidate the pointer that getenv returned.
  const std::string saved_tz = old_tz ? old_tz : "";
  std::array<std::string, kCategoryCount> first;
  struct Run {
    int threads;
    const char* tz;
  };
  // A DOS time is a local time without its zone, so a packer that used the local zone would write
  // different bytes in each run. The thread counts change along with it to vary the order in which
  // tasks finish.
  for (const Run& run : {Run{1, "UTC"}, Run{3, "Asia/Tokyo"}, Run{8, "America/St_Johns"}}) {
    SCOPED_TRACE(run.tz);
    ::setenv("TZ", run.tz, 1);
    ::tzset();
    job.threads = run.threads;
    ASSERT_EQ(PackErrors(PackArchives(job)), "");
    for (size_t c = 0; c < kCategoryCount; ++c) {
      const std::string bytes = ReadFile(Archive("phds"[c]));
      // The first run supplies the bytes that the later runs are compared with.
      if (first[c].empty()) first[c] = bytes;
      EXPECT_TRUE(bytes == first[c]) << "phds"[c];
    }
  }
  // An unset TZ and an empty one mean different things, so the variable is removed again if it was
  // not there before.
  if (old_tz) ::setenv("TZ", saved_tz.c_str(), 1); else ::unsetenv("TZ");
  ::tzset();
  // libzip reads the DOS time, which keeps even seconds.
  for (const Stored& s : ReadArchive(Archive('s'))) EXPECT_EQ(s.mtime, 1700000000) << s.name;
}

TEST_F(PackerTest, UnzipRestoresTheExactTimeInAnotherTimeZone) {
  dir.Write("src/odd", "odd second");
  // An odd second cannot be held in a DOS time, so it can come back only from a finer time stored
  // with the entry.
  struct utimbuf odd{1000000001, 1000000001};
  ::utime((src + "/odd").c_str(), &odd);
  Classify({{{"odd"}, {}, {}, {}}});
  ASSERT_EQ(PackErrors(PackArchives(PackJobFor(project))), "");
  const std::string there = dir.Mkdir("unpacked");
  // The zone is set for unzip alone. A time stored as local time would come out shifted by the
  // difference between the two zones.
  ASSERT_EQ(std::system(("TZ=Asia/Tokyo unzip -q " + ShellQuote(Archive('p')) + " -d " + ShellQuote(there)).c_str()), 0);
  struct stat st;
  ASSERT_EQ(::stat((there + "/odd").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, 1000000001);
}

// A name that is strict UTF-8 with something beyond ASCII gets the flag, unless it holds a control
// byte. The bytes of the name are stored unchanged either way.
TEST_F(PackerTest, NamesAreStoredAsTheirBytesWithTheUtf8FlagOnlyOnStrictUtf8) {
  struct Name {
    std::string name;
    bool utf8;
  };
  const std::vector<Name> names = {
      {"caf\xc3\xa9", true},             // café
      {"caf\x82", false},                // a byte string that a guess could take for the same name
      {"plain", false},                  // ASCII needs no flag
      {"over\xc0\xaflong", false},       // "/" in an overlong form
      {"sur\xed\xa0\x80gate", false},    // a surrogate
      {"big\xf4\x90\x80\x80", false},    // above U+10FFFF
      {"max\xf4\x8f\xbf\xbf", true},     // U+10FFFF itself
      {"cut\xe2\x82", false},            // a sequence cut short
      {"line\nbreak \"q\" $x `id`", false},
  };
  // Valid UTF-8 with a control byte: libzip refuses a whole archive where
  // such a name has the flag.
  const std::vector<std::string> with_control = {"tab\tcaf\xc3\xa9", "ctl\x01\xc3\xa9", "line\ncaf\xc3\xa9"};
  std::vector<std::string> list;
  for (const Name& n : names) {
    dir.Write("src/" + n.name, "bytes of " + n.name);
    list.push_back(n.name);
  }
  for (const std::string& name : with_control) dir.Write("src/" + name, "bytes of " + name);
  Classify({{list, with_control, {}, {}}});
  ASSERT_EQ(PackErrors(PackArchives(PackJobFor(project))), "");
  const std::vector<Stored> controlled = ReadArchive(Archive('h'));  // with libzip's consistency check
  EXPECT_EQ(Names(controlled), project.Categories[1].Items());
  // The whole flag word has to be 0, not just the UTF-8 bit.
  EXPECT_EQ(EntryFlags(Archive('h')), std::vector<unsigned>(with_control.size(), 0));
  EXPECT_EQ(PythonReadsBack(Archive('h'), src), "");
  // libzip decodes "caf\x82" from CP437 to the name of the UTF-8 entry: it
  // only opens the archive without its consistency check.
  const std::vector<Stored> stored = ReadArchive(Archive('p'), 0);
  ASSERT_EQ(stored.size(), names.size());
  // From here on the list is in archive order, so that it can share an index with the entries and
  // their flags.
  list = project.Categories[0].Items();
  const std::vector<unsigned> flags = EntryFlags(Archive('p'));
  ASSERT_EQ(flags.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(stored[i].name, list[i]);
    EXPECT_EQ(stored[i].bytes, "bytes of " + list[i]);
    // The table is in its own order, so the expected flag is looked up by name.
    const bool utf8 = std::find_if(names.begin(), names.end(), [&](const Name& n) { return n.name == list[i]; })->utf8;
    EXPECT_EQ((flags[i] & 0x800) != 0, utf8) << list[i];
  }
  EXPECT_TRUE(UnzipTests(Archive('p')));
  EXPECT_EQ(PythonReadsBack(Archive('p'), src), "");
}

TEST_F(PackerTest, ANameTwiceFailsItsArchiveByName) {
  for (const char* name : {"a", "b", "caf\x82"}) dir.Write(std::string("src/") + name, name);
  dir.Write("src/out/demop.zip", "old");
  PackJob job = PackJobFor(project);
  // Set in the job directly, without going through the project's lists. The two equal names are
  // not neighbours, so comparing each name with the next one as listed would not find them.
  job.names[0] = {"caf\x82", "a", "b", "caf\x82"};
  job.names[1] = {"a"};
  const PackResult result = PackArchives(job);
  EXPECT_EQ(PackErrors(result), "Cannot make " + Archive('p') + ": caf\x82 is listed twice");
  EXPECT_EQ(ReadFile(Archive('p')), "old");
  // The fault stays with its own archive; "a" in the other list is no duplicate, since each list
  // is checked for itself.
  EXPECT_TRUE(result.archives[1].made);
}

TEST_F(PackerTest, AFileThatChangesSizeFailsItsArchiveAndReplacesNothing) {
  // Looked at first, changed while the 40 MiB before it are packed.
  struct Case {
    const char* name;
    size_t size;
    off_t becomes;
  };
  // One file grows from 1000 to 5000 bytes, the other shrinks from 3 MiB to 1 MiB, so both
  // directions and both ways of reading a file are covered.
  const Case cases[] = {
      {"zz_grows", 1000, 5000},          // a whole file of a run
      {"zz_shrinks", 3 << 20, 1 << 20},  // a file in pieces
  };
  const std::string many(1 << 20, 'x');
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) {
    names.push_back("f" + std::to_string(100 + i));
    dir.Write("src/" + names.back(), many + std::to_string(i));
  }
  dir.Write("src/fine", "fine");
  int outran = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const std::string path = dir.Write(std::string("src/") + k.name, Mixed(k.size, 1));
    dir.Write("src/out/demop.zip", "old");
    std::vector<std::string> list = names;
    list.push_back(k.name);
    Classify({{list, {"fine"}, {}, {}}});
    // New in each round. One already used would show a total above zero at once, and the file
    // would change before it had been looked at.
    PackProgress progress;
    std::atomic<bool> packed{false};
    std::thread changer([&] {
      EXPECT_TRUE(WaitUntil([&] { return packed || progress.Now().files_total > 0; }));
      // truncate works both ways: it cuts a file off or extends it with zero bytes.
      EXPECT_EQ(::truncate(path.c_str(), k.becomes), 0);
    });
    const PackResult result = PackArchives(PackJobFor(project), &progress);
    packed = true;
    changer.join();
    // The change came too late in this round. The thread has been joined by now, so going on to
    // the next case is possible.
    if (result.archives[0].made) {
      ++outran;
      continue;
    }
    EXPECT_EQ(PackErrors(result), path + " changed while it was packed");
    EXPECT_EQ(ReadFile(Archive('p')), "old");
    EXPECT_TRUE(result.archives[1].made);
    EXPECT_EQ(DirectoryEntries(src + "/out"), (std::vector<std::string>{"demoh.zip", "demop.zip"}));
  }
  // One round in which the change came in time is enough for the test to count.
  if (outran == 2) GTEST_SKIP() << "packing outran both changes";
}

TEST_F(PackerTest, AMissingDestinationIsMadeWithItsParentsBeforeTheFirstArchive) {
  dir.Write("src/a", "a");
  Classify({{{"a"}, {"a"}, {}, {}}});
  project.DestPath = "new/deeper/";
  // New directories get 0777 without the bits of this mask, which is 0750. The mask belongs to the
  // whole process, so it is put back right after packing.
  const unsigned old_mask = ::umask(027);
  const PackResult result = PackArchives(PackJobFor(project));
  ::umask(old_mask);
  ASSERT_EQ(PackErrors(result), "");
  EXPECT_EQ(Names(ReadArchive(src + "/new/deeper/demoh.zip")), std::vector<std::string>{"a"});
  struct stat st;
  ASSERT_EQ(::stat((src + "/new").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0750u);

  // A file where a directory should be: one message, naming the directory.
  dir.Write("src/plain", "a file");
  project.DestPath = "plain/sub/";
  EXPECT_EQ(PackErrors(PackArchives(PackJobFor(project))),
            "Cannot create directory " + src + "/plain/sub: Not a directory");
}

TEST_F(PackerTest, ALinkIsPackedWhereItLeadsInsideTheTreeAndRefusedWhereItLeadsOut) {
  dir.Write("src/real.txt", "real bytes");
  dir.Write("src/sub/deeper.txt", "deeper bytes");
  const std::string secret = dir.Write("elsewhere/secret", "OUTSIDE");
  ASSERT_EQ(::symlink("real.txt", (src + "/inside").c_str()), 0);
  // The path has ".." in it but stays inside the tree, so it has to be accepted: where the link
  // ends counts, not how it is spelled.
  ASSERT_EQ(::symlink("sub/../sub/deeper.txt", (src + "/round-about").c_str()), 0);
  ASSERT_EQ(::symlink(secret.c_str(), (src + "/away").c_str()), 0);
  ASSERT_EQ(::symlink("/proc/self/status", (src + "/proc").c_str()), 0);
  ASSERT_EQ(::symlink("../elsewhere/secret", (src + "/climbs").c_str()), 0);
  // Each link that leads out has an archive to itself, so that one refusal cannot hide another.
  Classify({{{"inside", "real.txt", "round-about"}, {"away"}, {"proc"}, {"climbs"}}});
  const PackResult result = PackArchives(PackJobFor(project));
  ASSERT_TRUE(result.archives[0].made);
  const std::vector<Stored> stored = ReadArchive(Archive('p'));
  ASSERT_EQ(stored.size(), 3u);
  // The entry keeps the name of the link and holds the bytes of the file it leads to.
  EXPECT_EQ(stored[0].bytes, "real bytes");
  EXPECT_EQ(stored[2].bytes, "deeper bytes");
  for (int c = 1; c < kCategoryCount; ++c) {
    const std::string name = project.Categories[static_cast<size_t>(c)].Items()[0];
    EXPECT_EQ(result.archives[static_cast<size_t>(c)].error.English(),
              "Cannot read file " + src + "/" + name + ": the link \"" + name + "\" leads out of the source directory");
  }
}

TEST_F(PackerTest, AListedFileTurnedIntoALinkToAnOutsideFileNeverGetsItsBytesIn) {
  // Found as a file when the names are looked at or read, a link to a file
  // outside a moment later, and back, round after round.
  // As long as the file, so that no size tells them apart.
  const std::string outside = dir.Write("elsewhere/secret", "OUTSIDE BYTE");
  dir.Write("src/a", "a");
  dir.Write("src/victim", "inside bytes");
  dir.Write("src/z", "z");
  Classify({{{"a", "victim", "z"}, {"victim"}, {}, {}}});
  const PackJob job = PackJobFor(project);
  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!stop && std::chrono::steady_clock::now() < deadline) {
      ::unlink((src + "/.link").c_str());
      // The link is made under another name and renamed over the file. Renaming replaces in one
      // step, so "victim" exists at every moment, as a file or as a link, and "No such file" is
      // not among the errors accepted below.
      if (::symlink(outside.c_str(), (src + "/.link").c_str()) == 0) ::rename((src + "/.link").c_str(), (src + "/victim").c_str());
      dir.Write("src/.file", "inside bytes");
      ::rename((src + "/.file").c_str(), (src + "/victim").c_str());
    }
  });
  int made = 0, refused = 0;
  for (int round = 0; round < 150; ++round) {
    const PackResult result = PackArchives(job);
    for (int c = 0; c < 2; ++c) {
      const PackOutcome& outcome = result.archives[static_cast<size_t>(c)];
      if (!outcome.made) {
        ++refused;
        // A refusal is a good outcome too, as long as it gives one of these two reasons.
        EXPECT_THAT(outcome.error.English(),
                    ::testing::AnyOf(::testing::HasSubstr("leads out of the source directory"),
                                     ::testing::HasSubstr("changed while it was packed")));
        continue;
      }
      ++made;
      for (const Stored& entry : ReadArchive(outcome.archive))
        ASSERT_EQ(entry.bytes.find("OUTSIDE"), std::string::npos) << "round " << round << ": " << entry.name;
    }
  }
  stop = true;
  swapper.join();
  // How many were made and how many refused depends on chance, so the counts are printed and not
  // checked.
  std::printf("%d archives made, %d refused\n", made, refused);
}

TEST_F(PackerTest, AFolderMountedInsideTheSourceDirectoryIsNotPacked) {
  dir.Mkdir("src/mnt");
  // Mounting usually needs root rights, so without them the test is skipped.
  if (::mount("tmpfs", (src + "/mnt").c_str(), "tmpfs", 0, "size=1m") != 0) GTEST_SKIP() << "no mount possible here";
  dir.Write("src/mnt/secret.txt", "on another file system");
  dir.Write("src/sub/fine.txt", "fine");
  PackJob job = PackJobFor(project);
  job.subdirectories = true;
  job.names[0] = {"mnt/secret.txt"};
  job.names[1] = {"sub/fine.txt"};
  // The folder is unmounted right after packing, before any expectation, so a failing one does not
  // leave the mount behind.
  const PackResult result = PackArchives(job);
  ::umount2((src + "/mnt").c_str(), MNT_DETACH);
  EXPECT_EQ(PackErrors(result), "Cannot read file " + src + "/mnt/secret.txt: the folder \"mnt\" is a mount point");
  // An ordinary folder inside the source directory is packed, so it is the mount that gets the
  // other file refused and not the folder in its name.
  EXPECT_TRUE(result.archives[1].made);
}

TEST_F(PackerTest, APathWhoseFoldersPass4095BytesIsPacked) {
  // Made folder by folder: no single call takes a path this long.
  int fd = ::open(src.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  std::string deep;
  for (int i = 0; i < 22; ++i) {
    // 22 folders of 220 bytes and a slash each make 4862 bytes, well past the 4095 that a single
    // path may have.
    const std::string name = std::string(220, static_cast<char>('a' + i)) ;
    ASSERT_EQ(::mkdirat(fd, name.c_str(), 0755), 0);
    // Each folder is opened relative to the one above it, and the upper one is closed at once, so
    // the path given to a call stays at 220 bytes.
    const int next = ::openat(fd, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ::close(fd);
    fd = next;
    deep += name + "/";
  }
  ASSERT_GT(deep.size(), 4095u);
  const int file = ::openat(fd, "deep.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  const std::string bytes = Mixed(3 << 20, 5);  // in pieces too
  ASSERT_EQ(::write(file, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ::close(file);
  ::close(fd);
  dir.Write("src/top.txt", "top");
  PackJob job = PackJobFor(project);
  job.subdirectories = true;
  job.names[0] = {deep + "deep.txt", "top.txt"};
  const PackResult result = PackArchives(job);
  EXPECT_EQ(PackErrors(result), "");
  const std::vector<Stored> stored = ReadArchive(Archive('p'));
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].name, deep + "deep.txt");
  EXPECT_TRUE(stored[0].bytes == bytes);
  // The first 220 bytes are the name of the top folder. rm goes down folder by folder, so it can
  // delete a tree whose full path no single call would take.
  EXPECT_EQ(std::system(("rm -rf " + ShellQuote(src + "/" + deep.substr(0, 220))).c_str()), 0);
}

TEST_F(PackerTest, TheProgressKnowsItsTotalsBeforeItCountsAByte) {
  // Many small files to look at in one archive, while the others could
  // start at once: the totals must not grow once bytes are counted.
  std::vector<std::string> many;
  for (int i = 0; i < 20000; ++i) {
    many.push_back("m" + std::to_string(i));
    std::FILE* f = std::fopen((src + "/" + many.back()).c_str(), "w");
    std::fputs("tiny", f);
    std::fclose(f);
  }
  std::array<std::vector<std::string>, kCategoryCount> lists = {{many, {}, {}, {}}};
  for (int c = 1; c < kCategoryCount; ++c)
    for (int i = 0; i < 4; ++i) {
      const std::string name = std::string(1, "phds"[c]) + std::to_string(i);
      // The seeds run from 10 to 33 without a repeat, so the twelve larger files differ from each
      // other.
      dir.Write("src/" + name, Mixed(1 << 20, static_cast<uint32_t>(c * 10 + i)));
      lists[static_cast<size_t>(c)].push_back(name);
    }
  Classify(lists);
  PackProgress progress;
  std::atomic<bool> packed{false};
  std::vector<PackProgress::Snapshot> seen;
  std::thread watcher([&] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!packed && std::chrono::steady_clock::now() < deadline) seen.push_back(progress.Now());
  });
  const PackResult result = PackArchives(PackJobFor(project), &progress);
  packed = true;
  watcher.join();
  ASSERT_EQ(PackErrors(result), "");
  const PackProgress::Snapshot end = progress.Now();
  EXPECT_EQ(end.bytes_done, end.bytes_total);
  // The 20000 small files and four larger ones in each of the other three lists.
  EXPECT_EQ(end.files_total, 20000u + 12u);
  uint64_t bytes = 0, files = 0;
  for (const PackProgress::Snapshot& s : seen) {
    // Before anything is counted the totals may still be growing, so these snapshots are passed
    // over.
    if (s.bytes_done == 0 && s.files_done == 0) continue;
    ASSERT_EQ(s.bytes_total, end.bytes_total);
    ASSERT_EQ(s.files_total, end.files_total);
    // From one snapshot to the next the counts may stand still but must not go back.
    ASSERT_GE(s.bytes_done, bytes);
    ASSERT_GE(s.files_done, files);
    bytes = s.bytes_done;
    files = s.files_done;
  }
}

// Fails every allocation, as when memory has run out.
void* NoMemory(size_t) { return nullptr; }

TEST_F(PackerTest, ACompressorThatCannotBeMadeFailsEveryArchiveClearly) {
  dir.Write("src/a", "a");
  dir.Write("src/out/demop.zip", "old");
  Classify({{{"a"}, {"a"}, {}, {}}});
  // The allocator is set for the whole process, so the normal one has to be back before any later
  // test compresses something.
  libdeflate_set_memory_allocator(NoMemory, std::free);
  const PackResult result = PackArchives(PackJobFor(project));
  libdeflate_set_memory_allocator(std::malloc, std::free);
  // Each archive reports the failure for itself, in the order of the lists.
  EXPECT_EQ(PackErrors(result), "Cannot make " + Archive('p') + ": Cannot allocate memory\nCannot make " +
                                    Archive('h') + ": Cannot allocate memory");
  EXPECT_EQ(ReadFile(Archive('p')), "old");
  // The help archive did not exist before and must not have been started, and no temporary file
  // may be left.
  EXPECT_EQ(DirectoryEntries(src + "/out"), std::vector<std::string>{"demop.zip"});
}

}  // namespace
}  // namespace zq
