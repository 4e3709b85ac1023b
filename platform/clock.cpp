/*
 * Turns a broken-down time into text through strftime, with the caller's pattern or the one from
 * the C library's locale, and reads a timestamp in seconds from the environment. SystemClock takes
 * a new local time for each call, so a date and a time asked for one after the other can fall on
 * either side of midnight.
 */
#include "platform/clock.h"

#include <langinfo.h>

#include <cstdlib>

namespace zq {

namespace {
std::string Format(const std::tm& t, const char* format) {
  // strftime returns 0 both for an empty result and for a short buffer.
  std::string buf(64, '\0');
  for (;;) {
    size_t n = std::strftime(buf.data(), buf.size(), format, &t);
    // The sizes tried are 64, 256, 1024 and 4096; an empty result goes through all four before it
    // is returned.
    if (n > 0 || buf.size() >= 4096) {
      buf.resize(n);
      return buf;
    }
    buf.resize(buf.size() * 4);
  }
}

// The locale's pattern, or the fallback when it gives none.
const char* LocaleFormat(nl_item item, const char* fallback) {
  const char* f = ::nl_langinfo(item);
  return (f && *f) ? f : fallback;
}
std::tm Now() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  ::localtime_r(&now, &t);
  return t;
}
}  // namespace

std::string DateText(const std::tm& t, const char* format) {
  return Format(t, format ? format : LocaleFormat(D_FMT, "%m/%d/%y"));
}

std::string TimeText(const std::tm& t, const char* format) {
  return Format(t, format ? format : LocaleFormat(T_FMT, "%H:%M:%S"));
}

std::string SystemClock::Date() const { return DateText(Now()); }
std::string SystemClock::Time() const { return TimeText(Now()); }

const Clock& DefaultClock() {
  static const SystemClock clock;
  return clock;
}

std::optional<int64_t> SourceDateEpoch() {
  const char* text = std::getenv("SOURCE_DATE_EPOCH");
  if (!text || !*text) return std::nullopt;
  int64_t value = 0;
  for (const char* p = text; *p; ++p) {
    // Tested before multiplying, so value * 10 + 9 cannot overflow.
    if (*p < '0' || *p > '9' || value > (INT64_MAX - 9) / 10) return std::nullopt;
    value = value * 10 + (*p - '0');
  }
  return value;
}

}  // namespace zq
