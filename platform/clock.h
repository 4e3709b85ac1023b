#pragma once
// Date and time text in the user's locale, read afresh at every use.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

namespace zq {

// strftime of `t` with `format`; a null format takes nl_langinfo(D_FMT) / (T_FMT)
// of the C library's current locale.
std::string DateText(const std::tm& t, const char* format = nullptr);
std::string TimeText(const std::tm& t, const char* format = nullptr);

// The clock the outputs stamp themselves with; tests pass a fixed one.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::string Date() const = 0;  // read first
  virtual std::string Time() const = 0;
};

// Local time in the locale's formats, one clock read per call.
class SystemClock : public Clock {
 public:
  std::string Date() const override;
  std::string Time() const override;
};

// Fixed texts, for tests and benchmarks.
class FixedClock : public Clock {
 public:
  FixedClock(std::string date, std::string time) : date_(std::move(date)), time_(std::move(time)) {}
  std::string Date() const override { return date_; }
  std::string Time() const override { return time_; }

 private:
  std::string date_, time_;
};

const Clock& DefaultClock();

// SOURCE_DATE_EPOCH from the environment (the reproducible-builds convention):
// seconds since the epoch in decimal digits; anything else counts as unset.
std::optional<int64_t> SourceDateEpoch();

}  // namespace zq
