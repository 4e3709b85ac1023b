#pragma once
// Failures shown in the standard error box (the ErrorBox service).
#include <exception>
#include <string>

namespace zq::ui {

// Shows ErrorBoxText(message) in the error box.
void ShowError(const std::string& message);

// Runs `fn`; any failure ends up in the standard error box.
template <class F>
void Guarded(F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    ShowError(e.what());
  }
}

}  // namespace zq::ui
