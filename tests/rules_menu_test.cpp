// The rules of the Setup menu: the Rules window's command, Apply Rules with
// Undo, Keep as Rule, and what the lists say of a name's place.
#include "commands/rules_menu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "commands/list_moves.h"
#include "commands/project_session.h"
#include "mock/dialogs.h"
#include "output/own_outputs.h"
#include "platform/error.h"
#include "test_support.h"

namespace zq {
namespace {

using ::testing::ElementsAre;
using ::testing::ThrowsMessage;
using Names = std::vector<std::string>;

// Parses the texts in the order given, which matters because the first rule that matches a name
// decides. A text ParseRule refuses throws, so a mistyped rule stops the test here.
RuleSet Rules(const Names& texts) {
  std::vector<Rule> rules;
  for (const auto& text : texts) rules.push_back(ParseRule(text));
  return RuleSet(std::move(rules));
}

// Writes the project's rules back as text, in rule order, so a test can compare them with the same
// strings it gave to Rules.
Names Texts(const Project& p) {
  Names texts;
  for (const Rule& rule : p.Rules().rules()) texts.push_back(RuleText(rule));
  return texts;
}

class RulesMenu : public ::testing::Test {
 protected:
  // Replaces the whole list, so a test can call it again midway to go on with other names in the
  // other subdirectory mode.
  void Unused(const Names& names, bool subdirectories) {
    p.SetSubdirectories(subdirectories);
    p.Unused.Assign(names);
  }
  // These return references into p: what a test adds through them lands in the project's own
  // lists, the ones the commands move names to.
  NameList& P() { return p.Categories[kProgram]; }
  NameList& H() { return p.Categories[kHelp]; }
  NameList& D() { return p.Categories[kData]; }
  Project p;
};

TEST_F(RulesMenu, ApplyRulesPlacesTheUnusedNamesInOneStepThatUndoTakesBack) {
  Unused({"a.txt", "bin/app", "bin/x.tmp", "doc/r.html", "lib/z.o", "z"}, true);
  H().Add("bin/old");
  p.SetRules(Rules({"U *.tmp", "P bin/*", "H *.html", "T *.o"}));
  EXPECT_EQ(ApplyRulesCommand(p), 3);
  EXPECT_EQ(P().Items(), Names{"bin/app"});
  EXPECT_EQ(H().Items(), (Names{"bin/old", "doc/r.html"}));
  EXPECT_EQ(p.TrashList.Items(), Names{"lib/z.o"});
  EXPECT_EQ(p.TrashLabel().English(), "Files: 1");
  EXPECT_EQ(p.Unused.Items(), (Names{"a.txt", "bin/x.tmp", "z"}));

  // One Undo has to empty all three target lists again. CanUndo being false afterwards shows that
  // the placements were recorded as a single step and not one per list.
  EXPECT_EQ(UndoCommand(p), &p.Unused);
  EXPECT_EQ(p.Unused.Items(), (Names{"a.txt", "bin/app", "bin/x.tmp", "doc/r.html", "lib/z.o", "z"}));
  EXPECT_TRUE(P().Empty());
  EXPECT_EQ(H().Items(), Names{"bin/old"});
  EXPECT_TRUE(p.TrashList.Empty());
  EXPECT_EQ(p.TrashLabel().English(), "Files: 0");
  EXPECT_FALSE(p.CanUndo());

  // Without subdirectories a category keeps bare names; nothing to place is no step.
  Unused({"a.exe", "b.txt"}, false);
  p.SetRules(Rules({"P *.exe"}));
  EXPECT_EQ(ApplyRulesCommand(p), 1);
  EXPECT_EQ(P().Items(), Names{"a.exe"});
  EXPECT_EQ(ApplyRulesCommand(p), 0);
  // Reaches the Apply Rules that moved "a.exe", because the second call, which found only "b.txt"
  // and returned 0, left nothing of its own to undo.
  EXPECT_EQ(UndoCommand(p), &p.Unused);
  EXPECT_EQ(p.Unused.Items(), (Names{"a.exe", "b.txt"}));
}

TEST_F(RulesMenu, KeepAsRuleKeepsTheLastMaskOrFolderForItsList) {
  const struct {
    const char* what;
    bool subdirectories;
    Names unused;
    // For a folder move the file named only points at its folder: "doc/x/b" gives "doc/x/". A
    // folder of a single name gets a slash in front: "doc/a" gives "/doc/".
    std::function<void(Project&)> move;
    Names rules;  // after the rule "T old" that was there; empty: it cannot be kept
  } cases[] = {
      {"a mask", false, {"a.hlp", "b.HLP", "c.txt"},
       [](Project& q) { MoveAllShownCommand(q, "*.hlp;*.HLP", q.Categories[kHelp]); }, {"H *.hlp", "H *.HLP"}},
      {"every name", false, {"a", "b.c"}, [](Project& q) { MoveAllShownCommand(q, "*.*", q.TrashList); }, {"T *"}},
      {"a class bracket", false, {"x[1].c"}, [](Project& q) { MoveAllShownCommand(q, "x[1].*", q.Categories[kSource]); },
       {"S x[[]1].*"}},
      {"a mask over paths", true, {"src/a/b.c", "src/m.c", "top.c"},
       [](Project& q) { MoveAllShownCommand(q, "src/*.c", q.Categories[kSource]); }, {"S src/**/*.c"}},
      {"a folder at the top", true, {"doc/a", "doc/x/b", "z"},
       [](Project& q) { MoveFolderCommand(q, "doc/x/b", q.Categories[kHelp]); }, {"H doc/x/"}},
      {"a folder of one name", true, {"doc/a", "z"}, [](Project& q) { MoveFolderCommand(q, "doc/a", q.Categories[kHelp]); },
       {"H /doc/"}},
      {"no pattern says the same", true, {"lib/a", "libz.so"},
       [](Project& q) { MoveAllShownCommand(q, "lib*", q.Categories[kProgram]); }, {}},
      // "?" takes one byte in a mask, one character in a pattern.
      {"a byte that is half a character", false, {"\xc3\xa9", "ab"},
       [](Project& q) { MoveAllShownCommand(q, "??", q.Categories[kData]); }, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A project of its own for each case, so no rule or undo step of an earlier case can affect
    // what is offered here.
    Project q;
    q.SetSubdirectories(c.subdirectories);
    q.Unused.Assign(c.unused);
    q.SetRules(Rules({"T old"}));
    EXPECT_FALSE(CanKeepAsRule(q));
    c.move(q);
    // Also holds for the cases that cannot be kept: the offer depends on the move alone, and the
    // refusal comes from KeepAsRuleCommand.
    ASSERT_TRUE(CanKeepAsRule(q));
    const unsigned changes = q.RulesChanges();
    if (c.rules.empty()) {
      EXPECT_THAT([&] { KeepAsRuleCommand(q); }, ThrowsMessage<Error>(::testing::StartsWith("The mask ")));
      // The refusal must leave the rules and their change counter as they were.
      EXPECT_EQ(Texts(q), Names{"T old"});
      EXPECT_EQ(q.RulesChanges(), changes);
      continue;
    }
    KeepAsRuleCommand(q);
    // New rules go after those already there, so "T old" keeps its precedence over them.
    Names expected = {"T old"};
    expected.insert(expected.end(), c.rules.begin(), c.rules.end());
    EXPECT_EQ(Texts(q), expected);
    EXPECT_NE(q.RulesChanges(), changes);
    EXPECT_FALSE(CanKeepAsRule(q));  // kept once
  }
}

// One project runs through the whole test, and each step builds on the lists and undo steps the
// one before left.
TEST_F(RulesMenu, KeepAsRuleIsOfferedOnlyRightAfterABulkMoveOfTheUnusedList) {
  Unused({"a.txt", "b.txt", "c.dat"}, false);
  MoveAllShownCommand(p, "*.txt", H());
  EXPECT_TRUE(CanKeepAsRule(p));
  // Only "c.dat" is left in the unused list after the bulk move, so index 0 is that name.
  p.Unused.Select(0);
  MoveByKeyCommand(p, p.Unused, D());  // another move since
  EXPECT_FALSE(CanKeepAsRule(p));
  UndoCommand(p);  // the bulk move is the last one again, the lists as it left them
  EXPECT_TRUE(CanKeepAsRule(p));
  // Takes back the bulk move itself, so there is no move left to make a rule of.
  UndoCommand(p);
  EXPECT_FALSE(CanKeepAsRule(p));
  MoveAllShownCommand(p, "*.txt", H());
  MoveAllCommand(p, H(), P());  // a category's whole list is no mask
  EXPECT_FALSE(CanKeepAsRule(p));
  MoveAllShownCommand(p, "*.zip", H());  // nothing moved
  EXPECT_FALSE(CanKeepAsRule(p));
  // Moves "c.dat", a bulk move like the first one, so that the Assign after it has an offer to
  // withdraw.
  MoveAllShownCommand(p, "*.dat", D());
  p.Unused.Assign({"fresh"});  // the lists filled anew
  EXPECT_FALSE(CanKeepAsRule(p));
}

TEST_F(RulesMenu, WhyANameStandsInItsList) {
  Unused({"bin/new", "doc/x.tmp", "z"}, true);
  P().Assign({"bin/app", "doc/by-hand"});
  H().Assign({"bin/tool", "README"});
  const struct {
    const NameList* list;
    int index;
    const char* says;
  } cases[] = {
      {&p.Unused, 0, "The rule \"P bin/*\" matches it: Apply Rules places it"},
      {&p.Unused, 1, "The rule \"U *.tmp\" keeps it unused"},
      {&p.Unused, 2, "No rule matches it"},
      {&P(), 0, "The rule \"P bin/*\" matches it"},
      {&P(), 1, "Placed by hand: no rule matches it"},
      {&H(), 0, "Placed by hand: the first rule that matches it is \"P bin/*\""},
      {&H(), 1, "The rule \"H README\" matches it"},
  };
  EXPECT_TRUE(WhyHere(p, P(), 0).empty());  // a project without rules says nothing
  p.SetRules(Rules({"U *.tmp", "P bin/*", "H README"}));
  for (const auto& c : cases) EXPECT_EQ(WhyHere(p, *c.list, c.index).English(), c.says) << c.says;
  // The list holds two names, so index 2 is past its end: the answer is an empty message, not an
  // error.
  EXPECT_TRUE(WhyHere(p, P(), 2).empty());
}

TEST_F(RulesMenu, TheRulesWindowsOkReplacesTheRulesAndCancelChangesNothing) {
  test::TempDir src;
  src.Write("a.txt");
  src.Write("sub/b.txt");
  src.Write("qlnupdate.txt");
  // Comes before the directory is listed. "qlnupdate.txt" is the name it keeps out of
  // dialog.files.
  LeaveOwnOutputsOutOfListings(p);
  p.SetSubdirectories(true);
  p.Unused.ApplyPath(src.path());
  p.SetRules(Rules({"P *.txt"}));
  ProjectSession session;
  // Has to follow the setup above, or setting the first rules would itself count as a change in
  // the checks below.
  session.MarkUnchanged(p, "");

  mock::RulesDialog dialog;
  // The dialog has no answer set yet, which stands for Cancel: the command returns false.
  EXPECT_FALSE(RulesCommand(p, dialog));
  EXPECT_EQ(dialog.shown, Names{"P *.txt"});
  EXPECT_EQ(dialog.files, (Names{"a.txt", "sub/b.txt"}));  // the source directory's listing, less the report
  EXPECT_EQ(Texts(p), Names{"P *.txt"});
  EXPECT_FALSE(session.Modified(p));

  dialog.answer = Names{"P *.txt"};  // OK with nothing changed
  EXPECT_TRUE(RulesCommand(p, dialog));
  EXPECT_FALSE(session.Modified(p));

  dialog.answer = Names{"U sub/", "P *.txt"};
  EXPECT_TRUE(RulesCommand(p, dialog));
  EXPECT_EQ(Texts(p), (Names{"U sub/", "P *.txt"}));
  EXPECT_TRUE(session.Modified(p));

  dialog.answer = Names{"P [x"};
  // The pattern's class is never closed, so the rule cannot be read. The error must come before
  // any rule is replaced: "U sub/", though readable, was set by the previous OK and has to
  // survive.
  EXPECT_THAT([&] { RulesCommand(p, dialog); }, ThrowsMessage<Error>(::testing::HasSubstr("[x")));
  EXPECT_EQ(Texts(p), (Names{"U sub/", "P *.txt"}));
}

// "U x/" takes "x/c.c", "S b*" takes "b.c" and "b.h", and "S *.c" is left with "a.c", so nothing
// remains for "D *". The unreadable "S [b" counts 0 but keeps its place, so each count still lines
// up with its rule.
TEST_F(RulesMenu, CountsPassARuleThatCannotBeReadBy) {
  const NameArray files({"a.c", "b.c", "b.h", "x/c.c"});
  EXPECT_EQ(CountRules({"U x/", "S [b", "S b*", "S *.c", "D *"}, files), (std::vector<size_t>{1, 0, 2, 1, 0}));
  EXPECT_EQ(CountRules({}, files), std::vector<size_t>{});
}

}  // namespace
}  // namespace zq
