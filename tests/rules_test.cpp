// Rules: their stored text, the first that matches deciding, and counting
// what each takes.
#include "core/rules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/error.h"

namespace zq {
namespace {

using testing::Property;
using testing::Throws;

// A rule's place in the texts is its index in the set, and the tests below expect those indexes
// from FirstMatch.
RuleSet Rules(const std::vector<std::string>& texts) {
  std::vector<Rule> rules;
  for (const std::string& text : texts) rules.push_back(ParseRule(text));
  return RuleSet(std::move(rules));
}

// Parses each text and writes it back, so nothing may be trimmed or normalised on the way. In "P
// two blanks " the second blank and the last one belong to the pattern. "\xe9t\xe9" is not valid
// UTF-8 and must pass through byte for byte.
TEST(Rules, TextIsALetterABlankAndThePatternAsItStands) {
  const struct {
    const char* text;
    RuleCategory category;
    const char* pattern;
  } cases[] = {
      {"P bin/*", RuleCategory::kProgram, "bin/*"},   {"H share/doc/", RuleCategory::kHelp, "share/doc/"},
      {"D *.dat", RuleCategory::kData, "*.dat"},      {"S src/", RuleCategory::kSource, "src/"},
      {"T *.o", RuleCategory::kTrash, "*.o"},         {"U *.tmp", RuleCategory::kUnused, "*.tmp"},
      {"P  two blanks ", RuleCategory::kProgram, " two blanks "},  // every byte after the first blank
      {"D \xe9t\xe9", RuleCategory::kData, "\xe9t\xe9"},
  };
  for (const auto& c : cases) {
    const Rule rule = ParseRule(c.text);
    EXPECT_EQ(rule.category, c.category) << c.text;
    EXPECT_EQ(rule.pattern.text(), c.pattern);
    EXPECT_EQ(RuleText(rule), c.text);
  }
}

TEST(Rules, RefusalsSayWhatIsWrongAndNameTheKey) {
  const struct {
    const char* text;
    Message why;
  } cases[] = {
      {"", Message(msg::kRuleForm, std::string(""))},
      {"P", Message(msg::kRuleForm, std::string("P"))},
      {"Pbin/*", Message(msg::kRuleForm, std::string("Pbin/*"))},
      {" P *.so", Message(msg::kRuleForm, std::string(" P *.so"))},
      {"X *.so", Message(msg::kRuleCategory, std::string("X"))},
      {"p *.so", Message(msg::kRuleCategory, std::string("p"))},  // the letters are capitals
      {"Prog *.so", Message(msg::kRuleCategory, std::string("Prog"))},
      {"P ", Message(msg::kPatternEmpty)},
      {"P [a-", Message(msg::kPatternOpenClass, std::string("[a-"))},
  };
  for (const auto& c : cases) {
    EXPECT_THAT([&] { ParseRule(c.text); }, Throws<Error>(Property(&Error::message, c.why))) << c.text;
    // With a key the reason stays the same and is only wrapped in a message that names the key.
    const Message keyed(msg::kRuleProblem, std::string("Rule#3"), c.why);
    EXPECT_THAT([&] { ParseRule(c.text, "Rule#3"); }, Throws<Error>(Property(&Error::message, keyed))) << c.text;
  }
  // Checks the English text once, with one message nested in another: the key comes first, then
  // the reason.
  EXPECT_EQ(Message(msg::kRuleProblem, std::string("Rule#3"), Message(msg::kRuleCategory, std::string("X"))).English(),
            "Rule#3: \"X\" is no category: a rule's category is P, H, D, S, T or U");
}

TEST(Rules, TheFirstRuleThatMatchesDecides) {
  // Several paths match more than one rule, and the lowest index wins: "bin/tool.tmp" fits 0 and 2
  // and gives 0, "bin/test/tool" fits 1 and 2 and gives 1, "share/doc/a.txt" fits 4, 5 and 7 and
  // gives 4.
  const RuleSet rules = Rules({
      "U *.tmp",         // 0: an exception: stays unused, whatever follows
      "U **/test/**",    // 1
      "P bin/*",         // 2
      "T *.o",           // 3
      "H share/doc/",    // 4
      "D share/doc/*.txt",  // 5: never reached, 4 takes them first
      "S *.[ch]",        // 6
      "D share/",        // 7
  });
  EXPECT_EQ(rules.size(), 8u);
  const struct {
    const char* path;
    size_t rule;
  } cases[] = {
      {"bin/tool", 2},          {"bin/tool.tmp", 0},         {"bin/test/tool", 1},
      {"src/test/a.c", 1},      {"src/a.c", 6},              {"src/a.o", 3},
      {"share/doc/a.txt", 4},   {"share/doc/a.tmp", 0},      {"share/icons/a.png", 7},
      {"share/test/a.png", 1},  {"README", RuleSet::kNone},  {"a.c", 6},
  };
  // One matcher serves all the cases, so whatever it keeps from one path must not spoil the answer
  // for the next.
  RuleSet::Matcher matcher(rules);
  for (const auto& c : cases) {
    EXPECT_EQ(rules.FirstMatch(c.path), c.rule) << c.path;
    // The array is a temporary that ends with this statement, so each name comes from storage that
    // is gone by the next round.
    EXPECT_EQ(matcher.FirstMatch(NameArray({c.path})[0]), c.rule) << c.path;
  }
  EXPECT_EQ(rules[0].category, RuleCategory::kUnused);
  EXPECT_EQ(RuleSet().FirstMatch("a"), RuleSet::kNone);
}

// The matcher keeps what a folder allows while the folder stays the same:
// also when the caller hands the next folder in the same buffer.
TEST(Rules, MatcherFollowsEveryChangeOfFolder) {
  const RuleSet rules = Rules({"P bin/*", "H doc/*", "D *.dat"});
  // Same order as the rules, so an index from the pattern matcher means the same rule.
  PatternSet patterns({rules[0].pattern, rules[1].pattern, rules[2].pattern});
  PatternSet::Matcher matcher(patterns);
  std::string folder = "bin/";
  EXPECT_EQ(matcher.FirstMatch(folder, "x"), 0u);
  // Turns "bin/" into "doc/" in place. Address and length stay the same, so a matcher that
  // compared only those would still answer 0.
  folder[0] = 'd', folder[1] = 'o', folder[2] = 'c';
  EXPECT_EQ(matcher.FirstMatch(folder, "x"), 1u);
  EXPECT_EQ(matcher.FirstMatch("", "x"), PatternSet::kNone);
  EXPECT_EQ(matcher.FirstMatch("", "x.dat"), 2u);
  EXPECT_EQ(matcher.FirstMatch("bin/", "x.dat"), 0u);

  // Names of two chunks, each keeping its own copy of a folder.
  const NameArray first({"bin/x", "doc/x"}), second({"doc/y", "bin/y", "z.dat"});
  RuleSet::Matcher names(rules);
  // The order changes folder at every step and meets "bin/" and "doc/" from both arrays. Each
  // answer is compared with that of the rule set itself, asked separately for the name.
  for (const Name& name : {first[0], second[0], second[1], first[1], first[0], second[2]})
    EXPECT_EQ(names.FirstMatch(name), rules.FirstMatch(name)) << name;
}

TEST(Rules, CountsWhatEachRuleTakes) {
  const RuleSet rules = Rules({"U *.tmp", "P bin/*", "D *.dat", "S *.dat", "T nothing"});
  const NameArray names({"a.dat", "bin/a.dat", "bin/b", "bin/c.tmp", "lib/a.dat", "lib/b.tmp", "lib/c", "z.dat"});
  // Starts empty; the first call gives it one count for each rule, zeros included.
  std::vector<size_t> counts;
  rules.CountTaken(names, counts);
  EXPECT_EQ(counts, (std::vector<size_t>{2, 2, 3, 0, 0}));  // "S *.dat" comes after "D *.dat": it takes none
  // A second call adds to the counts instead of starting over: "x.tmp" raises the first from 2 to
  // 3. That lets names be counted in several batches with the same vector.
  rules.CountTaken(NameArray({"x.tmp"}), counts);
  EXPECT_EQ(counts, (std::vector<size_t>{3, 2, 3, 0, 0}));
}

}  // namespace
}  // namespace zq
