/*
 * Turns the project's rules into texts and back, applies them to the unused list, makes new ones
 * from the last bulk move and explains a name's place. A changed set is built in full before
 * SetRules takes it, so a refused text or mask leaves the old rules in force. The first rule that
 * matches decides, so their order matters.
 */
#include "commands/rules_menu.h"

#include <algorithm>

#include "core/file_list.h"
#include "core/rules.h"
#include "platform/error.h"
#include "platform/message_patterns.h"
#include "platform/path_pattern.h"

namespace zq {

bool RulesCommand(Project& project, RulesDialog& dialog) {
  std::vector<std::string> texts;
  for (const Rule& rule : project.Rules().rules()) texts.push_back(RuleText(rule));
  // The listing the Update would see, read apart from the lists, without the program's own files.
  const auto files = [dir = project.Unused.Directory(), mask = project.Unused.Mask(),
                      subdirectories = project.Subdirectories(), folder_links = project.Unused.FolderLinks(),
                      own = project.Unused.OwnFilesHere()] {
    // Works from the values captured above, not from the project's lists.
    return FileList::Without(
        FileList::ListingIn(dir, mask, subdirectories, NameBuilder::kNoSizes, folder_links).names, own);
  };
  if (!dialog.Edit(texts, files)) return false;
  std::vector<Rule> rules;
  rules.reserve(texts.size());
  for (const std::string& text : texts) rules.push_back(ParseRule(text));
  project.SetRules(RuleSet(std::move(rules)));
  return true;
}

int ApplyRulesCommand(Project& project) {
  std::vector<int> all(static_cast<size_t>(project.Unused.Count()));
  for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
  int placed = 0;
  // PlaceUnused gives one rule index for each name. Of five names, two taken by category rules,
  // one by a kUnused rule and two by none, 2 are counted.
  for (const size_t rule : project.PlaceUnused(all))
    if (rule != RuleSet::kNone && project.Rules()[rule].category != RuleCategory::kUnused) ++placed;
  return placed;
}

bool CanKeepAsRule(const Project& project) {
  const std::optional<Project::BulkMove> move = project.LastBulkMove();
  // True does not promise success: KeepAsRuleCommand can still refuse the mask.
  return move && project.RuleCategoryOf(*move->to);
}

void KeepAsRuleCommand(Project& project) {
  const std::optional<Project::BulkMove> move = project.LastBulkMove();
  if (!move) return;
  const std::optional<RuleCategory> category = project.RuleCategoryOf(*move->to);
  if (!category) return;
  const Error cannot(Message(msg::kMaskMakesNoRule, move->mask));
  std::vector<std::string> patterns;
  if (move->folder) {
    patterns.push_back(PatternOfFolder(move->mask));
  } else if (auto of_mask = PatternsOfMask(move->mask, project.Subdirectories())) {
    patterns = std::move(*of_mask);
  } else {
    throw cannot;
  }
  std::vector<Rule> kept;
  for (const std::string& pattern : patterns) {
    try {
      kept.push_back(Rule{*category, PathPattern(pattern)});
    } catch (const Error&) {
      // The pattern's own error gives way to the one that names the mask the user typed.
      throw cannot;
    }
  }
  // Every name the move took must be taken: a mask's "?" is one byte, a
  // pattern's one character.
  const RuleSet check(kept);
  for (const Name& name : *move->names)
    if (check.FirstMatch(name) == RuleSet::kNone) throw cannot;

  std::vector<Rule> rules = project.Rules().rules();
  // Rules are compared by their text, also with those added in this loop, so a pattern that comes
  // up twice is kept once.
  for (Rule& rule : kept) {
    const std::string text = RuleText(rule);
    const bool known = std::any_of(rules.begin(), rules.end(), [&](const Rule& r) { return RuleText(r) == text; });
    if (!known) rules.push_back(std::move(rule));
  }
  project.SetRules(RuleSet(std::move(rules)));
  // Reached only when the rules are in place; a throw above leaves the move on record.
  project.ForgetBulkMove();
}

std::vector<size_t> CountRules(const std::vector<std::string>& texts, const NameArray& files) {
  std::vector<Rule> readable;
  // Maps each readable rule back to its text. With the second of three texts unreadable, `at` is
  // {0, 2}, and counts {7, 3} come out as {7, 0, 3}.
  std::vector<size_t> at;
  for (size_t i = 0; i < texts.size(); ++i) {
    try {
      readable.push_back(ParseRule(texts[i]));
      at.push_back(i);
    } catch (const Error&) {
    }
  }
  std::vector<size_t> counts;
  RuleSet(std::move(readable)).CountTaken(files, counts);
  std::vector<size_t> out(texts.size(), 0);
  for (size_t k = 0; k < at.size(); ++k) out[at[k]] = counts[k];
  return out;
}

Message WhyHere(const Project& project, const NameList& list, int index) {
  const RuleSet& rules = project.Rules();
  if (rules.empty() || index < 0 || index >= list.Count()) return {};
  const size_t r = rules.FirstMatch(list.At(index));
  const std::optional<RuleCategory> here = project.RuleCategoryOf(list);
  // A list that has no rule category: a matching rule is told as what keeps the name unused or as
  // what would place it elsewhere.
  if (!here) {
    if (r == RuleSet::kNone) return Message(msg::kNoRuleMatchesIt);
    if (rules[r].category == RuleCategory::kUnused) return Message(msg::kRuleKeepsItUnused, RuleText(rules[r]));
    return Message(msg::kRuleWouldPlaceIt, RuleText(rules[r]));
  }
  if (r == RuleSet::kNone) return Message(msg::kByHandNoRule);
  if (rules[r].category == *here) return Message(msg::kRuleMatchesIt, RuleText(rules[r]));
  return Message(msg::kByHandRuleSaysOtherwise, RuleText(rules[r]));
}

}  // namespace zq
