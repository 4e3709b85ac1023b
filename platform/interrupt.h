#pragma once
// A signal that asks the program to end (Ctrl+C's SIGINT, SIGTERM, SIGHUP of
// a closed terminal, SIGQUIT) during a command: the step is told to stop and
// clean up, and the program then ends as the signal would have ended it, so
// that a calling shell or make sees the interruption.
#include <atomic>

#include "platform/error.h"

namespace zq {

class InterruptWatch {
 public:
  InterruptWatch();   // catches SIGINT, SIGTERM, SIGHUP and SIGQUIT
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

// True once a signal has arrived while an InterruptWatch is alive: a file
// being replaced then stops, keeps the old file and removes its temporary one.
bool InterruptRequested();

// Thrown by a step that stopped for InterruptRequested().
class Interrupted : public Error {
 public:
  Interrupted() : Error(Message(msg::kInterrupted)) {}
};

}  // namespace zq
