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

TEST(PackArchivesCommand, StatusBarSaysWhatWasMadeAndEachFailureIsALineOfTheErrorThrownAfter) {
  const Message cannot_read(msg::kCannotReadFile, std::string("/s/x"), std::string("No such file or directory"));
  const Message cannot_write(msg::kCannotWriteFileBecause, std::string("/d/h.zip"), std::string("No space left on device"));
  PackOutcome made{true, "/d/p.zip", 2, 1000, {}};
  PackOutcome failed{false, "/d/s.zip", 0, 0, cannot_read};
  PackOutcome full{false, "/d/h.zip", 0, 0, cannot_write};
  // One destination that cannot be made fails every archive in it: said once.
  const Message no_dir(msg::kCannotCreateDirectory, std::string("/d"), std::string("Permission denied"));
  PackOutcome no_dir_p{false, "/d/p.zip", 0, 0, no_dir}, no_dir_h{false, "/d/h.zip", 0, 0, no_dir};
  struct Case {
    PackResult result;
    std::string status;
    std::vector<Message> thrown;
  };
  const Case cases[] = {
      {{{made, made, {}, {}}, false}, "Packed 2 archives, 4 files, 2.0 KB", {}},
      {{{made, full, {}, failed}, false}, "Packed 1 archive, 2 files, 1.0 KB", {cannot_write, cannot_read}},
      {{{no_dir_p, no_dir_h, {}, {}}, false}, "Packed 0 archives, 0 files, 0 bytes", {no_dir}},
      {{{}, true}, "Packing cancelled: no archive was replaced", {}},
  };
  for (const Case& k : cases) {
    Project project;
    project.Appname = "demo";
    project.Categories[0].Assign({"x"});
    FixedRunner runner;
    runner.answer = k.result;
    std::vector<Message> thrown;
    try {
      PackArchivesCommand(project, runner);
    } catch (const Error& e) {
      thrown = e.lines();
    }
    EXPECT_EQ(project.StatusText().English(), k.status);
    EXPECT_EQ(thrown, k.thrown);
    ASSERT_TRUE(runner.job.has_value());
    EXPECT_EQ(runner.job->names[0], std::vector<std::string>{"x"});
  }
  try {
    FixedRunner runner;
    runner.answer = cases[1].result;
    Project project;
    PackArchivesCommand(project, runner);
    ADD_FAILURE() << "nothing thrown";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(),
                 "Cannot write file /d/h.zip: No space left on device\n"
                 "Cannot read file /s/x: No such file or directory");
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
