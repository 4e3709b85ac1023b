// What a window shows of bytes: valid UTF-8 as it is, every other byte
// spelled out, and the round trip through the window lossless.
#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <utility>

#include "ui/byte_text.h"

namespace zq::ui {
namespace {

TEST(ShownTextTest, BytesThatAreNotUtf8AreSpelledOut) {
  const std::pair<std::string, QString> cases[] = {
      {"plain.txt", "plain.txt"},
      {"caf\xc3\xa9.txt", QString::fromUtf8("caf\xc3\xa9.txt")},  // valid UTF-8 stays
      {"caf\xe9.txt", "caf\\xE9.txt"},
      {"bad\xff\xfe.txt", "bad\\xFF\\xFE.txt"},
      {"bad\xfe\xff.txt", "bad\\xFE\\xFF.txt"},
      {"cut\xe2\x82", "cut\\xE2\\x82"},                                      // a sequence cut short
      {"\xc0\xaf", "\\xC0\\xAF"},                                            // an overlong "/"
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},                                  // an encoded surrogate
      {"\xf0\x9f\x98\x80\xff", QString::fromUtf8("\xf0\x9f\x98\x80") + "\\xFF"},  // after a pair
      {"\x80\xbf", "\\x80\\xBF"},                                            // lone continuation bytes
      {"", ""},
  };
  for (const auto& [bytes, shown] : cases) {
    EXPECT_EQ(ShownText(bytes), shown) << shown.toStdString();
    EXPECT_EQ(FromQt(ToQt(bytes)), bytes);  // what the windows keep is still lossless
  }
}

}  // namespace
}  // namespace zq::ui
