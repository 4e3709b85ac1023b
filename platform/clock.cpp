#include "platform/clock.h"

#include <langinfo.h>

namespace zq {

namespace {
std::string Format(const std::tm& t, const char* format) {
  char buf[256];
  size_t n = std::strftime(buf, sizeof buf, format, &t);
  return std::string(buf, n);
}
std::tm Now() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  ::localtime_r(&now, &t);
  return t;
}
}  // namespace

std::string DateText(const std::tm& t, const char* format) {
  return Format(t, format ? format : ::nl_langinfo(D_FMT));
}

std::string TimeText(const std::tm& t, const char* format) {
  return Format(t, format ? format : ::nl_langinfo(T_FMT));
}

std::string SystemClock::Date() const { return DateText(Now()); }
std::string SystemClock::Time() const { return TimeText(Now()); }

const Clock& DefaultClock() {
  static const SystemClock clock;
  return clock;
}

}  // namespace zq
