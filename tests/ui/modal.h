#pragma once
// Working on a modal window from a test: the call that shows it returns only
// once it is closed, so what the test does in it is queued before the call.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>

namespace zq::ui {

// The modal window open now, if it is a W.
template <class W>
W* ModalWindow() {
  return qobject_cast<W*>(QApplication::activeModalWidget());
}

// Once the event loop runs (in the modal window's exec), `act` gets the modal
// window as a W; a failure when there is none. A window that act leaves open
// is rejected.
template <class W>
void OnModal(std::function<void(W&)> act) {
  QTimer::singleShot(0, [act = std::move(act)] {
    W* window = ModalWindow<W>();
    if (!window) {
      ADD_FAILURE() << "no modal " << W::staticMetaObject.className();
      return;
    }
    act(*window);
    if (window->isVisible()) window->reject();
  });
}

// Runs `open`, which shows a modal W and returns once it is closed; `act`
// works on the window and closes it. A window left open is a failure, and so
// is one that outlives `open`.
template <class W>
void RunModal(const std::function<void()>& open, const std::function<void(W&)>& act) {
  bool ran = false;
  QPointer<W> shown;
  OnModal<W>([&](W& window) {
    ran = true;
    shown = &window;
    act(window);
    // A failed expectation must not leave the window open.
    if (window.isVisible()) ADD_FAILURE() << W::staticMetaObject.className() << " was left open";
  });
  open();
  EXPECT_TRUE(ran);
  EXPECT_TRUE(shown.isNull()) << W::staticMetaObject.className() << " was not released";
}

}  // namespace zq::ui
