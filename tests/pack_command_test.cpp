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
  PackResult answer;
  std::optional<PackJob> job;
  PackResult Run(const PackJob& j) override {
    job = j;
    return answer;
  }
};

TEST(PackArchivesCommand, StatusBarSaysWhatWasMadeWhereAndWhatFailedThenFailuresAreThrown) {
  PackOutcome made{true, "/d/p.zip", 2, 1000, ""};
  PackOutcome failed{false, "/d/s.zip", 0, 0, "Cannot read file /s/x: No such file or directory"};
  const PackOutcome none{};
  PackOutcome full{false, "/d/h.zip", 0, 0, "Cannot write file /d/h.zip: No space left on device"};
  struct Case {
    PackResult result;
    std::string status;
    std::string thrown;
  };
  auto result = [](std::array<PackOutcome, kCategoryCount> archives) {
    PackResult r;
    r.archives = archives;
    return r;
  };
  PackResult cancelled;
  cancelled.cancelled = true;
  const Case cases[] = {
      {result({made, made, {}, {}}), "Packed 2 archives, 4 files, 2.0 KB into /d/", ""},
      {result({made, {}, {}, failed}), "Packed 1 archive, 2 files, 1.0 KB into /d/; s.zip failed, the old one was kept",
       failed.error},
      {result({made, full, {}, failed}),
       "Packed 1 archive, 2 files, 1.0 KB into /d/; h.zip, s.zip failed, the old ones were kept",
       full.error + "\n" + failed.error},
      {result({none, {}, {}, failed}), "Packing into /d/ failed for s.zip: the old one was kept", failed.error},
      {result({none, full, {}, failed}), "Packing into /d/ failed for h.zip, s.zip: the old ones were kept",
       full.error + "\n" + failed.error},
      {PackResult(), "Nothing to pack: the four lists are empty", ""},
      {cancelled, "Packing cancelled: no archive was replaced", ""},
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
    EXPECT_EQ(runner.job->threads, 3);
  }
}

// The destination is a folder, and an absolute one: the batch file's prefix
// rule is no place to pack into.
TEST(PackArchivesCommand, TheDestinationIsAnAbsoluteFolder) {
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
