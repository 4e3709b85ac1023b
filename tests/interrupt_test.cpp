#include "platform/interrupt.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/replace_file.h"
#include "test_support.h"

namespace zq {
namespace {

TEST(InterruptWatchTest, ASignalSetsTheFlagAndTheOldHandlerComesBack) {
  for (const int signo : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    {
      InterruptWatch watch;
      EXPECT_FALSE(watch.flag().load());
      ASSERT_EQ(::raise(signo), 0);  // caught: the test goes on
      EXPECT_TRUE(watch.flag().load());
      EXPECT_EQ(watch.signal(), signo);
      EXPECT_TRUE(InterruptRequested());
    }
    EXPECT_FALSE(InterruptRequested());  // nobody watches any more
    struct sigaction now {};
    ::sigaction(signo, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
  }
}

TEST(InterruptWatchTest, AnIgnoredSignalStaysIgnoredAndReraiseEndsByTheSignal) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGINT, SIG_IGN);
    InterruptWatch watch;
    ::raise(SIGINT);
    if (watch.flag().load()) ::_exit(1);
    ::raise(SIGTERM);
    if (!watch.flag().load()) ::_exit(2);
    watch.Reraise();
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

// A file being replaced when a signal arrives stops: the old file stays,
// and no temporary file is left, whether the file is written by rename or
// in place; without a watch (the window) nothing stops.
TEST(InterruptWatchTest, ASignalStopsAReplacementAndKeepsTheOldFile) {
  test::TempDir dir;
  const std::string out = dir.Write("out.txt", "old");
  auto produce = [](ChunkedOutput& chunks) {
    chunks.Append(std::string(ChunkedOutput::kChunk, 'a'));
    ::raise(SIGINT);  // arrives between two pieces of a big file
    chunks.Append(std::string(ChunkedOutput::kChunk, 'b'));
  };
  for (const bool second_name : {false, true}) {
    SCOPED_TRACE(second_name ? "in place" : "by rename");
    if (second_name) {
      ASSERT_EQ(::link(out.c_str(), (dir / "other").c_str()), 0);
    }
    const auto entries = test::DirectoryEntries(dir.path());
    {
      InterruptWatch watch;
      EXPECT_THROW(ReplaceFile(out, produce), Interrupted);
      EXPECT_EQ(watch.signal(), SIGINT);
    }
    EXPECT_EQ(test::ReadFile(out), "old");
    EXPECT_EQ(test::DirectoryEntries(dir.path()), entries);
  }
  {
    InterruptWatch watch;
    ::raise(SIGTERM);  // before the write: the last check before the rename stops it
    EXPECT_THROW(ReplaceFile(dir / "small.txt", "x"), Interrupted);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "small.txt"));
  ReplaceFile(dir / "small.txt", "x");
  EXPECT_EQ(test::ReadFile(dir / "small.txt"), "x");
}

}  // namespace
}  // namespace zq
