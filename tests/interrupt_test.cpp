#include "platform/interrupt.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zq {
namespace {

TEST(InterruptWatchTest, ASignalSetsTheFlagAndTheOldHandlerComesBack) {
  for (const int signo : {SIGINT, SIGTERM}) {
    {
      InterruptWatch watch;
      EXPECT_FALSE(watch.flag().load());
      ASSERT_EQ(::raise(signo), 0);  // caught: the test goes on
      EXPECT_TRUE(watch.flag().load());
      EXPECT_EQ(watch.signal(), signo);
    }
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

}  // namespace
}  // namespace zq
