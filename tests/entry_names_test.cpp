#include "output/entry_names.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "commands/command_line.h"
#include "commands/output_menu.h"
#include "commands/pack_command.h"
#include "commands/update.h"
#include "mock/dialogs.h"
#include "output/packer.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "test_support.h"

namespace zq {
namespace {

using ::testing::ThrowsMessage;
using test::ReadFile;
using test::TempDir;

TEST(EntryNameTest, WhatANameOfTheSourceDirectoryMayBe) {
  struct Case {
    const char* name;
    bool flat;     // with subdirectories == false
    bool nested;   // with subdirectories == true
  } cases[] = {
      {"a.txt", true, true},
      {"...", true, true},
      {".hidden", true, true},
      {"a..b", true, true},
      {"back\\slash", true, true},
      {"sub/a.txt", false, true},
      {"a/b/c", false, true},
      {"", false, false},
      {".", false, false},
      {"..", false, false},
      {"/etc/shadow", false, false},
      {"/", false, false},
      {"../secret", false, false},
      {"sub/../../x", false, false},
      {"sub/./x", false, false},
      {"sub/..", false, false},
      {"a//b", false, false},
      {"sub/", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsEntryName(c.name, false), c.flat) << c.name;
    EXPECT_EQ(IsEntryName(c.name, true), c.nested) << c.name;
  }
  EXPECT_THAT([] { CheckEntryName("a\n/../b", true); },
              ThrowsMessage<Error>("Refused \"a\\x0A/../b\": it is no file of the source directory"));
  EXPECT_NO_THROW(CheckEntryName("sub/a", true));
}

// Packs on the caller's thread, as the window and the command line do on theirs.
struct DirectRunner : PackRunner {
  PackResult Run(const PackJob& job) override { return PackArchives(job); }
};

// A source tree with every output of an earlier run, a file beside the tree
// and one below it: a writer that took a name leaving the directory would
// have something to read, and an old output to replace.
class EntryNameWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("secret.txt", "secret");
    dir.Write("src/sub/a.txt", "below");
    dir.Write("src/a.exe", "program");
    for (const char* old : {"src/appZIP.bat", "src/appZIP.sh", "src/qlnupdate.txt", "src/dist/appp.zip",
                            "src/dist/appd.zip"})
      dir.Write(old, "old");
    project.ProjectFile = dir / "app.qln";
    project.Unused.ApplyPath(dir / "src");  // also the current directory, as after Open
    test::Fill(project, "app", "zip", dir / "src/dist/");
  }

  // Every file under the scratch directory with its bytes.
  std::vector<std::pair<std::string, std::string>> Snapshot() const {
    std::vector<std::pair<std::string, std::string>> files;
    for (auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
      files.emplace_back(e.path().string(), e.is_regular_file() ? ReadFile(e.path().string()) : "");
    std::sort(files.begin(), files.end());
    return files;
  }

  TempDir dir;
  Project project;
};

// Every writer, Update and the check refuse the same names with the same
// words before they write or change anything.
TEST_F(EntryNameWriterTest, EveryWriterRefusesANameThatLeavesTheSourceDirectory) {
  mock::MessageBoxes boxes;
  DirectRunner runner;
  const std::pair<const char*, std::function<void()>> writers[] = {
      {"batch file", [&] { MakeBatchFileCommand(project); }},
      {"shell script", [&] { MakeShellScriptCommand(project); }},
      {"pack", [&] { PackArchivesCommand(project, runner); }},
      {"update", [&] { UpdateCommand(project, boxes, [] { FAIL() << "report shown"; }); }},
      {"check", [&] { CheckProject(project); }},
  };
  const char* const names[] = {"../secret.txt", "/etc/passwd", "sub/a.txt", "sub/../../secret.txt", ".", "..",
                               "", "a//b"};
  const auto before = Snapshot();
  for (const char* name : names) {
    // The refused name in "D" Files, after a good one in "P" Files.
    test::Fill(project, "app", "zip", dir / "src/dist/", {{{"a.exe"}, {}, {name}, {}}});
    project.Unused.Assign({"new.txt"});
    for (const auto& [what, write] : writers) {
      SCOPED_TRACE(std::string(what) + ": " + name);
      EXPECT_THAT(write, ThrowsMessage<Error>("Refused \"" + std::string(name) +
                                             "\" in \"D\" Files: it is no file of the source directory"));
      EXPECT_EQ(Snapshot(), before);
      EXPECT_EQ(project.Categories[kData].Items(), std::vector<std::string>{name});
      EXPECT_EQ(project.Unused.Items(), std::vector<std::string>{"new.txt"});
    }
  }
  EXPECT_TRUE(boxes.shown.empty());
}

// A caller that hands the packer a job of its own gets the refusal per
// category, and nothing is packed in any category.
TEST_F(EntryNameWriterTest, PackingAJobWithARefusedNameMakesNoArchive) {
  PackJob job;
  job.source_dir = dir / "src";
  job.archives = {"dist/appp.zip", "dist/apph.zip", "dist/appd.zip", "dist/apps.zip"};
  job.names = {std::vector<std::string>{"a.exe"}, {}, {"a.exe", "../secret.txt"}, {"/etc/passwd"}};
  const auto before = Snapshot();
  const PackResult result = PackArchives(job);
  EXPECT_EQ(result.archives[kProgram].error.English(), "");
  EXPECT_FALSE(result.archives[kProgram].made);
  EXPECT_EQ(result.archives[kData].error.English(),
            "Refused \"../secret.txt\" in \"D\" Files: it is no file of the source directory");
  EXPECT_EQ(result.archives[kSource].error.English(),
            "Refused \"/etc/passwd\" in \"S\" Files: it is no file of the source directory");
  EXPECT_EQ(Snapshot(), before);
}

// The batch file and the shell script hand their names to a ZIP program that
// follows links: a name that a link leads out of the source directory, or
// that passes a linked folder, is refused in the words of every refused name
// before anything is written; links to files inside are taken as the listing
// shows them. With links kept, the shell script's zip -y stores a link as it
// is: a link is taken where it is one to keep (to a file or a folder). With
// and without subdirectories for a name without a folder.
TEST(EntryFileTest, TheBatchFileAndTheShellScriptTakeOnlyNamesThatStayBeneathTheSource) {
  TempDir dir;
  const std::string src = test::MakeLinkedTree(dir);
  Project project;
  project.Unused.ApplyPath(src);  // also the current directory, as after Open
  const std::pair<const char*, std::function<void()>> writers[] = {
      {"appZIP.bat", [&] { MakeBatchFileCommand(project); }},
      {"appZIP.sh", [&] { MakeShellScriptCommand(project); }},
  };
  for (const bool subdirectories : {true, false}) {
    project.SetSubdirectories(subdirectories);
    for (const bool keep : {false, true}) {
      ArchiveSettings settings;
      settings.keep_links = keep;
      project.SetArchives(settings);
      for (const test::LinkedName& c : test::LinkedTreeNames()) {
        if (!subdirectories && std::string_view(c.name).find('/') != std::string_view::npos) continue;
        // The name in "D" Files, after a good one in "P" Files.
        test::Fill(project, "app", "zip", "dist/", {{{"a.txt"}, {}, {c.name}, {}}});
        for (const auto& [output, write] : writers) {
          SCOPED_TRACE(std::string(output) + ", " + c.what + ": " + c.name + (subdirectories ? "" : ", flat") +
                       (keep ? ", links kept" : ""));
          dir.Write(std::string("src/") + output, "old");
          const auto before = test::DirectoryEntries(src);
          // Only the shell script's ZIP program can keep a link.
          if (keep && std::string(output) == "appZIP.sh" ? c.kept : c.taken) {
            EXPECT_NO_THROW(write());
            EXPECT_NE(ReadFile(src + "/" + output), "old");
          } else {
            EXPECT_THAT(write, ThrowsMessage<Error>("Refused \"" + std::string(c.name) +
                                                   "\" in \"D\" Files: it is no file of the source directory"));
            EXPECT_EQ(ReadFile(src + "/" + output), "old");
            EXPECT_EQ(test::DirectoryEntries(src), before);
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace zq
