/*
 * Runs PackArchivesCommand against a fake runner and checks three things: the status text left in
 * the project, the Error thrown, and the PackJob handed to the runner. A prepared PackResult goes
 * in through the runner before the call, and the job it was given is read from it afterwards, so
 * no archive is written. The first test goes from results to messages, the second from
 * destinations to archive paths or a refusal. In a refusal the runner's job is still empty, which
 * shows that the command stopped before packing.
 */
#include "commands/pack_command.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/replace_file.h"

namespace zq {
namespace {

// Answers with a fixed result and remembers the job it was given.
struct FixedRunner : PackRunner {
  // Set this before the command runs. Left alone it is the empty result, which the command reports
  // without throwing; the destination test relies on that.
  PackResult answer;
  std::optional<PackJob> job;
  PackResult Run(const PackJob& j) override {
    // Copied, because the reference need not outlive the call and the tests look at the job
    // afterwards.
    job = j;
    return answer;
  }
};

TEST(PackArchivesCommand, StatusBarSaysWhatWasMadeWhereAndWhatFailedEachFailureALineOfTheErrorThrownAfter) {
  const Message cannot_read(msg::kCannotReadFile, std::string("/s/x"), std::string("No such file or directory"));
  const Message cannot_write(msg::kCannotWriteFileBecause, std::string("/d/h.zip"), std::string("No space left on device"));
  // Neither made nor carrying an error: the outcome of a category that had nothing to pack. It
  // adds nothing to the status text.
  const PackOutcome none{};
  // Two of these add up to 4 files and 2000 bytes, the "4 files, 2.0 KB" of the first case.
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
  auto result = [](std::array<PackOutcome, kCategoryCount> archives) {
    PackResult r;
    r.archives.assign(archives.begin(), archives.end());
    return r;
  };
  // It differs from the empty result by this flag alone, so the flag has to be what separates
  // "cancelled" from "Nothing to pack".
  PackResult cancelled;
  cancelled.cancelled = true;
  // The block after the loop takes the third case by its index, so a new case belongs at the end.
  const Case cases[] = {
      {result({made, made, none, none}), "Packed 2 archives, 4 files, 2.0 KB into /d/", {}},
      {result({made, none, none, failed}), "Packed 1 archive, 2 files, 1.0 KB into /d/; s.zip failed, the old one was kept",
       {cannot_read}},
      {result({made, full, none, failed}),
       "Packed 1 archive, 2 files, 1.0 KB into /d/; h.zip, s.zip failed, the old ones were kept",
       {cannot_write, cannot_read}},
      {result({none, none, none, failed}), "Packing into /d/ failed for s.zip: the old one was kept", {cannot_read}},
      {result({no_dir_p, no_dir_h, none, none}), "Packing into /d/ failed for p.zip, h.zip: the old ones were kept",
       {no_dir}},
      {PackResult(), "Nothing to pack: the four lists are empty", {}},
      {cancelled, "Packing cancelled: no archive was replaced", {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.status);
    Project project;
    project.Appname = "demo";
    project.DestPath = "/d/";
    project.PackThreads = 3;
    project.Categories[0].Assign({"x"});
    FixedRunner runner;
    runner.answer = k.result;
    // Stays empty when nothing is thrown, so one comparison below serves both the successful and
    // the failing cases.
    std::vector<Message> thrown;
    try {
      PackArchivesCommand(project, runner);
    } catch (const Error& e) {
      thrown = e.lines();
    }
    // Checked after a throw too: the status has to be set before the Error leaves the command.
    EXPECT_EQ(project.StatusText().English(), k.status);
    EXPECT_EQ(thrown, k.thrown);
    ASSERT_TRUE(runner.job.has_value());
    EXPECT_EQ(runner.job->names[0], std::vector<std::string>{"x"});
    EXPECT_EQ(runner.job->threads, 3);
  }
  // The third case fails for h.zip and s.zip, so what() has to join two lines, in the order of the
  // archives.
  try {
    FixedRunner runner;
    runner.answer = cases[2].result;
    Project project;
    project.DestPath = "/d/";
    PackArchivesCommand(project, runner);
    // Without this line a command that returned normally would pass the block unnoticed.
    ADD_FAILURE() << "nothing thrown";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(),
                 "Cannot write file /d/h.zip: No space left on device\n"
                 "Cannot read file /s/x: No such file or directory");
  }
}

// The destination is a folder, and an absolute one: the batch file's prefix
// rule is no place to pack into.
TEST(PackArchivesCommand, TheDestinationIsAnAbsoluteFolder) {
  // The closing slash is optional, and the root must not turn into "//demop.zip". Every refused
  // destination here is relative or empty.
  const struct {
    std::string dest;
    std::string archive;  // the "P" archive; empty: refused before packing
  } cases[] = {
      {"/srv/dist/", "/srv/dist/demop.zip"},
      {"/srv/dist", "/srv/dist/demop.zip"},
      {"/", "/demop.zip"},
      {"ERROR", ""},
      {"dist/", ""},
      {"./", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dest);
    Project project;
    project.Appname = "demo";
    project.DestPath = c.dest;
    project.Categories[0].Assign({"x"});
    FixedRunner runner;
    if (c.archive.empty()) {
      EXPECT_THAT([&] { PackArchivesCommand(project, runner); },
                  ::testing::ThrowsMessage<Error>("Cannot pack into \"" + c.dest +
                                                  "\": the destination must be an absolute folder. Set Destination "
                                                  "Dir. in Setup"));
      // An unset job means the runner was not called.
      EXPECT_FALSE(runner.job.has_value());
    } else {
      PackArchivesCommand(project, runner);
      ASSERT_TRUE(runner.job.has_value());
      EXPECT_EQ(runner.job->archives[0], c.archive);
    }
  }

  // An application name that names no file stops before anything is packed.
  Project project;
  project.Appname = "a/b";
  project.DestPath = "/d/";
  project.Categories[0].Assign({"x"});
  FixedRunner runner;
  EXPECT_THROW(PackArchivesCommand(project, runner), FileWriteError);
  EXPECT_FALSE(runner.job.has_value());
}

}  // namespace
}  // namespace zq
