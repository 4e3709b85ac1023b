#pragma once
// The project file's six list sections, read and written apart from its
// other sections, which the general store (ini_file.h) keeps: a list of
// 100,000 names costs close to reading or writing its bytes.
#include <string>
#include <string_view>
#include <vector>

#include "core/archive_settings.h"
#include "core/name_list.h"
#include "core/name_store.h"
#include "core/rules.h"
#include "files/stored_names.h"

namespace zq {

class ChunkedOutput;

// A project file taken apart in one read.
struct ProjectSections {
  // The lines of every section not named as a list, as they stand, a byte
  // order mark first when the file had one: what an IniFile over them reads.
  std::string others;
  // The lines of the first section of each list's name, as they stand.
  std::string lists[kListSectionCount];
  bool has_list[kListSectionCount] = {};
  // The same for the rules, which are written after the lists, and the
  // archives' settings, written after the rules.
  std::string rules;
  bool has_rules = false;
  std::string archives;
  bool has_archives = false;
  // A file is there that could not be read.
  bool unreadable = false;
};

// Reads `path` in pieces; every section of a list's name, of the rules and
// of the archives' settings (each copy) is left out of `others`. With
// `keep_lists` the first of each name is kept in `lists`, `rules` and
// `archives`; without, their bytes are never held,
// as for a save that replaces them. A missing file or one that cannot be read gives nothing.
ProjectSections ReadProjectSections(const std::string& path, bool keep_lists);

// The names of a list section's `lines`, in file order, by the set-by-name
// rule of IniFile::ReadSectionValues (an empty value lists nothing), added to
// `names`. False when the section holds no entry.
bool ReadListNames(const std::string& section, std::string_view lines, NameBuilder& names);

// Writes "[<section>]" and the lines File#0=<first name>, File#1=..., each
// ended by CR LF: the bytes that IniFile::WriteString of each name into a new
// section gives. Nothing for an empty list. A name with a line break or NUL
// throws the refusal WriteString gives, naming `path`.
void WriteListSection(ChunkedOutput& out, const std::string& path, const std::string& section,
                      const NameList& names);

// The rules of the rules section's `lines`, in file order (a key given
// twice read once, at its first place). A rule that cannot be read throws
// Error naming its key and what is wrong ("Rule#3: ...").
std::vector<Rule> ReadRules(std::string_view lines);

// Writes "[Rules]" and Rule#0=<first rule's text>, Rule#1=..., as
// WriteString would; nothing without rules. A rule whose text holds a line
// break or NUL throws the refusal WriteString gives, naming `path`.
void WriteRulesSection(ChunkedOutput& out, const std::string& path, const RuleSet& rules);

// The archives' settings of the section's `lines`, by the general store's
// rules; a key not set (or set empty) is left unset. Throws
// ArchiveSettingsError for a Links value other than "keep", naming the key;
// the templates are checked by the caller, which knows the application name.
ArchiveSettings ReadArchiveSettings(std::string_view lines);

// Writes "[Archives]" and each key that is set, in the order Version,
// ArchiveName, RootFolder, Links, Checksums, as WriteString would; nothing
// when none is (ArchiveSettings::Any). A value with a line break or NUL throws
// the refusal WriteString gives, naming `path`.
void WriteArchivesSection(ChunkedOutput& out, const std::string& path, const ArchiveSettings& settings);

}  // namespace zq
