#pragma once
// libarchive converts names between the pax records' UTF-8 and the charset
// of the thread's locale, and marks a header binary where that fails: in a
// UTF-8 locale every valid name keeps its bytes, whatever locale the program
// runs in. The tar writer and reader work in it.
#include <locale.h>

#include <stdexcept>

namespace zq::zip {

inline locale_t Utf8Locale() {
  static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  if (!utf8) throw std::runtime_error("the C.UTF-8 locale is missing");
  return utf8;
}

class InUtf8Locale {
 public:
  InUtf8Locale() : old_(::uselocale(Utf8Locale())) {}
  ~InUtf8Locale() { ::uselocale(old_); }
  InUtf8Locale(const InUtf8Locale&) = delete;
  InUtf8Locale& operator=(const InUtf8Locale&) = delete;

 private:
  locale_t old_;
};

}  // namespace zq::zip
