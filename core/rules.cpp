/*
 * Converts rules to and from text and runs an ordered list of them over names. CountTaken goes
 * through Matcher and credits only the first rule that matches, while MatchingAny asks the
 * patterns directly and credits a rule even when an earlier one takes the name.
 */
#include "core/rules.h"

#include "platform/error.h"

namespace zq {

namespace {
// A letter's index is its RuleCategory value, so the order must stay that of the enum: "D" sits at
// 2, which is kData.
constexpr std::string_view kLetters = "PHDSTU";
}

char RuleLetter(RuleCategory category) { return kLetters[static_cast<size_t>(category)]; }

Rule ParseRule(std::string_view text) {
  const size_t blank = text.find(' ');
  if (blank == 0 || blank == std::string_view::npos) throw Error(Message(msg::kRuleForm, std::string(text)));
  const std::string_view letter = text.substr(0, blank);
  // Without the size test "Px" would pass as "P".
  const size_t category = letter.size() == 1 ? kLetters.find(letter[0]) : std::string_view::npos;
  if (category == std::string_view::npos) throw Error(Message(msg::kRuleCategory, std::string(letter)));
  return Rule{static_cast<RuleCategory>(category), PathPattern(text.substr(blank + 1))};
}

Rule ParseRule(std::string_view text, std::string_view key) {
  try {
    return ParseRule(text);
  } catch (const Error& e) {
    throw RuleError(Message(msg::kRuleProblem, std::string(key), e.message()));
  }
}

std::string RuleText(const Rule& rule) {
  std::string text(1, RuleLetter(rule.category));
  text += ' ';
  text += rule.pattern.text();
  return text;
}

// Patterns are copied in rule order, so an index found by patterns_ is also an index into rules_.
RuleSet::RuleSet(std::vector<Rule> rules) : rules_(std::move(rules)) {
  std::vector<PathPattern> patterns;
  patterns.reserve(rules_.size());
  for (const Rule& rule : rules_) patterns.push_back(rule.pattern);
  patterns_ = PatternSet(std::move(patterns));
}

void RuleSet::Matcher::Enter(const Name& name, std::string_view folder) {
  // Compared before chunk_ is updated, or the change would go unnoticed; a name without a chunk
  // releases the one held.
  if (name.chunk() != chunk_) held_ = name.chunk() ? name.chunk()->shared_from_this() : nullptr;
  chunk_ = name.chunk();
  folder_at_ = folder.data();
  matcher_.SetFolder(folder);
}

void RuleSet::CountTaken(const NameArray& names, std::vector<size_t>& counts) const {
  counts.resize(rules_.size());
  Matcher matcher(*this);
  for (const Name& name : names) {
    const size_t i = matcher.FirstMatch(name);
    if (i != kNone) ++counts[i];
  }
}

std::vector<bool> RuleSet::MatchingAny(const NameArray& names) const {
  std::vector<bool> found(rules_.size(), false);
  size_t left = rules_.size();
  std::string folder;
  std::vector<size_t> allowed;  // the rules not yet found whose folders match this one
  // Lets the first name fill allowed even when its folder is empty and so equals the initial value
  // of folder.
  bool entered = false;
  for (const Name& name : names) {
    if (left == 0) break;
    if (!entered || name.folder() != folder) {
      entered = true;
      folder = name.folder();
      allowed.clear();
      for (size_t i = 0; i < rules_.size(); ++i)
        if (!found[i] && rules_[i].pattern.FolderMatches(folder)) allowed.push_back(i);
    }
    const PathPattern::LeafBytes leaf(name.leaf());
    // allowed is not rebuilt within a folder, so found is tested again; otherwise a rule's second
    // match would lower left twice.
    for (const size_t i : allowed)
      if (!found[i] && rules_[i].pattern.LeafMatches(leaf)) {
        found[i] = true;
        --left;
      }
  }
  return found;
}

}  // namespace zq
