#pragma once
// The rules of the Setup menu: Rules... (the Rules window), Apply Rules and
// Keep as Rule, and what the lists tell of a name's place.
#include <string>
#include <vector>

#include "core/dialogs.h"
#include "core/name_store.h"
#include "core/project.h"
#include "platform/message.h"

namespace zq {

// Setup, Rules...: the dialog edits the rules' texts; on OK they replace the
// project's rules (a change marks the project modified). False on Cancel,
// and nothing changes. Throws the refusal of a text that cannot be read.
bool RulesCommand(Project& project, RulesDialog& dialog);

// Setup, Apply Rules: every name of the unused list that a rule places goes
// to that rule's list, in one step that Undo takes back. Returns how many.
int ApplyRulesCommand(Project& project);

// Keep as Rule: whether the last move was a Move All Shown to or a Move
// Folder to that can be kept as a rule, and keeping it: one rule per part of
// its mask (or one for its folder), for the list the names went to, after the
// rules there are. Throws when no pattern takes what the mask took.
bool CanKeepAsRule(const Project& project);
void KeepAsRuleCommand(Project& project);

// How many files each of `texts` takes among `files`, the first that
// matches deciding; a text that cannot be read takes none and is passed by.
std::vector<size_t> CountRules(const std::vector<std::string>& texts, const NameArray& files);

// Why the name at `index` of `list` (a list of the project) stands there:
// which rule matches it now, or that it was placed by hand. Empty for a
// project without rules.
Message WhyHere(const Project& project, const NameList& list, int index);

}  // namespace zq
