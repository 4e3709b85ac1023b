// Archives fit for a release, through the packer, the reading back and the
// project's settings together: the root folder and the links as unzip,
// bsdtar and python read them, the checksums file as sha256sum checks it,
// the digest that leaves an archive up to date and each thing that undoes
// it, --verify's findings, and a project without the settings packing the
// bytes it always did.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "output/checksums.h"
#include "output/packer.h"
#include "output/shell_script.h"
#include "output/verify.h"
#include "platform/fs.h"
#include "test_support.h"

namespace zq {
namespace {

const bool kEpochFromOutsideDropped = (::unsetenv("SOURCE_DATE_EPOCH"), true);

namespace fs = std::filesystem;
using test::PackErrors;
using test::ReadFile;
using test::ShellOutput;
using test::TempDir;

std::string Sh(const std::string& command, int* status = nullptr) { return ShellOutput(command + " 2>&1", status); }

class ReleaseArchivesTest : public ::testing::Test {
 public:
  void SetUp() override {
    project.SourcePath = src;
    project.Appname = "app";
    project.DestPath = dir / "dist/";
    dir.Write("src/bin/app", "#!/bin/sh\necho app\n");
    ::chmod((src + "/bin/app").c_str(), 0755);
    dir.Write("src/lib/libfoo.so.1", test::Noise(3 << 20, 7));  // in pieces: its header is filled in last
    dir.Write("src/doc/README", "read me\n");
    project.SetSubdirectories(true);
    Classify({{{"bin/app", "lib/libfoo.so.1"}, {"doc/README"}, {}, {}}});
    settings.version = "1.4.2";
    settings.archive_name = "{app}-{version}-{category}.zip";
    settings.root_folder = "{app}-{version}";
    project.SetArchives(settings);
  }
  void Classify(const std::array<std::vector<std::string>, kCategoryCount>& lists) {
    for (size_t c = 0; c < kCategoryCount; ++c) project.Categories[c].Assign(lists[c]);
  }
  void Set(const ArchiveSettings& s) {
    settings = s;
    project.SetArchives(s);
  }
  PackResult Pack(bool force = false) {
    PackJob job = PackJobFor(project);
    job.force = force;
    return PackArchives(job);
  }
  std::string Archive(const char* category) const { return dir / "dist/app-1.4.2-" + category + ".zip"; }

  TempDir dir;
  std::string src = dir / "src";
  Project project;
  ArchiveSettings settings;
};

TEST_F(ReleaseArchivesTest, EveryEntryStandsInTheRootFolderAsUnzipAndPythonReadIt) {
  const PackResult result = Pack();
  ASSERT_EQ(PackErrors(result), "");
  EXPECT_EQ(result.archives[kProgram].archive, Archive("program"));
  EXPECT_EQ(Sh("unzip -Z1 " + ShellQuote(Archive("program"))), "app-1.4.2/bin/app\napp-1.4.2/lib/libfoo.so.1\n");
  const std::string script =
      "import sys, zipfile\n"
      "z = zipfile.ZipFile(sys.argv[1])\n"
      "assert z.testzip() is None\n"
      "print(' '.join(i.filename + ':' + oct(i.external_attr >> 16) for i in z.infolist()))\n"
      "print(z.read('app-1.4.2/bin/app').decode(), end='')\n";
  EXPECT_EQ(Sh("python3 -c " + ShellQuote(script) + " " + ShellQuote(Archive("program"))),
            "app-1.4.2/bin/app:0o100755 app-1.4.2/lib/libfoo.so.1:0o100644\n#!/bin/sh\necho app\n");
  EXPECT_EQ(Sh("cd " + ShellQuote(dir.path()) + " && mkdir u && cd u && unzip -q ../dist/app-1.4.2-help.zip && cat app-1.4.2/doc/README"),
            "read me\n");
}

// Links that stay inside are stored as links and come back as links from
// unzip and bsdtar: to a file, to a folder, to a link, through a linked
// folder. A link that leads out fails its archive by name, as every writer
// refuses it; without Links=keep a link to a file is followed as always.
TEST_F(ReleaseArchivesTest, LinksKeptComeBackAsLinksFromUnzipAndBsdtar) {
  fs::create_symlink("libfoo.so.1", src + "/lib/libfoo.so");
  fs::create_symlink("libfoo.so", src + "/lib/libfoo.so.link");
  fs::create_directory_symlink("../doc", src + "/lib/docs");
  fs::create_symlink("../lib/docs/README", src + "/bin/readme");  // through a linked folder
  Classify({{{"bin/app", "bin/readme", "lib/docs", "lib/libfoo.so", "lib/libfoo.so.1", "lib/libfoo.so.link"}, {}, {}, {}}});
  settings.keep_links = true;
  Set(settings);
  ASSERT_EQ(PackErrors(Pack()), "");
  for (const char* unpacker : {"unzip -q", "bsdtar -xf"}) {
    SCOPED_TRACE(unpacker);
    const std::string into = dir / (std::string("out-") + unpacker[0]);
    fs::create_directory(into);
    ASSERT_EQ(Sh("cd " + ShellQuote(into) + " && " + unpacker + " " + ShellQuote(Archive("program"))), "");
    const std::string top = into + "/app-1.4.2/";
    EXPECT_EQ(fs::read_symlink(top + "lib/libfoo.so"), "libfoo.so.1");
    EXPECT_EQ(fs::read_symlink(top + "lib/libfoo.so.link"), "libfoo.so");
    EXPECT_EQ(fs::read_symlink(top + "lib/docs"), "../doc");
    EXPECT_EQ(fs::read_symlink(top + "bin/readme"), "../lib/docs/README");
    EXPECT_EQ(ReadFile(top + "lib/libfoo.so.1"), ReadFile(src + "/lib/libfoo.so.1"));
    EXPECT_TRUE(fs::status(top + "bin/app").permissions() == fs::perms(0755));
  }

  // Leading out, by a relative or an absolute target: refused by name.
  fs::create_symlink("../../outside", src + "/lib/out");
  fs::create_symlink(src + "/bin/app", src + "/bin/absolute");
  for (const char* name : {"lib/out", "bin/absolute"}) {
    SCOPED_TRACE(name);
    Classify({{{"bin/app", name}, {}, {}, {}}});
    EXPECT_EQ(PackErrors(Pack()), "Cannot read file " + src + "/" + name + ": the link \"" + name +
                                      "\" leads out of the source directory");
  }

  // Without the key, the link's file goes in, as it always did.
  settings.keep_links = false;
  Set(settings);
  Classify({{{"lib/libfoo.so"}, {}, {}, {}}});
  ASSERT_EQ(PackErrors(Pack()), "");
  EXPECT_EQ(Sh("unzip -p " + ShellQuote(Archive("program")) + " app-1.4.2/lib/libfoo.so | cmp - " +
               ShellQuote(src + "/lib/libfoo.so.1") + " && echo same"),
            "same\n");
}

// Hashed as the archives are written, the large file's header filled in
// after its data included; up to date, an archive keeps its line.
TEST_F(ReleaseArchivesTest, TheChecksumsFileIsWhatSha256sumChecks) {
  settings.checksums = "SHA256SUMS";
  Set(settings);
  const PackResult first = Pack();
  ASSERT_EQ(PackErrors(first), "");
  const std::string sums = dir / "dist/SHA256SUMS";
  EXPECT_EQ(first.checksums, sums);
  EXPECT_EQ(Sh("cd " + ShellQuote(dir / "dist") + " && sha256sum -c SHA256SUMS"),
            "app-1.4.2-program.zip: OK\napp-1.4.2-help.zip: OK\n");
  const std::string text = ReadFile(sums);

  // Nothing changed: nothing written, the file as it was.
  const auto written = fs::last_write_time(sums);
  const PackResult again = Pack();
  ASSERT_EQ(PackErrors(again), "");
  EXPECT_TRUE(again.archives[kProgram].up_to_date && again.archives[kHelp].up_to_date);
  EXPECT_EQ(ReadFile(sums), text);
  EXPECT_EQ(fs::last_write_time(sums), written);

  // One archive packed again: its line changes, the other's stays.
  dir.Write("src/doc/README", "read me again\n");
  const PackResult third = Pack();
  ASSERT_EQ(PackErrors(third), "");
  EXPECT_TRUE(third.archives[kProgram].up_to_date);
  EXPECT_TRUE(third.archives[kHelp].made);
  EXPECT_EQ(Sh("cd " + ShellQuote(dir / "dist") + " && sha256sum -c SHA256SUMS"),
            "app-1.4.2-program.zip: OK\napp-1.4.2-help.zip: OK\n");
  EXPECT_EQ(ReadFile(sums).substr(0, 88), text.substr(0, 88));  // the program archive's line

  // Gone since: hashed from the archive that is up to date.
  fs::remove(sums);
  ASSERT_EQ(PackErrors(Pack()), "");
  EXPECT_EQ(Sh("cd " + ShellQuote(dir / "dist") + " && sha256sum -c SHA256SUMS"),
            "app-1.4.2-program.zip: OK\napp-1.4.2-help.zip: OK\n");
}

// The second packing leaves both archives as they are; each change in the
// table packs the archive it touches again, and only that one.
TEST_F(ReleaseArchivesTest, AnArchiveUpToDateIsLeftAndEachChangeOfItsInputsPacksItAgain) {
  struct Case {
    const char* what;
    std::function<void(ReleaseArchivesTest&)> change;
    bool program_again, help_again;
  };
  const auto cut = test::ResizeBy;
  const auto flip = test::FlipFromEnd;
  const Case cases[] = {
      {"nothing", [](ReleaseArchivesTest&) {}, false, false},
      {"a file's bytes and size", [](ReleaseArchivesTest& t) { t.dir.Write("src/doc/README", "longer text\n"); }, false, true},
      {"a file's time alone",
       [](ReleaseArchivesTest& t) {
         struct utimbuf later{1900000000, 1900000000};
         ::utime((t.src + "/bin/app").c_str(), &later);
       },
       true, false},
      {"a file's mode", [](ReleaseArchivesTest& t) { ::chmod((t.src + "/bin/app").c_str(), 0700); }, true, false},
      {"a name added",
       [](ReleaseArchivesTest& t) {
         t.dir.Write("src/doc/NEWS", "news");
         t.Classify({{{"bin/app", "lib/libfoo.so.1"}, {"doc/NEWS", "doc/README"}, {}, {}}});
       },
       false, true},
      {"a name removed", [](ReleaseArchivesTest& t) { t.Classify({{{"bin/app"}, {"doc/README"}, {}, {}}}); }, true, false},
      {"a setting",
       [](ReleaseArchivesTest& t) {
         ArchiveSettings s = t.settings;
         s.root_folder = "{app}";
         t.Set(s);
       },
       true, true},
      {"links kept", [](ReleaseArchivesTest& t) {
         ArchiveSettings s = t.settings;
         s.keep_links = true;
         t.Set(s);
       }, true, true},
      {"an archive cut short", [&](ReleaseArchivesTest& t) { cut(t.Archive("help"), -1); }, false, true},
      {"a byte added", [&](ReleaseArchivesTest& t) { cut(t.Archive("program"), 1); }, true, false},
      {"its central directory changed", [&](ReleaseArchivesTest& t) { flip(t.Archive("help"), 160); }, false, true},
      {"its comment changed", [&](ReleaseArchivesTest& t) { flip(t.Archive("help"), 30); }, false, true},
      {"the archive gone", [](ReleaseArchivesTest& t) { fs::remove(t.Archive("program")); }, true, false},
  };
  const ArchiveSettings first = settings;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // As the fixture made it, packed.
    Classify({{{"bin/app", "lib/libfoo.so.1"}, {"doc/README"}, {}, {}}});
    Set(first);
    ASSERT_EQ(PackErrors(Pack(true)), "");
    k.change(*this);
    const PackResult result = Pack();
    ASSERT_EQ(PackErrors(result), "");
    EXPECT_EQ(result.archives[kProgram].made, k.program_again);
    EXPECT_EQ(result.archives[kProgram].up_to_date, !k.program_again);
    EXPECT_EQ(result.archives[kHelp].made, k.help_again);
    EXPECT_EQ(result.archives[kHelp].up_to_date, !k.help_again);
    EXPECT_EQ(Sh("unzip -tqq " + ShellQuote(Archive("program")) + " && unzip -tqq " + ShellQuote(Archive("help"))), "");
  }
  // Forced, everything is packed.
  const PackResult forced = Pack(true);
  EXPECT_TRUE(forced.archives[kProgram].made && forced.archives[kHelp].made);
  // The digest in the comment, for any reader to see.
  EXPECT_EQ(Sh("unzip -zqq " + ShellQuote(Archive("help"))).rfind("ZIP Quillon manifest sha256:", 0), 0u);
}

// What --verify finds: nothing in archives just packed; then every way an
// archive and the source directory part.
TEST_F(ReleaseArchivesTest, VerifyFindsEveryDifferenceByArchiveAndName) {
  fs::create_symlink("libfoo.so.1", src + "/lib/libfoo.so");
  Classify({{{"bin/app", "lib/libfoo.so", "lib/libfoo.so.1"}, {"doc/README"}, {}, {}}});
  settings.keep_links = true;
  Set(settings);
  ASSERT_EQ(PackErrors(Pack()), "");
  auto findings = [&] { return test::VerifyFindings(project); };
  EXPECT_EQ(findings(), "");
  EXPECT_EQ(VerifyArchives(PackJobFor(project)).entries, 4u);

  // Stale: the tree and the lists moved on.
  dir.Write("src/bin/app", "#!/bin/sh\necho new\n");  // the same size
  ::chmod((src + "/bin/app").c_str(), 0755);
  dir.Write("src/doc/README", "longer than before\n");
  fs::remove(src + "/lib/libfoo.so");
  fs::create_symlink("libfoo.so.2", src + "/lib/libfoo.so");
  dir.Write("src/lib/libfoo.so.2", "two");
  dir.Write("src/doc/NEWS", "news");
  Classify({{{"bin/app", "lib/libfoo.so"}, {"doc/NEWS", "doc/README"}, {}, {"x.c"}}});
  EXPECT_EQ(findings(),
            "app-1.4.2-program.zip: bin/app: different (its bytes are not the file's)\n"
            "app-1.4.2-program.zip: lib/libfoo.so: different (its bytes are not the file's)\n"
            "app-1.4.2-program.zip: lib/libfoo.so.1: extra\n"
            "app-1.4.2-help.zip: doc/NEWS: missing\n"
            "app-1.4.2-help.zip: doc/README: different (its size is not the file's)\n"
            "app-1.4.2-source.zip: missing\n");

  // Damaged: a byte of the stored large file, then the end cut off.
  Classify({{{"bin/app", "lib/libfoo.so", "lib/libfoo.so.1"}, {"doc/README"}, {}, {}}});
  ASSERT_EQ(PackErrors(Pack(true)), "");
  {
    std::fstream f(Archive("program"), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(200000);
    f.put('\0');
  }
  fs::resize_file(Archive("help"), fs::file_size(Archive("help")) - 30);
  EXPECT_EQ(findings(),
            "app-1.4.2-program.zip: lib/libfoo.so.1: different (its data does not match its CRC)\n"
            "app-1.4.2-help.zip: cannot be read as an archive (no end record ends the file)\n");
}

// A project without the settings: no comment, no digest, the bytes of every
// archive the same as the program has always made (packed by the program
// before the settings existed, with SOURCE_DATE_EPOCH), and no file more.
TEST_F(ReleaseArchivesTest, WithoutTheSettingsTheArchivesAreTheBytesTheyAlwaysWere) {
  project.SetArchives({});
  project.SetSubdirectories(false);
  project.DestPath = "out/";
  dir.Write("src/a.txt", "hello\n");
  std::string text;
  for (int i = 0; i < 200000; ++i) text += "line " + std::to_string(i * 7919 % 1000) + " of text\n";
  dir.Write("src/text.txt", text);
  dir.Write("src/big.bin", test::Noise(3000000, 5));
  ::chmod((src + "/a.txt").c_str(), 0755);
  ::chmod((src + "/big.bin").c_str(), 0644);
  ::chmod((src + "/text.txt").c_str(), 0644);
  Classify({{{"a.txt", "big.bin"}, {}, {"text.txt"}, {}}});
  const test::ScopedEnv epoch("SOURCE_DATE_EPOCH", "1700000000");
  ASSERT_EQ(PackErrors(Pack()), "");
  std::string hex;
  Message reason;
  ASSERT_TRUE(HashFile(src + "/out/appp.zip", hex, reason));
  EXPECT_EQ(hex, "0d64a8b05858238ab80ff8b17bb28cffa9362fa15b7806af68eaa1a728257dcd");
  ASSERT_TRUE(HashFile(src + "/out/appd.zip", hex, reason));
  EXPECT_EQ(hex, "d6ce24013dd0c202e5c49ac2ad80af6cf8cc706b4f96e46956c492c38ef3628f");
  EXPECT_EQ(Sh("unzip -zqq " + ShellQuote(src + "/out/appp.zip")), "");
  EXPECT_EQ(test::DirectoryEntries(src + "/out"), (std::vector<std::string>{"appd.zip", "appp.zip"}));
  // Nothing is up to date without a digest: packed again.
  EXPECT_TRUE(Pack().archives[kProgram].made);
}

}  // namespace
}  // namespace zq
