/*
 * Pins the exact wording of errors on their way from an errno value to a message box. One errno
 * mapping gives short texts that IoError carries, another gives the C library's words as a
 * translatable message, and two helpers shape the finished text for the box. The tests share no
 * state and compare whole strings, so a change of a single byte in a text fails here.
 */
#include "platform/error.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace zq {
namespace {

TEST(Errors, ErrnoTexts) {
  struct Case {
    int code;
    const char* text;
  } cases[] = {
      {ENOENT, "File not found"},      {ENOTDIR, "File not found"},   {ENAMETOOLONG, "Invalid filename"},
      {EINVAL, "Invalid filename"},    {EMFILE, "Too many open files"}, {ENFILE, "Too many open files"},
      {EACCES, "File access denied"},  {EPERM, "File access denied"}, {EIO, "I/O error 5"},
      {ELOOP, "I/O error 40"},
  };
  // Several codes may share one text, and a code without its own gets its number: EIO is 5 on
  // Linux, hence "I/O error 5".
  for (const auto& c : cases) {
    EXPECT_EQ(ErrnoMessage(c.code).English(), c.text) << c.code;
    // The exception keeps the original code, so ENOENT and ENOTDIR stay distinguishable although
    // what() reads the same for both.
    IoError e(c.code);
    EXPECT_STREQ(e.what(), c.text);
    EXPECT_EQ(e.code(), c.code);
  }
}

// The system's words stay the C library's, byte for byte, for every errno
// value; those the program knows carry their pattern, so that a window can
// translate them, and the rest are shown as they stand.
TEST(Errors, SystemWordsAreTheLibrarysWithAPatternWhereKnown) {
  int known = 0;
  for (int code = 0; code < 140; ++code) {
    const Message m = SystemErrorMessage(code);
    EXPECT_EQ(m.English(), SystemErrorText(code)) << code;
    // A message without parts is its own pattern; otherwise the pattern is the verbatim one.
    if (m.parts().empty()) {
      ++known;
      EXPECT_STREQ(m.pattern(), SystemErrorText(code).c_str());
    } else {
      EXPECT_STREQ(m.pattern(), msg::kVerbatim.english()) << code;
    }
  }
  EXPECT_STREQ(SystemErrorMessage(ENOENT).pattern(), msg::kNoSuchFileOrDirectory.english());
  EXPECT_STREQ(SystemErrorMessage(EISDIR).pattern(), msg::kIsADirectory.english());
  EXPECT_STREQ(SystemErrorMessage(EMFILE).pattern(), msg::kTooManyOpenFiles.english());
  // Giving another errno below 140 its own pattern changes this count.
  EXPECT_EQ(known, 32);
  EXPECT_EQ(SystemErrorMessage(-7).English(), SystemErrorText(-7));
}

TEST(Errors, ErrorBoxAddsFullStopAfterLettersAndDigits) {
  struct Case {
    const char* message;
    const char* shown;
  } cases[] = {
      {"File not found", "File not found."},
      {"I/O error 5", "I/O error 5."},
      {"List index out of bounds (-1)", "List index out of bounds (-1)"},
      {"Done.", "Done."},
      {"Cannot create file /tmp/out/", "Cannot create file /tmp/out/."},  // "/" comes after "."
      {"ends in a dash -", "ends in a dash -"},
      {"ends in a comma,", "ends in a comma,"},
      {"caf\xc3\xa9", "caf\xc3\xa9."},
      {"", ""},
  };
  // The rows fit a comparison of the last byte, taken as unsigned, with "." (0x2E): ")" , "," and
  // "-" lie below it and get no stop, while 0xA9 lies above.
  for (const auto& c : cases) EXPECT_EQ(ErrorBoxText(c.message), c.shown) << c.message;
}

TEST(Errors, BoxMessageKeepsTheTwoEndsOfALongText) {
  const std::string e = "\xC3\xA9";  // one character, two bytes: never split
  struct Case {
    std::string text, shown;
  } cases[] = {
      {"short", "short"},
      {std::string(400, 'a'), std::string(400, 'a')},
      {std::string(200, 'a') + "b" + std::string(200, 'c'), std::string(200, 'a') + "..." + std::string(200, 'c')},
      {std::string(100000, 'x'), std::string(200, 'x') + "..." + std::string(200, 'x')},
  };
  // The limit is 400: 401 characters lose their middle one, although the result, 200 + 3 + 200, is
  // longer.
  for (const Case& c : cases) EXPECT_EQ(BoxMessage(c.text), c.shown) << c.text.size();
  // Lengths count characters, not bytes: each kept end is 200 characters in 400 bytes.
  std::string wide;
  for (int i = 0; i < 1000; ++i) wide += e;
  std::string ends;
  for (int i = 0; i < 200; ++i) ends += e;
  EXPECT_EQ(BoxMessage(wide), ends + "..." + ends);
}

}  // namespace
}  // namespace zq
