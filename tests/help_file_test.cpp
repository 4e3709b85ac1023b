// The help file reader: the format, the refusals and the shipped files.
#include "files/help_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/error.h"
#include "test_support.h"

namespace zq {
namespace {

using ::testing::AllOf;
using ::testing::Property;
using ::testing::ResultOf;
using ::testing::StartsWith;
using ::testing::Throws;
using ::testing::ThrowsMessage;

// One text carries the whole format and mixes CR LF with LF endings, so a change to one line of it
// shifts the counts checked below. Topic 10 links to topic 20, which stands later in the text, so
// link titles can be filled in only once every topic is known.
TEST(HelpFileFormat, ReadsTopicsKeywordsParagraphsItemsAndMarks) {
  const HelpFile file = ParseHelpFile(
      "; a comment\r\n"
      "title: Demo Help\r\n"
      "contents: 20\r\n"
      "\r\n"
      "== 10 First topic\r\n"
      "keywords: alpha; beta ;; gamma\r\n"
      "keywords: delta\r\n"
      "One paragraph\r\n"
      "  over two lines.\r\n"
      "\r\n"
      "- an item with *bold words*\r\n"
      "  continued\r\n"
      "- a link to [[20]] and [[20|there]]\r\n"
      "\n"
      "\\- not an item, \\*not bold\\*, a \\\\ backslash\n"
      "; a comment inside a topic\n"
      "== 20 Second topic\n"
      "keywords: only keywords\n");
  EXPECT_EQ(file.title, "Demo Help");
  ASSERT_EQ(file.topics.size(), 2u);
  ASSERT_NE(file.ContentsTopic(), nullptr);
  // Context 20 is the second topic, so this result comes from the contents line and not from the
  // fallback to the first topic.
  EXPECT_EQ(file.ContentsTopic()->context, 20);

  const HelpTopic& t = *file.Find(10);
  EXPECT_EQ(t.title, "First topic");
  // The empty piece between the two semicolons is dropped, blanks around a keyword are trimmed,
  // and the second keywords line adds to the first.
  EXPECT_EQ(t.keywords, (std::vector<std::string>{"alpha", "beta", "gamma", "delta"}));
  // Four entries: the paragraph joined from two lines, two items and the escaped line. A new "- "
  // ends the item before it without a blank line, and comment lines add nothing.
  ASSERT_EQ(t.body.size(), 4u);
  EXPECT_FALSE(t.body[0].bullet);
  ASSERT_EQ(t.body[0].spans.size(), 1u);
  EXPECT_EQ(t.body[0].spans[0].text, "One paragraph over two lines.");

  EXPECT_TRUE(t.body[1].bullet);
  ASSERT_EQ(t.body[1].spans.size(), 3u);
  EXPECT_EQ(t.body[1].spans[0].text, "an item with ");
  EXPECT_EQ(t.body[1].spans[1].kind, HelpSpan::kEmphasis);
  EXPECT_EQ(t.body[1].spans[1].text, "bold words");
  // The blank that joins the continuation line belongs to the plain text after the emphasis, hence
  // the leading space.
  EXPECT_EQ(t.body[1].spans[2].text, " continued");

  // Text, link, text, link: the links sit at 1 and 3.
  ASSERT_EQ(t.body[2].spans.size(), 4u);
  EXPECT_EQ(t.body[2].spans[1].kind, HelpSpan::kLink);
  EXPECT_EQ(t.body[2].spans[1].target, 20);
  EXPECT_EQ(t.body[2].spans[1].text, "Second topic");  // the target's title
  EXPECT_EQ(t.body[2].spans[3].text, "there");

  EXPECT_FALSE(t.body[3].bullet);
  ASSERT_EQ(t.body[3].spans.size(), 1u);
  // The C++ literal doubles each backslash, so the file holds \- and \*. Each escape yields the
  // bare character, and the single span shows that the escaped stars opened no emphasis.
  EXPECT_EQ(t.body[3].spans[0].text, "- not an item, *not bold*, a \\ backslash");

  EXPECT_TRUE(file.Find(20)->body.empty());
  EXPECT_EQ(file.Find(30), nullptr);
}

TEST(HelpFileFormat, TheFirstTopicIsTheContentsWhenNoneIsNamed) {
  // 7 stands before the smaller 3, so first means file order, not lowest number.
  const HelpFile file = ParseHelpFile("== 7 Seven\n== 3 Three\n");
  EXPECT_EQ(file.ContentsTopic()->context, 7);
  // Empty text is valid: no exception, no topics and so a null contents topic.
  EXPECT_EQ(ParseHelpFile("").ContentsTopic(), nullptr);
}

TEST(HelpFileFormat, BrokenFilesAreRefusedNamingTheLine) {
  struct Case {
    const char* text;
    int line;
  } cases[] = {
      {"== abc Title\n", 1},
      {"== 0 Zero\n", 1},
      {"== 99999999999 Too big\n", 1},
      {"== 12\n", 1},
      {"== 1 A\n== 1 Again\n", 2},
      {"stray text\n== 1 A\n", 1},
      {"contents: 5\n== 1 A\n", 1},
      {"== 1 A\ntext\n*open emphasis\n", 2},
      {"== 1 A\n\nempty ** here\n", 3},
      {"== 1 A\n\n[[2]]\n", 3},
      {"== 1 A\n\n[[x|text]]\n", 3},
      {"== 1 A\n\n[[1 never closed\n", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The number must agree in both places a caller can find it, the line property and the start
    // of the message.
    EXPECT_THAT([&] { ParseHelpFile(c.text); },
                Throws<HelpFormatError>(AllOf(Property(&HelpFormatError::line, c.line),
                                              ResultOf([](const HelpFormatError& e) { return std::string(e.what()); },
                                                       StartsWith("line " + std::to_string(c.line) + ": ")))));
  }
}

TEST(HelpFileFormat, LoadReportsMissingUnreadableAndDamagedFiles) {
  test::TempDir dir;
  const std::string missing = dir / "NONE.HLP";
  const std::string folder = dir.Mkdir("FOLDER.HLP");
  const std::string damaged = dir.Write("BAD.HLP", "== 1 A\n== 1 B\n");
  const std::string pipe = dir / "PIPE.HLP";  // no writer: opening it to read would wait for ever
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  const std::string huge = dir.Write("HUGE.HLP");
  // This is 1073741825 bytes, one more than the limit. Growing the file with truncate writes no
  // data, so the test stays quick.
  ASSERT_EQ(::truncate(huge.c_str(), (1 << 30) + 1), 0);
  struct Case {
    std::string path;
    // The whole text is compared. For a damaged file it joins the path with the parser's own
    // message, line number included.
    std::string message;
  } cases[] = {
      {missing, "The help file " + missing + " was not found."},
      {dir / "NONE.HLP/X.HLP", "The help file " + (dir / "NONE.HLP/X.HLP") + " was not found."},
      {folder, "The help file " + folder + " cannot be read."},
      {pipe, "The help file " + pipe + " cannot be read."},
      {huge, "File " + huge + " is larger than 1 GiB and was not read"},
      {damaged, "The help file " + damaged + " is damaged: line 2: the context 1 is given twice."},
  };
  for (const Case& c : cases) EXPECT_THAT([&] { LoadHelpFile(c.path); }, ThrowsMessage<Error>(c.message)) << c.path;
}

// The help files that ship with the program: readable, every context there.
TEST(HelpFileFormat, TheShippedHelpFilesHoldEveryContextTheProgramAsksFor) {
  const HelpFile main = LoadHelpFile(ZQ_BUILD_HELP_DIR "/ZIPQLN.HLP");
  // The null check must be an ASSERT, since the two lines after it dereference the result.
  for (int context : {100, 110, 120, 2100, 2110, 2120, 9500, 9999}) {
    SCOPED_TRACE(context);
    ASSERT_NE(main.Find(context), nullptr);
    EXPECT_FALSE(main.Find(context)->keywords.empty());
    EXPECT_FALSE(main.Find(context)->body.empty());
  }
  const HelpFile setup = LoadHelpFile(ZQ_BUILD_HELP_DIR "/ZIPTARNWEX.HLP");
  ASSERT_NE(setup.Find(120), nullptr);
  EXPECT_EQ(setup.ContentsTopic()->context, 120);
  // A lower bound, so topics can be added to the file without touching this test.
  EXPECT_GE(setup.topics.size(), 4u);
}

}  // namespace
}  // namespace zq
