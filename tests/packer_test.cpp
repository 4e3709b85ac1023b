#include "output/packer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "commands/pack_command.h"
#include "output/shell_script.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "platform/textfile.h"
#include "test_support.h"

namespace zq {
namespace {

using ::testing::ThrowsMessage;

using test::ReadFile;
using test::TempDir;

struct Stored {
  std::string name;
  std::string bytes;
  time_t mtime;
  unsigned mode;
  bool operator==(const Stored&) const = default;
};

// Every entry of an archive, read back with libzip, in archive order.
std::vector<Stored> ReadArchive(const std::string& path) {
  std::vector<Stored> out;
  int err = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
  if (!za) {
    ADD_FAILURE() << "cannot open " << path << " (" << err << ")";
    return out;
  }
  const zip_int64_t n = zip_get_num_entries(za, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    zip_stat_t st;
    zip_stat_index(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &st);
    EXPECT_EQ(st.comp_method, ZIP_CM_DEFLATE);
    Stored s{zip_get_name(za, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW), "", st.mtime, 0};
    zip_uint8_t os;
    zip_uint32_t attributes;
    zip_file_get_external_attributes(za, static_cast<zip_uint64_t>(i), 0, &os, &attributes);
    s.mode = attributes >> 16;
    zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
    char buf[65536];
    zip_int64_t got;
    while ((got = zip_fread(f, buf, sizeof buf)) > 0) s.bytes.append(buf, static_cast<size_t>(got));
    EXPECT_EQ(got, 0) << s.name;
    zip_fclose(f);
    out.push_back(std::move(s));
  }
  zip_close(za);
  return out;
}

std::vector<std::string> Names(const std::vector<Stored>& entries) {
  std::vector<std::string> names;
  for (const Stored& s : entries) names.push_back(s.name);
  return names;
}

// Files left beside the archives: temporary ones would show here.
using test::DirectoryEntries;

class PackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    project.SourcePath = src;
    project.Appname = "demo";
    project.DestPath = "out/";
    dir.Mkdir("src/out");
  }
  std::string Archive(char letter) const { return src + "/out/demo" + letter + ".zip"; }
  void Classify(const std::array<std::vector<std::string>, 4>& lists) {
    for (size_t c = 0; c < 4; ++c) project.Categories[c].Assign(lists[c]);
  }

  TempDir dir;
  std::string src = dir / "src";
  Project project;
};

TEST_F(PackerTest, EveryNameAndItsBytesTimeAndModeInListOrder) {
  const std::array<std::vector<std::string>, 4> lists = {{
      {"tool", "Zeta.dll", "alpha.so", "same"},
      {"it's \"odd\" $HOME `id` %P%", "line\nbreak", "bad\xff\xfe", "-rf"},
      {},
      {"same", "empty", "big.txt"},
  }};
  Classify(lists);
  std::string big;
  for (int i = 0; i < 20000; ++i) big += "line " + std::to_string(i * 7919 % 1000) + " of a compressible file\n";
  for (const auto& list : lists)
    for (const std::string& name : list) dir.Write("src/" + name, name == "big.txt" ? big : "bytes of " + name);
  dir.Write("src/empty", "");
  ::chmod((src + "/tool").c_str(), 0751);
  struct utimbuf old_time{1000000000, 1000000000};  // 2001-09-09, an even second
  ::utime((src + "/alpha.so").c_str(), &old_time);
  const std::string untouched = dir.Write("src/out/demod.zip", "the old data archive");

  ChangeDir("/");  // a relative destination starts at the source directory, not here
  PackProgress progress;
  const PackResult result = PackArchives(PackJobFor(project), &progress);

  EXPECT_EQ(result.Errors(), "");
  for (int c = 0; c < 4; ++c) {
    const auto& outcome = result.archives[c];
    SCOPED_TRACE(outcome.archive);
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
      EXPECT_EQ(s.mode, st.st_mode) << s.name;
      EXPECT_LE(std::abs(static_cast<long>(s.mtime - st.st_mtime)), 2) << s.name;  // DOS time: 2 s steps
    }
  }
  EXPECT_EQ(ReadArchive(Archive('p'))[0].mtime, 1000000000);
  EXPECT_EQ(ReadFile(untouched), "the old data archive");
  EXPECT_EQ(DirectoryEntries(src + "/out"), (std::vector<std::string>{"demod.zip", "demoh.zip", "demop.zip", "demos.zip"}));

  const PackProgress::Snapshot done = progress.Now();
  EXPECT_EQ(done.files_done, 11u);
  EXPECT_EQ(done.files_total, 11u);
  EXPECT_EQ(done.bytes_done, done.bytes_total);
  EXPECT_EQ(result.Summary(), "3 archives, 11 files, " + ByteSizeText(result.archives[0].size +
                                                                      result.archives[1].size +
                                                                      result.archives[3].size));
}

TEST_F(PackerTest, EachPackingReplacesTheArchiveWholeWithTheListsAsTheyAreNow) {
  for (const char* name : {"a", "b", "c"}) dir.Write(std::string("src/") + name, name);
  Classify({{{"a", "b", "c"}, {}, {}, {}}});
  ASSERT_EQ(PackArchives(PackJobFor(project)).Errors(), "");
  ::chmod(Archive('p').c_str(), 0640);

  // "b" moves to the help list, "c" to the trash.
  Classify({{{"a"}, {"b"}, {}, {}}});
  const PackResult again = PackArchives(PackJobFor(project));
  ASSERT_EQ(again.Errors(), "");
  EXPECT_EQ(Names(ReadArchive(Archive('p'))), std::vector<std::string>{"a"});
  EXPECT_EQ(Names(ReadArchive(Archive('h'))), std::vector<std::string>{"b"});
  struct stat st;
  ::stat(Archive('p').c_str(), &st);
  EXPECT_EQ(st.st_mode & 07777, 0640u) << "the old archive's permission bits are kept";
  EXPECT_EQ(again.Summary(), "2 archives, 2 files, " + ByteSizeText(again.archives[0].size + again.archives[1].size));
}

TEST_F(PackerTest, FileThatCannotBeReadStopsOnlyItsOwnArchive) {
  struct Case {
    const char* name;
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
    EXPECT_EQ(result.Errors(), "Cannot read file " + src + "/" + k.name + ": " + k.reason);
    EXPECT_FALSE(result.archives[3].made);
    EXPECT_TRUE(result.archives[0].made);
    EXPECT_EQ(ReadFile(Archive('s')), "old source archive");
    EXPECT_EQ(DirectoryEntries(src + "/out"), (std::vector<std::string>{"demop.zip", "demos.zip"}));
  }
}

TEST_F(PackerTest, FileThatVanishesWhilePackingLeavesNoTemporaryFile) {
  // Found when the names are looked at, gone when its turn comes.
  std::string many(1 << 20, 'x');
  for (int i = 0; i < 40; ++i) dir.Write("src/f" + std::to_string(100 + i), many + std::to_string(i));
  dir.Write("src/zz_last", "last");
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) names.push_back("f" + std::to_string(100 + i));
  names.push_back("zz_last");
  Classify({{names, {}, {}, {}}});
  PackProgress progress;
  std::atomic<bool> stop{false};
  std::thread remover([&] {
    while (!stop && progress.Now().files_total == 0) std::this_thread::yield();
    std::filesystem::remove(src + "/zz_last");
  });
  const PackResult result = PackArchives(PackJobFor(project), &progress);
  stop = true;
  remover.join();
  if (result.archives[0].made) GTEST_SKIP() << "packing outran the removal";
  EXPECT_EQ(result.Errors(), "Cannot read file " + src + "/zz_last: No such file or directory");
  EXPECT_TRUE(DirectoryEntries(src + "/out").empty());
}

TEST_F(PackerTest, CancelMidwayLeavesEveryOldArchiveAndNoTemporaryFile) {
  // Incompressible data, so that packing takes long enough to be caught midway.
  std::string noise(4 << 20, '\0');
  uint32_t x = 12345;
  for (char& ch : noise) {
    x = x * 1664525u + 1013904223u;
    ch = static_cast<char>(x >> 24);
  }
  std::array<std::vector<std::string>, 4> lists;
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i < 6; ++i) {
      const std::string name = std::string(1, "phds"[c]) + std::to_string(i);
      dir.Write("src/" + name, noise + name);
      lists[c].push_back(name);
    }
  Classify(lists);
  for (char letter : std::string("phds")) dir.Write(std::string("src/out/demo") + letter + ".zip", "old");

  PackProgress progress;
  std::atomic<bool> cancel{false};
  std::thread watcher([&] {
    while (progress.Now().bytes_done < (6u << 20)) std::this_thread::yield();
    cancel = true;
  });
  const PackResult result = PackArchives(PackJobFor(project), &progress, &cancel);
  watcher.join();

  EXPECT_TRUE(result.cancelled);
  EXPECT_LT(progress.Now().bytes_done, progress.Now().bytes_total) << "stopped at once, not at the end";
  for (char letter : std::string("phds")) EXPECT_EQ(ReadFile(Archive(letter)), "old") << letter;
  EXPECT_EQ(DirectoryEntries(src + "/out").size(), 4u);
  EXPECT_EQ(result.Summary(), "0 archives, 0 files, 0 bytes");
}

TEST_F(PackerTest, SourceDateEpochGivesTheSameBytesAfterTheFilesWereTouched) {
  for (const char* name : {"b", "a", "C"}) dir.Write(std::string("src/") + name, std::string(5000, *name));
  Classify({{{"b", "a", "C"}, {}, {}, {"a"}}});
  ::setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
  PackJob job = PackJobFor(project);
  ::unsetenv("SOURCE_DATE_EPOCH");
  ASSERT_EQ(job.fixed_time, 1700000000);
  ASSERT_EQ(PackArchives(job).Errors(), "");
  const std::string first = ReadFile(Archive('p'));

  struct utimbuf later{1800000000, 1800000000};
  for (const char* name : {"a", "b", "C"}) ::utime((src + "/" + name).c_str(), &later);
  job.archives[0] = "out/second.zip";
  ASSERT_EQ(PackArchives(job).Errors(), "");
  EXPECT_EQ(ReadFile(src + "/out/second.zip"), first);
  const std::vector<Stored> stored = ReadArchive(Archive('p'));
  EXPECT_EQ(Names(stored), (std::vector<std::string>{"a", "b", "C"}));
  for (const Stored& s : stored) EXPECT_EQ(s.mtime, 1700000000) << s.name;
}

TEST_F(PackerTest, UnzipTestsTheArchiveAndListsTheSameNamesAsTheShellScriptMakes) {
  const std::array<std::vector<std::string>, 4> lists = {{{"run", "lib.so"}, {"guide.txt"}, {"-data"}, {"x y.c"}}};
  for (const auto& list : lists)
    for (const std::string& name : list) dir.Write("src/" + name, std::string(3000, 'q') + name);
  Classify(lists);
  project.ZIPPath = "";
  ASSERT_EQ(PackArchives(PackJobFor(project)).Errors(), "");

  const std::string quoted = ShellQuote(Archive('p'));
  EXPECT_EQ(std::system(("unzip -tq " + quoted + " >/dev/null").c_str()), 0);

  // The same classification through the shell script and Debian's zip.
  project.DestPath = "sh/";
  dir.Mkdir("src/sh");
  ChangeDir(src);
  MakeShellScript(project);
  ASSERT_EQ(std::system(("sh " + ShellQuote(src + "/demoZIP.sh") + " >/dev/null").c_str()), 0);
  for (char letter : std::string("phds")) {
    const std::string ours = src + "/out/demo" + letter + ".zip";
    const std::string theirs = src + "/sh/demo" + letter + ".zip";
    std::vector<std::string> a = Names(ReadArchive(ours)), b = Names(ReadArchive(theirs));
    EXPECT_EQ(a, b) << letter;
  }
}

TEST_F(PackerTest, MoreEntriesThanTheClassicFormatHolds) {
  std::vector<std::string> names;
  for (int i = 0; i < 66000; ++i) {
    names.push_back("n" + std::to_string(i));
    std::FILE* f = std::fopen((src + "/" + names.back()).c_str(), "w");
    std::fclose(f);
  }
  Classify({{{}, {}, names, {}}});
  const PackResult result = PackArchives(PackJobFor(project));
  ASSERT_EQ(result.Errors(), "");
  int err = 0;
  zip_t* za = zip_open(Archive('d').c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
  ASSERT_NE(za, nullptr) << err;
  EXPECT_EQ(zip_get_num_entries(za, 0), 66000);
  zip_close(za);
}

TEST(PackJobFor, ArchivesNamedLikeTheBatchFilesAndAppnameRule) {
  Project project;
  project.SourcePath = "/src";
  project.Appname = "demo";
  project.DestPath = "/dist/";
  project.Categories[1].Assign({"x"});
  const PackJob job = PackJobFor(project);
  EXPECT_EQ(job.archives, (std::array<std::string, 4>{"/dist/demop.zip", "/dist/demoh.zip", "/dist/demod.zip",
                                                       "/dist/demos.zip"}));
  EXPECT_EQ(job.source_dir, "/src");
  // A relative source directory is the project file's, wherever the program stands.
  project.SourcePath = "src";
  project.ProjectFile = "/home/u/proj/demo.qln";
  EXPECT_EQ(PackJobFor(project).source_dir, "/home/u/proj/src");
  project.Appname = "a/b";
  EXPECT_THAT([&] { PackJobFor(project); }, ThrowsMessage<Error>("Cannot create file /dist/a/bh.zip"));
}

// Answers with a fixed result and remembers the job it was given.
struct FixedRunner : PackRunner {
  PackResult answer;
  std::optional<PackJob> job;
  PackResult Run(const PackJob& j) override {
    job = j;
    return answer;
  }
};

TEST(PackArchivesCommand, StatusBarSaysWhatWasMadeAndFailuresAreThrownAfter) {
  PackOutcome made{true, "/d/p.zip", 2, 1000, ""};
  PackOutcome failed{false, "/d/s.zip", 0, 0, "Cannot read file /s/x: No such file or directory"};
  PackOutcome full{false, "/d/h.zip", 0, 0, "Cannot write file /d/h.zip: No space left on device"};
  struct Case {
    PackResult result;
    std::string status;
    std::string thrown;
  };
  const Case cases[] = {
      {{{made, made, {}, {}}, false}, "Packed 2 archives, 4 files, 2.0 KB", ""},
      {{{made, full, {}, failed}, false}, "Packed 1 archive, 2 files, 1.0 KB", full.error + "\n" + failed.error},
      {{{}, true}, "Packing cancelled: no archive was replaced", ""},
  };
  for (const Case& k : cases) {
    Project project;
    project.Appname = "demo";
    project.Categories[0].Assign({"x"});
    FixedRunner runner;
    runner.answer = k.result;
    std::string thrown;
    try {
      PackArchivesCommand(project, runner);
    } catch (const Error& e) {
      thrown = e.what();
    }
    EXPECT_EQ(project.StatusText(), k.status);
    EXPECT_EQ(thrown, k.thrown);
    ASSERT_TRUE(runner.job.has_value());
    EXPECT_EQ(runner.job->names[0], std::vector<std::string>{"x"});
  }

  // An application name that names no file stops before anything is packed.
  Project project;
  project.Appname = "a/b";
  project.Categories[0].Assign({"x"});
  FixedRunner runner;
  EXPECT_THROW(PackArchivesCommand(project, runner), FileWriteError);
  EXPECT_FALSE(runner.job.has_value());
}

TEST(PackSummary, NumbersAndSizes) {
  const std::pair<uint64_t, const char*> sizes[] = {
      {0, "0 bytes"}, {1, "1 byte"}, {999, "999 bytes"}, {1000, "1.0 KB"}, {56'700'000, "56.7 MB"},
      {999'960, "1.0 MB"}, {4'300'000'000, "4.3 GB"},
  };
  for (const auto& [bytes, text] : sizes) EXPECT_EQ(ByteSizeText(bytes), text) << bytes;
  EXPECT_EQ(GroupedNumber(1234), "1,234");
  EXPECT_EQ(GroupedNumber(100), "100");
  EXPECT_EQ(GroupedNumber(1234567), "1,234,567");
}

}  // namespace
}  // namespace zq
