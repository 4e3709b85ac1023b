#pragma once
// Failures shown in the standard error box (the ErrorBox service).
#include <exception>

namespace zq::ui {

// Shows what the failure says, in the window's language (FailureText), with
// ErrorBoxText's full stop and shortened by BoxMessage.
void ShowError(const std::exception& failure);

// Runs `fn`; any failure ends up in the standard error box.
template <class F>
void Guarded(F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    ShowError(e);
  }
}

}  // namespace zq::ui
