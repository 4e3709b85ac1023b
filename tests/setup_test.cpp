// The Setup command's rules below the dialog: what it says of the ZIP program.
#include "commands/setup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "platform/fs.h"
#include "test_support.h"

namespace zq {
namespace {

TEST(CheckZipProgram, APathMustBeAnExecutableFileANameMustBeFoundOnPath) {
  test::TempDir tmp;
  const std::string program = tmp.Write("bin/myzip", "#!/bin/sh\n");
  ::chmod(program.c_str(), 0755);
  const std::string plain = tmp.Write("bin/notes.txt", "x");
  test::ScopedEnv path("PATH", tmp / "bin");
  ChangeDir(tmp.path());
  const std::pair<std::string, ZipProgramCheck> cases[] = {
      {"", ZipProgramCheck::kFine},  // nothing to say yet
      {program, ZipProgramCheck::kFine},
      {"bin/myzip", ZipProgramCheck::kFine},  // a relative path, from the current directory
      {"myzip", ZipProgramCheck::kFine},
      {plain, ZipProgramCheck::kNotExecutable},
      {tmp / "bin", ZipProgramCheck::kNotExecutable},
      {tmp / "missing/zip", ZipProgramCheck::kNotExecutable},
      {"./myzip", ZipProgramCheck::kNotExecutable},  // a path, not looked for along PATH
      {"notes.txt", ZipProgramCheck::kNotOnPath},
      {"zip -9", ZipProgramCheck::kNotOnPath},
      {"C:\\PKZIP\\PKZIP.EXE", ZipProgramCheck::kNotOnPath},  // meant for another machine: a warning only
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(CheckZipProgram(text), expected) << text;
}

// Answers with the values it is given, changed by `edit`.
class EditingDialog : public SetupDialog {
 public:
  explicit EditingDialog(std::function<void(SetupValues&)> edit) : edit_(std::move(edit)) {}
  bool Edit(SetupValues& values) override {
    edit_(values);
    return true;
  }

 private:
  std::function<void(SetupValues&)> edit_;
};

// The release settings are taken over with the rest; ones that make no
// names change nothing; links kept, or no more, list the source again.
TEST(SetupCommand, ReleaseSettingsAreTakenWhenTheyMakeNamesAndLinksKeptListAgain) {
  test::TempDir tmp;
  tmp.Write("src/a.txt", "a");
  std::filesystem::create_directory_symlink("..", tmp / "src/up");
  std::filesystem::create_directory_symlink(".", tmp / "src/here");
  Project project;
  project.Appname = "app";
  project.SourcePath = tmp / "src";
  project.Unused.ApplyPath(project.SourcePath);
  ASSERT_EQ(project.Unused.Count(), 1);

  EditingDialog bad([](SetupValues& v) {
    v.appname = "new";
    v.archives.archive_name = "{app}.zip";
  });
  EXPECT_THROW(SetupCommand(project, bad), ArchiveSettingsError);
  EXPECT_EQ(project.Appname, "app");
  EXPECT_FALSE(project.Archives().Any());

  EditingDialog keep([](SetupValues& v) {
    v.archives.version = "2";
    v.archives.keep_links = true;
  });
  SetupCommand(project, keep);
  EXPECT_EQ(project.Archives().version, "2");
  EXPECT_EQ(project.Unused.Count(), 2);  // "here" stays in the tree; "up" leads out
  EXPECT_EQ(project.Unused.At(0).str(), "a.txt");
  EXPECT_EQ(project.Unused.At(1).str(), "here");

  EditingDialog follow([](SetupValues& v) { v.archives.keep_links = false; });
  SetupCommand(project, follow);
  EXPECT_EQ(project.Unused.Count(), 1);
  EXPECT_EQ(project.Unused.FolderLinksLeftOut(), 2);
}

}  // namespace
}  // namespace zq
