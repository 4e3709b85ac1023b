#include "commands/pack_command.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/replace_file.h"

namespace zq {
namespace {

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
    EXPECT_EQ(project.StatusText().English(), k.status);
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

}  // namespace
}  // namespace zq
