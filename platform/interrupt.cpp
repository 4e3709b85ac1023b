#include "platform/interrupt.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>

namespace zq {

namespace {

std::atomic<bool> g_interrupted{false};
volatile sig_atomic_t g_signal = 0;
struct sigaction g_old_int, g_old_term;

void OnSignal(int signo) {
  g_signal = signo;
  g_interrupted.store(true);
}

}  // namespace

InterruptWatch::InterruptWatch() {
  g_interrupted.store(false);
  g_signal = 0;
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGINT, &action, &g_old_int);
  ::sigaction(SIGTERM, &action, &g_old_term);
  // A signal that whoever started us ignores (a background job's SIGINT) stays ignored.
  if (g_old_int.sa_handler == SIG_IGN) ::sigaction(SIGINT, &g_old_int, nullptr);
  if (g_old_term.sa_handler == SIG_IGN) ::sigaction(SIGTERM, &g_old_term, nullptr);
}

InterruptWatch::~InterruptWatch() {
  ::sigaction(SIGINT, &g_old_int, nullptr);
  ::sigaction(SIGTERM, &g_old_term, nullptr);
}

const std::atomic<bool>& InterruptWatch::flag() const { return g_interrupted; }

int InterruptWatch::signal() const { return g_signal; }

void InterruptWatch::Reraise() const {
  const int signo = g_signal;
  std::fflush(nullptr);
  ::signal(signo, SIG_DFL);
  ::raise(signo);
  std::_Exit(128 + signo);  // the signal was blocked or ignored by whoever started us
}

}  // namespace zq
