// Tarballs beside the ZIP archives, through the project's Formats setting,
// the packer and the reading back: each format as GNU tar, bsdtar and
// python's tarfile read it, the same bytes on one thread and on every core,
// a cancel that leaves the old archives, the setting's refusals and names,
// the up-to-date skip and --verify for every format.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "core/sections.h"
#include "output/checksums.h"
#include "output/own_outputs.h"
#include "output/packer.h"
#include "output/shell_script.h"
#include "output/verify.h"
#include "test_support.h"

namespace zq {
namespace {

// Runs while the program's statics are set up, before the first test, so a value inherited from
// the shell cannot clamp the times below: 1700000000 would otherwise come out of the archives as
// the outside epoch. The comma operator only turns the call into an initializer.
const bool kEpochFromOutsideDropped = (::unsetenv("SOURCE_DATE_EPOCH"), true);

namespace fs = std::filesystem;
using test::PackErrors;
using test::ReadFile;
using test::TempDir;
using F = ArchiveFormat;

// Standard error joins the output, so a comparison with "" also fails on a mere warning. The
// redirection is appended to the text and so binds to the last command of a pipeline or an && list
// alone.
std::string Sh(const std::string& command, int* status = nullptr) {
  return test::ShellOutput(command + " 2>&1", status);
}

const F kTarFormats[] = {F::kTarGz, F::kTarXz, F::kTarZst};

// Builds a source tree whose names, links, modes and times are each hard for some tar reader, and
// a project that packs two categories of it in four formats. Tests change the tree with Write, the
// lists with Classify and the settings with Set, then call Pack and look at single results through
// Of and at files through Archive.
class TarballsTest : public ::testing::Test {
 public:
  void SetUp() override {
    project.SourcePath = src;
    project.Appname = "app";
    project.DestPath = dir / "dist/";
    project.SetSubdirectories(true);
    Write("bin/app", "#!/bin/sh\necho app\n", 0755, 1700000000);
    // 3 << 20 is 3145728 bytes, the size python reports further down. Noise hardly compresses, so
    // the packed stream stays about as long as the file.
    Write("lib/libfoo.so.1", test::Noise(3 << 20, 7), 0644, 1700000001);  // several gzip pieces
    // The mode 0600 and a time before the clamp of 1650000000 make this entry differ from its
    // neighbours in both.
    Write(kLong, "deep", 0600, 1600000000);
    // The bytes ff fe are valid in a Linux file name but not in UTF-8, and a time of 1 second lies
    // far below what a ZIP's DOS date can hold.
    Write("doc/raw\xff\xfe.txt", "raw name", 0644, 1);
    Write("doc/caf\xc3\xa9.txt", "utf-8 name", 0644, 1700000002);
    fs::create_symlink("libfoo.so.1", src + "/lib/libfoo.so");
    // The link gets a time of its own, one that no other file has. Without AT_SYMLINK_NOFOLLOW the
    // call would change libfoo.so.1 instead, and the link would keep the time of this run.
    const struct timespec link_time[2] = {{1700000003, 0}, {1700000003, 0}};
    ::utimensat(AT_FDCWD, (src + "/lib/libfoo.so").c_str(), link_time, AT_SYMLINK_NOFOLLOW);
    // The position is the category: program, help, data, source. The last two stay empty and get
    // no archive, so one pack makes two archives per format.
    Classify({{{"bin/app", "lib/libfoo.so", "lib/libfoo.so.1"}, {"doc/raw\xff\xfe.txt", "doc/caf\xc3\xa9.txt", kLong}, {}, {}}});
    settings.version = "1.4.2";
    settings.archive_name = "{app}-{version}-{category}.zip";
    settings.root_folder = "{app}-{version}";
    settings.keep_links = true;
    // The order here is also the order in which the checksums file lists the archives.
    settings.formats = {F::kZip, F::kTarGz, F::kTarXz, F::kTarZst};
    project.SetArchives(settings);
  }
  // The time is set last because writing the bytes moves it to now. The chmod makes the mode exact
  // whatever the umask, and the same call on an existing file replaces its bytes, mode and time.
  void Write(const std::string& name, const std::string& bytes, unsigned mode, int64_t mtime) {
    dir.Write("src/" + name, bytes);
    ::chmod((src + "/" + name).c_str(), mode);
    struct utimbuf t{mtime, mtime};
    ::utime((src + "/" + name).c_str(), &t);
  }
  // Assigns to every category, so a test that wants to change one list must give the other three
  // again.
  void Classify(const std::array<std::vector<std::string>, kCategoryCount>& lists) {
    for (size_t c = 0; c < kCategoryCount; ++c) project.Categories[c].Assign(lists[c]);
  }
  // The fixture's `settings` and the project's are two copies, and Pack reads the project's. A
  // test that edits `settings` must pass it here before it has any effect.
  void Set(const ArchiveSettings& s) {
    settings = s;
    project.SetArchives(s);
  }
  // The job is built anew from the project at each call, so it sees the latest Set and Classify.
  // Zero threads stands for every core; without `force` an archive that is up to date is left as
  // it is.
  PackResult Pack(bool force = false, int threads = 0, const std::atomic<bool>* cancel = nullptr,
                  PackProgress* progress = nullptr) {
    PackJob job = PackJobFor(project);
    job.force = force;
    job.threads = threads;
    return PackArchives(job, progress, cancel);
  }
  // Spells out what the fixture's name pattern and version give, such as
  // dist/app-1.4.2-help.tar.xz. It does not read the settings, so it holds only while a test
  // leaves those two alone.
  std::string Archive(const char* category, F format) const {
    return dir / "dist/app-1.4.2-" + category + "." + FormatWord(format);
  }
  // The outcome of `category` in `format`.
  static const PackOutcome& Of(const PackResult& r, int category, F format) {
    // The reference points into `r`, so the result must be kept in a variable while it is used. A
    // missing outcome throws, which gtest reports as a failure of the test.
    for (const PackOutcome& o : r.archives)
      if (o.category == category && o.format == format) return o;
    throw std::logic_error("no such outcome");
  }

  // 70 + 1 + 80 + 1 + 90 is 242 bytes, 252 with "app-1.4.2/" before it. A plain ustar header
  // splits a name at a slash into at most 155 and 100 bytes; here the last slash leaves 161 bytes
  // in front, and the one before leaves 171 behind. The name therefore fits only by an extension
  // that all three readers must understand.
  static inline const std::string kLong = std::string(70, 'd') + "/" + std::string(80, 'e') + "/" + std::string(90, 'f');
  TempDir dir;
  std::string src = dir / "src";
  Project project;
  ArchiveSettings settings;
};

TEST(FormatsSetting, ReadWrittenAndRefusedByItsKey) {
  const struct {
    const char* value;
    // What the vector must hold afterwards. The refused values expect it empty even where a good
    // format came first, as in "zip,tar.bz2". The value " TAR.XZ , zip ,tar.xz" shows blanks
    // trimmed, case ignored and the repeat dropped, with the order of first mention kept.
    std::vector<F> formats;
    const char* problem;  // "" when read
  } cases[] = {
      {"", {}, ""},
      {"zip", {F::kZip}, ""},
      {"zip,tar.zst", {F::kZip, F::kTarZst}, ""},
      {" TAR.XZ , zip ,tar.xz", {F::kTarXz, F::kZip}, ""},
      {"tar.gz,tar.xz,tar.zst,zip", {F::kTarGz, F::kTarXz, F::kTarZst, F::kZip}, ""},
      {"zip,tar.bz2", {}, "Formats: \"tar.bz2\" is no archive format: the formats are zip, tar.gz, tar.xz and tar.zst"},
      {"zip,,tar.gz", {}, "Formats: \"\" is no archive format: the formats are zip, tar.gz, tar.xz and tar.zst"},
      {"tgz", {}, "Formats: \"tgz\" is no archive format: the formats are zip, tar.gz, tar.xz and tar.zst"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    std::vector<F> formats;
    Message problem;
    // An empty expected problem means the value must be accepted, so the return value and the
    // message are held to agree.
    EXPECT_EQ(ParseFormatsValue(c.value, formats, problem), *c.problem == '\0');
    EXPECT_EQ(problem.English(), c.problem);
    EXPECT_EQ(formats, c.formats);
  }
  // Writing keeps the order given and does not sort it: zstd stays before zip.
  EXPECT_EQ(FormatsValue({F::kTarZst, F::kZip}), "tar.zst,zip");
}

TEST(FormatsSetting, EachFormatsNameHasItsExtensionInPlaceOfZip) {
  ArchiveSettings s;
  // With neither a version nor a name pattern the name is the application's plus one letter for
  // the category: "app" and "p" give "appp".
  EXPECT_EQ(ArchiveFileName(s, "app", kProgram, F::kZip), "appp.zip");
  EXPECT_EQ(ArchiveFileName(s, "app", kHelp, F::kTarGz), "apph.tar.gz");
  EXPECT_EQ(ArchiveFileName(s, "app", kSource, F::kTarZst), "apps.tar.zst");
  s.version = "2";
  // The extension is recognised in capitals too, and the whole of ".ZIP" gives way to ".tar.xz".
  s.archive_name = "{app}-{version}-{category}.ZIP";
  EXPECT_EQ(ArchiveFileName(s, "app", kData, F::kTarXz), "app-2-data.tar.xz");
  s.archive_name = "{app}-{category}";  // no extension: it follows
  // A pattern without an extension is left bare for ZIP but not for a tarball, so the two formats
  // still get different names.
  EXPECT_EQ(ArchiveFileName(s, "app", kData, F::kZip), "app-data");
  EXPECT_EQ(ArchiveFileName(s, "app", kData, F::kTarGz), "app-data.tar.gz");
  // The checksums file may not be named as an archive of any format packed.
  s.archive_name.clear();
  // This is the data tarball's name, but a clash only once tar.xz is among the formats: the same
  // settings pass first and are refused after the next change.
  s.checksums = "appd.tar.xz";
  EXPECT_TRUE(ArchiveSettingsProblem(s, "app").empty());
  s.formats = {F::kZip, F::kTarXz};
  EXPECT_EQ(ArchiveSettingsProblem(s, "app").English(),
            "Checksums: \"appd.tar.xz\" is also the name of the archive of \"D\" Files");
}

// Each tarball unpacked by GNU tar and bsdtar is the tree the ZIP archive
// unpacks to, in its root folder, with its links, modes and times; python
// reads every entry's facts without a complaint, owner and group 0 unnamed.
TEST_F(TarballsTest, GnuTarBsdtarAndPythonReadEachFormatAsTheZipArchive) {
  ASSERT_EQ(PackErrors(Pack()), "");
  for (const char* category : {"program", "help"}) {
    // The names start with "./" so that cp --parents and find print them alike on both sides. The
    // glob ./dd* stays unquoted for the shell to expand to the folder of 70 d's; "doc" does not
    // match it.
    const std::string category_dirs = std::string(category) == "program" ? "./bin ./lib" : "./doc ./dd*";
    // What the ZIP archive holds, as copied from the source (unzip makes
    // another name of one that is no UTF-8).
    const std::string zip_dir = dir / (std::string("copy-") + category);
    fs::create_directories(zip_dir + "/app-1.4.2");
    // cp -a keeps links, modes and times, so this copy can stand for the unpacked ZIP in the
    // comparisons below.
    ASSERT_EQ(Sh("cd " + ShellQuote(src) + " && cp -a --parents " + category_dirs + " " + ShellQuote(zip_dir + "/app-1.4.2")), "");
    // Only the counts are compared, as the raw name may be listed differently. They agree when the
    // ZIP holds one entry for each file or link and none for folders: three in either category.
    ASSERT_EQ(Sh("bsdtar -tf " + ShellQuote(Archive(category, F::kZip)) + " | wc -l"),
              Sh("cd " + ShellQuote(zip_dir) + " && find . ! -type d | wc -l"));
    for (const F format : kTarFormats) {
      // Run as root, GNU tar would otherwise give the files to the owner named in the archive.
      for (const char* unpacker : {"tar --no-same-owner -xf", "bsdtar -xf"}) {
        SCOPED_TRACE(std::string(category) + " " + FormatWord(format) + " " + unpacker);
        const std::string into = dir / "out";
        // Emptied for each unpacker, or files left by the one before could hide an entry that this
        // one failed to write.
        fs::remove_all(into);
        fs::create_directory(into);
        EXPECT_EQ(Sh("cd " + ShellQuote(into) + " && " + unpacker + " " + ShellQuote(Archive(category, format))), "");
        // Links are compared by their targets, not followed. Otherwise a full copy of libfoo.so.1
        // in place of the link would pass.
        EXPECT_EQ(Sh("diff -r --no-dereference " + ShellQuote(zip_dir) + " " + ShellQuote(into)), "");
        // Modes and times as the source's, the link's own too.
        EXPECT_EQ(Sh("cd " + ShellQuote(into + "/app-1.4.2") + " && find . ! -type d -exec stat -c '%n %A %Y' {} + | sort"),
                  Sh("cd " + ShellQuote(src) + " && find " + category_dirs + " ! -type d -exec stat -c '%n %A %Y' {} + | sort"));
      }
    }
  }

  // os.fsencode turns the name back into its raw bytes, so ff fe prints as such, and check=True
  // makes a failure of zstd end the script with a traceback in the compared output.
  const std::string script =
      "import io, os, subprocess, sys, tarfile\n"
      "for path in sys.argv[1:]:\n"
      "  # this python's tarfile reads no zstd: the stream unpacked by zstd\n"
      "  z = path.endswith('.zst')\n"
      "  f = io.BytesIO(subprocess.run(['zstd', '-dc', path], capture_output=True, check=True).stdout) if z else None\n"
      "  with tarfile.open(path, fileobj=f) as t:\n"
      "    for m in t.getmembers():\n"
      "      n = os.fsencode(m.name)\n"
      "      print(repr(n), oct(m.mode), m.mtime, m.uid, m.gid, repr(m.uname), repr(m.gname), m.linkname, m.size)\n";
  for (const F format : kTarFormats) {
    SCOPED_TRACE(FormatWord(format));
    // With -W error a warning becomes an exception. Two blanks before a size mean an empty link
    // name; only the link has a target, and its size is 0. The help entries come out in name order
    // although SetUp listed them the other way round.
    EXPECT_EQ(Sh("python3 -W error -c " + ShellQuote(script) + " " + ShellQuote(Archive("program", format)) + " " +
                 ShellQuote(Archive("help", format))),
              "b'app-1.4.2/bin/app' 0o755 1700000000 0 0 '' ''  19\n"
              "b'app-1.4.2/lib/libfoo.so' 0o777 1700000003 0 0 '' '' libfoo.so.1 0\n"
              "b'app-1.4.2/lib/libfoo.so.1' 0o644 1700000001 0 0 '' ''  3145728\n"
              "b'app-1.4.2/" + kLong + "' 0o600 1600000000 0 0 '' ''  4\n"
              "b'app-1.4.2/doc/caf\\xc3\\xa9.txt' 0o644 1700000002 0 0 '' ''  10\n"
              "b'app-1.4.2/doc/raw\\xff\\xfe.txt' 0o644 1 0 0 '' ''  8\n");
  }
}

// The bytes of every format depend on nothing but what is packed: one
// thread or every core, and SOURCE_DATE_EPOCH clamps every later time.
TEST_F(TarballsTest, TheSameBytesOnOneThreadAndOnEveryCoreTimesClampedBySourceDateEpoch) {
  // One MiB that hardly compresses, then five that shrink to almost nothing: pieces worked on side
  // by side take different times, and an order of finishing that leaked into the stream would
  // change the bytes.
  Write("lib/libfoo.so.1", test::Noise(1 << 20, 3) + std::string(5 << 20, 'a'), 0644, 1700000001);
  // 1650000000 is 2022-04-15 05:20:00 UTC. It must stay set for both packs, and the old value
  // returns when the test ends.
  const test::ScopedEnv epoch("SOURCE_DATE_EPOCH", "1650000000");
  ASSERT_EQ(PackErrors(Pack(true, 1)), "");
  std::map<std::string, std::string> one;
  for (const F format : kTarFormats)
    for (const char* category : {"program", "help"}) one[Archive(category, format)] = ReadFile(Archive(category, format));
  // Forced again, since otherwise the tarballs just made would be up to date and be compared with
  // themselves.
  ASSERT_EQ(PackErrors(Pack(true, 0)), "");
  // The comparison is made inside EXPECT_TRUE so that a failure prints the path and not megabytes
  // of bytes.
  for (const auto& [path, bytes] : one) EXPECT_TRUE(ReadFile(path) == bytes) << path;
  // The sixth field is the name alone; the arrow and target that follow a link are cut off. All
  // three source times lie after the epoch, so each is clamped.
  EXPECT_EQ(Sh("tar -tvf " + ShellQuote(Archive("program", F::kTarZst)) + " --full-time --utc | awk '{print $4, $5, $6}'"),
            "2022-04-15 05:20:00 app-1.4.2/bin/app\n"
            "2022-04-15 05:20:00 app-1.4.2/lib/libfoo.so\n"
            "2022-04-15 05:20:00 app-1.4.2/lib/libfoo.so.1\n");
  // In archive order: 1600000000 is earlier than the epoch and stays, 1700000002 is clamped, and 1
  // stays.
  EXPECT_EQ(Sh("tar -tvf " + ShellQuote(Archive("help", F::kTarGz)) + " --full-time --utc | awk '{print $4, $5}'"),
            "2020-09-13 12:26:40\n2022-04-15 05:20:00\n1970-01-01 00:00:01\n");
}

// A cancel while the tarballs are written replaces no archive, leaves no
// temporary file and writes no checksums file.
TEST_F(TarballsTest, ACancelWhileTarballsAreWrittenLeavesTheOldArchives) {
  settings.checksums = "SHA256SUMS";
  Set(settings);
  ASSERT_EQ(PackErrors(Pack()), "");
  const std::vector<std::string> before = test::DirectoryEntries(dir / "dist");
  std::map<std::string, std::string> old;
  for (const std::string& name : before) old[name] = ReadFile(dir / "dist/" + name);
  // The new bytes put the old tarball out of date, and 24 MiB of noise keep xz busy long enough
  // for the cancel to arrive midway.
  Write("lib/libfoo.so.1", test::Noise(24 << 20, 9), 0644, 1700000009);
  settings.formats = {F::kTarXz};
  Set(settings);
  std::atomic<bool> cancel{false};
  PackProgress progress;
  // Waits for the first bytes to be counted, so that the cancel falls into the writing and not
  // before it. The stop token ends the wait if the pack returns without any progress; otherwise
  // the join would hang. Declared after `cancel` and `progress`, the thread is joined before
  // either goes away.
  std::jthread watch([&](std::stop_token stop) {
    while (!stop.stop_requested() && progress.Now().bytes_done == 0) std::this_thread::yield();
    cancel = true;
  });
  const PackResult result = Pack(false, 2, &cancel, &progress);
  watch.request_stop();
  EXPECT_TRUE(result.cancelled);
  // The listing would show a temporary file left behind, hidden or not; the loop after it shows
  // that the old files, the checksums among them, kept their bytes.
  EXPECT_EQ(test::DirectoryEntries(dir / "dist"), before);
  for (const auto& [name, bytes] : old) EXPECT_TRUE(ReadFile(dir / "dist/" + name) == bytes) << name;
}

// The names refused and the links leading out fail the tarballs as they
// fail the ZIP archives; the other categories go on.
TEST_F(TarballsTest, TheZipArchivesRefusalsRefuseTheTarballsToo) {
  // From src/lib the first .. gives src and the second its parent, so the target lies beside the
  // source directory. It need not exist to be refused.
  fs::create_symlink("../../outside", src + "/lib/out");
  Classify({{{"bin/app", "lib/out"}, {"doc/caf\xc3\xa9.txt"}, {}, {}}});
  const PackResult result = Pack();
  for (const F format : settings.formats) {
    SCOPED_TRACE(FormatWord(format));
    EXPECT_EQ(Of(result, kProgram, format).error.English(),
              "Cannot read file " + src + "/lib/out: the link \"lib/out\" leads out of the source directory");
    EXPECT_TRUE(Of(result, kHelp, format).made);
  }
  PackJob job = PackJobFor(project);
  // Only this job gets the bad name, past the project's own lists, so the packer itself has to
  // refuse it.
  job.names[kProgram] = {"../x"};
  const PackResult refused = PackArchives(job);
  for (const F format : settings.formats) EXPECT_FALSE(Of(refused, kProgram, format).error.empty());
}

// Up to date: the digest at the stream's start, the stream's end whole.
// Each thing that undoes it packs that tarball again, and only that one.
TEST_F(TarballsTest, ATarballUpToDateIsLeftAndAChangeOrADamagedStreamPacksItAgain) {
  using test::FlipFromEnd;
  using test::ResizeBy;
  // One thing done to the packed state, and which of the two tarballs the next pack must make
  // again. `change` gets the fixture and the format, so one table serves all three formats.
  struct Case {
    const char* what;
    std::function<void(TarballsTest&, F)> change;
    bool program_again, help_again;
  };
  const Case cases[] = {
      {"nothing", [](TarballsTest&, F) {}, false, false},
      {"a file's time", [](TarballsTest& t, F) { t.Write("bin/app", "#!/bin/sh\necho app\n", 0755, 1800000000); },
       true, false},
      {"cut short", [&](TarballsTest& t, F f) { ResizeBy(t.Archive("program", f), -1); }, true, false},
      {"a byte added", [&](TarballsTest& t, F f) { ResizeBy(t.Archive("help", f), 1); }, false, true},
      // gzip's size and xz's footer (zstd's end is checked by its blocks'
      // headers alone, which a byte of its checksum leaves whole).
      {"its end damaged", [&](TarballsTest& t, F f) { FlipFromEnd(t.Archive("program", f), 4); }, true, false},
      {"its start damaged",
       [&](TarballsTest& t, F f) {
         // Opened for reading and writing, the file is changed in place and keeps its length. The
         // third byte is 08 in gzip, 7a in xz and 2f in zstd, so 55 spoils the header of each.
         std::fstream s(t.Archive("help", f), std::ios::in | std::ios::out | std::ios::binary);
         s.seekp(2);
         s.put('\x55');
       },
       false, true},
      {"gone", [](TarballsTest& t, F f) { fs::remove(t.Archive("help", f)); }, false, true},
  };
  for (const F format : kTarFormats)
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(FormatWord(format)) + ": " + k.what);
      // For the other two formats the fourth byte from the end is the first of gzip's size field
      // or of the stream flags in xz's footer, and both are looked at.
      if (format == F::kTarZst && std::string(k.what) == "its end damaged") continue;
      settings.formats = {F::kZip, format};
      Set(settings);
      // Undoes the time that an earlier case set, and the forced pack replaces whatever a case
      // damaged or removed, so each case starts from good archives.
      Write("bin/app", "#!/bin/sh\necho app\n", 0755, 1700000000);
      ASSERT_EQ(PackErrors(Pack(true)), "");
      k.change(*this, format);
      // Not forced: this pack decides for itself what is up to date, and that decision is what is
      // tested.
      const PackResult result = Pack();
      ASSERT_EQ(PackErrors(result), "");
      EXPECT_EQ(Of(result, kProgram, format).made, k.program_again);
      EXPECT_EQ(Of(result, kProgram, format).up_to_date, !k.program_again);
      EXPECT_EQ(Of(result, kHelp, format).made, k.help_again);
      // The ZIP archives follow their own inputs only.
      EXPECT_EQ(Of(result, kProgram, F::kZip).made, std::string(k.what) == "a file's time");
    }
}

// --verify reads every tarball back as it does the ZIP archives.
TEST_F(TarballsTest, VerifyFindsEveryDifferenceInEveryFormat) {
  ASSERT_EQ(PackErrors(Pack()), "");
  auto findings = [&] { return test::VerifyFindings(project); };
  EXPECT_EQ(findings(), "");
  // Two categories in four formats give 8 archives; three entries in each give 24.
  EXPECT_EQ(VerifyArchives(PackJobFor(project)).archives, 8u);
  EXPECT_EQ(VerifyArchives(PackJobFor(project)).entries, 24u);

  // Size, mode and time all stay, so only reading the bytes can tell this file from the packed
  // one.
  Write("bin/app", "#!/bin/sh\necho new\n", 0755, 1700000000);  // the same size
  Write("doc/caf\xc3\xa9.txt", "utf-8 name", 0600, 1700000002);
  fs::remove(src + "/lib/libfoo.so");
  // For a link the bytes are its target: libfoo.so.1 in the archive against libfoo.so.2 here.
  fs::create_symlink("libfoo.so.2", src + "/lib/libfoo.so");
  Write("lib/libfoo.so.2", "two", 0644, 1);
  Write("doc/NEWS", "news", 0644, 1);
  // Leaving libfoo.so.1 out makes its entry extra, and NEWS is wanted but was not packed. The
  // source category, empty until now, expects an archive that was never made.
  Classify({{{"bin/app", "lib/libfoo.so"}, {"doc/NEWS", "doc/caf\xc3\xa9.txt", "doc/raw\xff\xfe.txt", kLong}, {}, {"x.c"}}});
  fs::remove(Archive("help", F::kTarXz));
  fs::resize_file(Archive("program", F::kTarXz), fs::file_size(Archive("program", F::kTarXz)) / 2);
  const std::string mine = findings();
  for (const F format : {F::kTarGz, F::kTarZst}) {
    const std::string p = std::string("app-1.4.2-program.") + FormatWord(format);
    const std::string h = std::string("app-1.4.2-help.") + FormatWord(format);
    // The lines are searched for as one block, which also fixes their order and rules out another
    // finding between them.
    EXPECT_NE(mine.find(p + ": bin/app: different (its bytes are not the file's)\n" + p +
                        ": lib/libfoo.so: different (its bytes are not the file's)\n" + p +
                        ": lib/libfoo.so.1: extra\n"),
              std::string::npos)
        << mine;
    // caf\xc3\xa9.txt comes before NEWS, an order that ignores case: by bytes the capital N would
    // be first.
    EXPECT_NE(mine.find(h + ": doc/caf\xc3\xa9.txt: different (its mode is not the file's)\n" + h + ": doc/NEWS: missing\n"),
              std::string::npos)
        << mine;
    EXPECT_NE(mine.find(std::string("app-1.4.2-source.") + FormatWord(format) + ": missing\n"), std::string::npos);
  }
  EXPECT_NE(mine.find("app-1.4.2-program.tar.xz: cannot be read as an archive (it cannot be unpacked to its end)\n"),
            std::string::npos)
      << mine;
  EXPECT_NE(mine.find("app-1.4.2-help.tar.xz: missing\n"), std::string::npos);
}

// The checksums file lists every archive of every format; the program's
// own outputs hold the tarballs' names, so that no listing shows them.
TEST_F(TarballsTest, ChecksumsListEveryArchiveAndTheTarballsAreOwnOutputs) {
  settings.checksums = "SHA256SUMS";
  // The archives now land inside the source tree, where a listing could offer them as files to
  // pack.
  project.DestPath = src + "/dist";
  Set(settings);
  ASSERT_EQ(PackErrors(Pack()), "");
  int status = 0;
  EXPECT_EQ(Sh("cd " + ShellQuote(src + "/dist") + " && sha256sum -c SHA256SUMS", &status),
            "app-1.4.2-program.zip: OK\napp-1.4.2-help.zip: OK\n"
            "app-1.4.2-program.tar.gz: OK\napp-1.4.2-help.tar.gz: OK\n"
            "app-1.4.2-program.tar.xz: OK\napp-1.4.2-help.tar.xz: OK\n"
            "app-1.4.2-program.tar.zst: OK\napp-1.4.2-help.tar.zst: OK\n");
  EXPECT_EQ(status, 0);
  const std::vector<std::string> own = OwnOutputs(project, src);
  // The data and source archives are not made here, as their lists are empty, yet their names are
  // held as well.
  for (const char* name : {"dist/app-1.4.2-data.tar.gz", "dist/app-1.4.2-source.tar.zst", "dist/app-1.4.2-help.tar.xz",
                           "dist/app-1.4.2-help.zip", "dist/SHA256SUMS"})
    EXPECT_NE(std::find(own.begin(), own.end(), name), own.end()) << name;
  settings.formats = {F::kTarZst};
  Set(settings);
  const std::vector<std::string> zst = OwnOutputs(project, src);
  // The tar.xz file is still on disk from the pack above. Own outputs follow the formats now set,
  // not what the folder holds.
  EXPECT_EQ(std::find(zst.begin(), zst.end(), "dist/app-1.4.2-help.tar.xz"), zst.end());
}

}  // namespace
}  // namespace zq
