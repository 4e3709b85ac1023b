#include "platform/message.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <type_traits>

#include "platform/error.h"
#include "platform/message_patterns.h"

namespace zq {
namespace {

constexpr MessagePattern kTwo{"Cannot read %1: %2"};
constexpr MessagePattern kOne{"Refused \"%1\""};

// A bare literal is neither a pattern nor a part: a text that the
// translation tools never saw cannot become a message.
static_assert(!std::is_constructible_v<Message, const char*>);
static_assert(!std::is_constructible_v<Message, const char*, std::string>);
static_assert(!std::is_constructible_v<MessagePart, const char*>);

TEST(Messages, EnglishPutsThePartsInOnePass) {
  struct Case {
    Message message;
    std::string english;
  } cases[] = {
      {Message(kTwo, std::string("a.txt"), Message(msg::kFileNotFound)), "Cannot read a.txt: File not found"},
      // A part that looks like a placeholder is a name: it stays as it is.
      {Message(kTwo, std::string("%2"), std::string("x")), "Cannot read %2: x"},
      {Message(kOne, std::string("\xff\x01")), "Refused \"\xff\x01\""},
      {Message(msg::kIoError, 40), "I/O error 40"},
      // Parts missing: the placeholders stay.
      {Message(kTwo, std::string("a")), "Cannot read a: %2"},
      {Message(), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.message.English(), c.english) << c.english;
}

TEST(Messages, KeepThePatternAndItsParts) {
  const Message m(kTwo, std::string("a.txt"), Message(kOne, std::string("b")));
  EXPECT_STREQ(m.pattern(), kTwo.english());
  ASSERT_EQ(m.parts().size(), 2u);
  EXPECT_FALSE(m.parts()[0].is_message());
  EXPECT_EQ(m.parts()[0].name(), "a.txt");
  ASSERT_TRUE(m.parts()[1].is_message());
  EXPECT_EQ(m.parts()[1].message(), Message(kOne, std::string("b")));
  EXPECT_FALSE(m == Message(kTwo, std::string("a.txt"), std::string("Refused \"b\"")));
}

TEST(Messages, AnErrorOfSeveralLinesKeepsEachLine) {
  const Error e({Message(kOne, std::string("a")), Message(kTwo, std::string("b"), Message(msg::kFileNotFound))});
  EXPECT_STREQ(e.what(), "Refused \"a\"\nCannot read b: File not found");
  ASSERT_EQ(e.lines().size(), 2u);
  EXPECT_EQ(e.lines()[1].parts()[0].name(), "b");
  const IoError io(ENOENT);
  EXPECT_STREQ(io.message().pattern(), msg::kFileNotFound.english());
}

}  // namespace
}  // namespace zq
