/*
 * Turns a signal that would end the process into a flag that running work polls. The constructor
 * installs one handler, which records the signal number and sets the flag; InterruptRequested
 * reports it until the destructor restores the saved actions. The state is process-wide, so only
 * one watch may live at a time.
 */
#include "platform/interrupt.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace zq {

namespace {

std::atomic<bool> g_interrupted{false};
std::atomic<bool> g_watching{false};
volatile sig_atomic_t g_signal = 0;
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
struct sigaction g_old[std::size(kSignals)];

void OnSignal(int signo) {
  // Stored before the flag, so whoever sees the flag set also finds the number.
  g_signal = signo;
  g_interrupted.store(true);
}

}  // namespace

InterruptWatch::InterruptWatch() {
  // Cleared before the handlers go in, so that a signal arriving during the loop is kept.
  g_interrupted.store(false);
  g_signal = 0;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < std::size(kSignals); ++i) {
    ::sigaction(kSignals[i], &action, &g_old[i]);
    // A signal that whoever started us ignores (a background job's SIGINT,
    // nohup's SIGHUP) stays ignored.
    if (g_old[i].sa_handler == SIG_IGN) ::sigaction(kSignals[i], &g_old[i], nullptr);
  }
  g_watching.store(true);
}

InterruptWatch::~InterruptWatch() {
  g_watching.store(false);
  for (size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &g_old[i], nullptr);
}

bool InterruptRequested() { return g_watching.load(std::memory_order_relaxed) && g_interrupted.load(); }

const std::atomic<bool>& InterruptWatch::flag() const { return g_interrupted; }

int InterruptWatch::signal() const { return g_signal; }

void InterruptWatch::Reraise() const {
  const int signo = g_signal;
  // Death by a default action skips the stdio flush of a normal exit.
  std::fflush(nullptr);
  ::signal(signo, SIG_DFL);
  ::raise(signo);
  std::_Exit(128 + signo);  // the signal was blocked or ignored by whoever started us
}

}  // namespace zq
