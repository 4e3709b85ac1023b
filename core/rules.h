#pragma once
// The rules that place files: a category and a pattern each
// (platform/path_pattern.h), in order; the first rule that matches a name
// decides, and a name that none matches stays where it is.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/name_store.h"
#include "platform/error.h"
#include "platform/message.h"
#include "platform/path_pattern.h"

namespace zq {

// Where a rule puts what it takes: a category list, the trash, or nowhere:
// the file stays unused, and the rules below are not asked.
enum class RuleCategory { kProgram, kHelp, kData, kSource, kTrash, kUnused };

// "P", "H", "D", "S", "T", "U".
char RuleLetter(RuleCategory category);

struct Rule {
  RuleCategory category;
  PathPattern pattern;
};

// A rule of a file that cannot be read, named by its key: the file is no
// project the program can work on.
class RuleError : public Error {
 public:
  using Error::Error;
};

// A rule as the project file keeps it: its letter, one blank, and every
// byte after that blank as the pattern ("P bin/*"). Throws Error with what
// is wrong; with `key`, a RuleError whose message names it ("Rule#3: ...").
Rule ParseRule(std::string_view text);
Rule ParseRule(std::string_view text, std::string_view key);
std::string RuleText(const Rule& rule);

class RuleSet {
 public:
  static constexpr size_t kNone = PatternSet::kNone;

  RuleSet() = default;
  explicit RuleSet(std::vector<Rule> rules);

  const std::vector<Rule>& rules() const { return rules_; }
  size_t size() const { return rules_.size(); }
  bool empty() const { return rules_.empty(); }
  const Rule& operator[](size_t i) const { return rules_[i]; }

  // The index of the first rule that matches the name, or kNone.
  size_t FirstMatch(const Name& name) const { return patterns_.FirstMatch(name.folder(), name.leaf()); }
  size_t FirstMatch(std::string_view path) const { return patterns_.FirstMatch(path); }

  // The same for many names in list order: each folder is asked once.
  class Matcher {
   public:
    explicit Matcher(const RuleSet& rules) : matcher_(rules.patterns_) {}
    size_t FirstMatch(const Name& name) {
      const std::string_view folder = name.folder();
      // A chunk keeps each folder once: the same place is the same folder.
      // The chunk is held, so that no other can take its place meanwhile.
      if (name.chunk() != chunk_ || folder.data() != folder_at_) Enter(name, folder);
      return matcher_.LeafFirstMatch(name.leaf());
    }

   private:
    void Enter(const Name& name, std::string_view folder);
    PatternSet::Matcher matcher_;
    const NameChunk* chunk_ = nullptr;
    const char* folder_at_ = nullptr;
    std::shared_ptr<const NameChunk> held_;
  };

  // Adds to counts[i] how many of `names` rule i takes (it is the first
  // that matches them); `counts` grows to one per rule.
  void CountTaken(const NameArray& names, std::vector<size_t>& counts) const;
  // Per rule, whether it matches any of `names`, whether or not a rule
  // before it takes that name first.
  std::vector<bool> MatchingAny(const NameArray& names) const;

 private:
  std::vector<Rule> rules_;
  PatternSet patterns_;
};

}  // namespace zq
