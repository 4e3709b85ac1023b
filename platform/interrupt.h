#pragma once
// Ctrl+C (SIGINT) or SIGTERM during a long step: the step is told to stop and
// clean up, and the program then ends as the signal would have ended it, so
// that a calling shell or make sees the interruption.
#include <atomic>

namespace zq {

class InterruptWatch {
 public:
  InterruptWatch();   // catches SIGINT and SIGTERM
  ~InterruptWatch();  // puts the earlier handlers back
  InterruptWatch(const InterruptWatch&) = delete;
  InterruptWatch& operator=(const InterruptWatch&) = delete;

  // Set once a signal has arrived.
  const std::atomic<bool>& flag() const;
  // The signal that arrived, or 0.
  int signal() const;
  // Ends the process by that signal's default action (it must have arrived).
  [[noreturn]] void Reraise() const;
};

}  // namespace zq
