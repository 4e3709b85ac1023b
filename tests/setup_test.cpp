// The Setup command's rules below the dialog: what it says of the ZIP program.
#include "commands/setup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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

}  // namespace
}  // namespace zq
