/*
 * Checks date and time formatting against one hand-filled std::tm, so the expected strings depend
 * on neither the current time nor the time zone. Calls without a pattern must follow the LC_TIME
 * locale in force at that moment. That locale is process-wide, so the test that switches it holds
 * a guard object.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <string>

#include "test_support.h"

namespace zq {
namespace {

using test::TempDir;

std::tm FixedTime() {
  std::tm t{};
  t.tm_year = 2024 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_hour = 14;
  t.tm_min = 7;
  t.tm_sec = 9;
  // Filled by hand, as nothing here normalises the struct: Tuesday is 2, and the zero-based day of
  // the year is 31 + 29 + 5 - 1 = 64.
  t.tm_wday = 2;
  t.tm_yday = 64;
  return t;
}

// Puts the time locale back as it was.
class TimeLocale {
 public:
  // A null locale only queries; the name is copied because later setlocale calls may overwrite the
  // returned string.
  TimeLocale() : saved_(std::setlocale(LC_TIME, nullptr)) {}
  ~TimeLocale() { std::setlocale(LC_TIME, saved_.c_str()); }

 private:
  std::string saved_;
};

TEST(DateTime, FixedFormat) {
  const std::tm t = FixedTime();
  EXPECT_EQ(DateText(t, "%d.%m.%Y"), "05.03.2024");
  EXPECT_EQ(TimeText(t, "%I:%M:%S %p"), "02:07:09 PM");
  EXPECT_EQ(DateText(t, ""), "");
  // Longer than any fixed buffer would hold.
  std::string longfmt;
  for (int i = 0; i < 100; ++i) longfmt += "%Y-%m-%d ";
  // Each repeat yields ten date characters plus a space, hence 11.
  EXPECT_EQ(DateText(t, longfmt.c_str()).size(), 100u * 11);
}

TEST(DateTime, LocaleFormatsAreReadAtEveryUse) {
  TimeLocale restore;
  const std::tm t = FixedTime();
  ASSERT_NE(std::setlocale(LC_TIME, "C"), nullptr);
  EXPECT_EQ(DateText(t), "03/05/24");
  EXPECT_EQ(TimeText(t), "14:07:09");

  // A second locale with other formats; compiled on the spot when none is installed.
  TempDir tmp;
  const char* other = nullptr;
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
    if (std::setlocale(LC_TIME, name)) {
      other = name;
      break;
    }
  if (!other && ::access("/usr/share/i18n/locales/de_DE", R_OK) == 0) {
    const std::string cmd = "localedef -i de_DE -f ISO-8859-1 " + (tmp / "de_DE") + " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) == 0) {
      ::setenv("LOCPATH", tmp.path().c_str(), 1);
      // Must run while LOCPATH is set, since setlocale searches that directory.
      if (std::setlocale(LC_TIME, "de_DE")) other = "de_DE";
      ::unsetenv("LOCPATH");
    }
  }
  if (!other) GTEST_SKIP() << "no de_DE locale and no way to make one";
  EXPECT_EQ(DateText(t), "05.03.2024");
  EXPECT_EQ(TimeText(t), "14:07:09");
  // Switching back shows that the German format was not kept.
  std::setlocale(LC_TIME, "C");
  EXPECT_EQ(DateText(t), "03/05/24");
}

TEST(DateTime, FixedClock) {
  FixedClock clock("03/05/24", "14:07:09");
  const Clock& c = clock;
  EXPECT_EQ(c.Date(), "03/05/24");
  EXPECT_EQ(c.Time(), "14:07:09");
}

}  // namespace
}  // namespace zq
