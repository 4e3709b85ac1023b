// The shell's completion of the command line: options, and project files for
// the one argument. The completion file is sourced into bash after
// bash-completion's own functions, as an interactive shell would have them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

using ::testing::ElementsAreArray;
using zq::test::ShellOutput;
using zq::test::TempDir;

const char* const kBashCompletion = "/usr/share/bash-completion/bash_completion";

// Asks the completion function that the file registers for zipquillon, as
// bash does on Tab: the words typed so far are the arguments after the
// directory to work in, the last one being completed.
const char* const kAsk = R"(
source /usr/share/bash-completion/bash_completion
source ")" ZQ_COMPLETION_FILE R"("
cd "$1" && shift
COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
function=$(complete -p zipquillon | sed -E 's/.*-F ([^ ]+).*/\1/')
"$function" zipquillon "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD-1]}"
printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort
)";

// What Tab offers for `words` in `dir`, sorted.
std::vector<std::string> Complete(const std::vector<std::string>& words, const std::string& dir) {
  TempDir scripts;
  const std::string ask = scripts.Write("ask.sh", kAsk);
  std::string command = "bash '" + ask + "' '" + dir + "'";
  for (const std::string& word : words) command += " '" + word + "'";
  std::vector<std::string> offered;
  std::istringstream reply(ShellOutput(command + " 2>&1"));
  for (std::string line; std::getline(reply, line);)
    if (!line.empty()) offered.push_back(line);
  return offered;
}

class Completion : public ::testing::Test {
 protected:
  void SetUp() override {
    if (ShellOutput(std::string("test -r ") + kBashCompletion + " && echo yes") != "yes\n")
      GTEST_SKIP() << "bash-completion is not installed";
  }
};

TEST_F(Completion, OptionsByTheirBeginning) {
  TempDir dir;
  struct Case {
    const char* typed;
    std::vector<std::string> offered;
  };
  const Case cases[] = {
      {"--u", {"--update"}},
      {"--v", {"--verbose", "--verify", "--version"}},
      {"--p", {"--pack"}},
      {"--l", {"--list"}},
      {"--f", {"--force"}},
      {"--j", {"--jobs"}},
      {"--",
       {"--batch", "--check", "--force", "--help", "--jobs", "--list", "--pack", "--script", "--update", "--verbose",
        "--verify", "--version"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_THAT(Complete({"zipquillon", c.typed}, dir.path()), ElementsAreArray(c.offered));
  }
  // After other options too.
  EXPECT_THAT(Complete({"zipquillon", "--check", "--b"}, dir.path()), ElementsAreArray({"--batch"}));
  // The number after --jobs is no file name.
  dir.Write("app.qln");
  EXPECT_THAT(Complete({"zipquillon", "--pack", "--jobs", ""}, dir.path()), ::testing::IsEmpty());
  EXPECT_THAT(Complete({"zipquillon", "--jobs", "4", ""}, dir.path()), ElementsAreArray({"app.qln"}));
}

TEST_F(Completion, TheArgumentIsAProjectFileOrADirectoryOnTheWayToOne) {
  TempDir dir;
  dir.Write("app.qln");
  dir.Write("APP2.QLN");
  dir.Write("app.txt");
  dir.Write("notes");
  dir.Mkdir("apps");
  dir.Write("apps/inner.qln");
  EXPECT_THAT(Complete({"zipquillon", ""}, dir.path()), ElementsAreArray({"APP2.QLN", "app.qln", "apps"}));
  EXPECT_THAT(Complete({"zipquillon", "--pack", "app"}, dir.path()), ElementsAreArray({"app.qln", "apps"}));
  EXPECT_THAT(Complete({"zipquillon", "apps/"}, dir.path()), ElementsAreArray({"apps/inner.qln"}));
}

}  // namespace
