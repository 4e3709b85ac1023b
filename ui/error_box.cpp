#include "ui/error_box.h"

#include <iostream>

#include "platform/error.h"
#include "ui/byte_text.h"
#include "ui/messages.h"
#include "ui/services.h"

namespace zq::ui {

void ShowError(const std::exception& failure) {
  const std::string text = ErrorBoxText(FromQt(FailureText(failure)));
  const std::string shown = BoxMessage(text);
  // The box shows a readable part; the whole text is kept where it can be read.
  if (shown.size() != text.size()) std::cerr << text << std::endl;
  if (services().error_box) services().error_box->Show(shown);
}

}  // namespace zq::ui
