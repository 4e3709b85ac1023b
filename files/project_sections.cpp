#include "files/project_sections.h"

#include <algorithm>
#include <charconv>
#include <cstring>


#include "files/ini_file.h"
#include "files/ini_scan.h"
#include "files/project_file.h"
#include "platform/fs.h"
#include "platform/replace_file.h"

namespace zq {

namespace {

// Every name of `list` in order, handed to `emit`: the one place that knows
// how a list gives its names.
template <class Emit>
void ForEachName(const NameList& list, Emit&& emit) {
  std::string scratch;  // a path's folder and file name joined
  for (const Name& name : list.Items()) emit(name.Text(scratch));
}

// Copies a short piece without a call: two overlapping moves of a fixed
// size cover any length between that size and twice it.
inline void CopyShort(char* to, const char* from, size_t n) {
  if (n >= 16) {
    if (n > 32) {
      std::memcpy(to, from, n);
      return;
    }
    std::memcpy(to, from, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else {
    for (size_t i = 0; i < n; ++i) to[i] = from[i];
  }
}

// Copies `n` bytes; true when one of them is below 14, as CR, LF and NUL
// are. Whole words are copied and looked at together, so that the bytes are
// fetched once and no loop runs over them one by one.
inline bool CopyFlagged(char* to, const char* from, size_t n) {
  using Bytes16 = unsigned char __attribute__((vector_size(16)));
  using Mask16 = signed char __attribute__((vector_size(16)));  // what comparing Bytes16 gives
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  if (n >= 16) {
    Mask16 low = {};
    Bytes16 block;
    for (size_t i = 0; i + 16 < n; i += 16) {
      std::memcpy(&block, from + i, 16);
      std::memcpy(to + i, &block, 16);
      low |= block < 14;
    }
    std::memcpy(&block, from + n - 16, 16);
    std::memcpy(to + n - 16, &block, 16);
    low |= block < 14;
    uint64_t words[2];
    std::memcpy(words, &low, 16);
    return (words[0] | words[1]) != 0;
  }
  if (n >= 8) {
    uint64_t a, b;
    std::memcpy(&a, from, 8);
    std::memcpy(&b, from + n - 8, 8);
    std::memcpy(to, &a, 8);
    std::memcpy(to + n - 8, &b, 8);
    return ((((a - kOnes * 14) & ~a) | ((b - kOnes * 14) & ~b)) & kHigh) != 0;
  }
  bool flagged = false;
  for (size_t i = 0; i < n; ++i) {
    to[i] = from[i];
    flagged |= static_cast<unsigned char>(from[i]) < 14;
  }
  return flagged;
}

// Where a section of `name` is kept: the lines and the flag of its list, of
// the rules or of the archives' settings; both null for any other section.
struct KeptSection {
  std::string* lines;
  bool* has;
};
KeptSection KeptSectionOf(ProjectSections& parts, std::string_view name) {
  const std::string folded = Fold(name);
  for (int i = 0; i < kListSectionCount; ++i)
    if (FoldEqual(folded, kListSections[i])) return {&parts.lists[i], &parts.has_list[i]};
  if (FoldEqual(folded, kRulesSection)) return {&parts.rules, &parts.has_rules};
  if (FoldEqual(folded, kArchivesSection)) return {&parts.archives, &parts.has_archives};
  return {nullptr, nullptr};
}

// One key=value line as WriteString writes it.
void WriteValueLine(ChunkedOutput& out, const std::string& path, const std::string& section, const std::string& key,
                    const std::string& value) {
  if (Unstorable(value)) CheckStorable(path, section, key, value);
  const bool quoted = NeedsQuotes(value);
  out.Append(key);
  out.Append(quoted ? "=\"" : "=");
  out.Append(value);
  out.Append(quoted ? "\"\r\n" : "\r\n");
}

// The names of `lines` when their keys are one prefix numbered 0, 1, 2, ...
// (as the program writes them), so that no key repeats; false, with `names`
// untouched, otherwise. The names are views into `lines`. `entries` tells whether there was any.
bool NumberedNames(std::string_view lines, std::vector<std::string_view>& names, bool& entries) {
  std::vector<std::string_view> out;
  std::string_view prefix;
  size_t index = 0;
  char digits[24];
  for (size_t pos = 0; pos < lines.size();) {
    const std::string_view text = NextLine(lines, pos);
    const std::string_view t = Trim(text);
    if (t.empty()) continue;
    const size_t eq = text.find('=');
    if (t.front() == ';' || t.front() == '[' || eq == std::string_view::npos) return false;
    const std::string_view key = Trim(text.substr(0, eq));
    if (index == 0) {
      size_t p = key.size();
      while (p > 0 && key[p - 1] >= '0' && key[p - 1] <= '9') --p;
      prefix = key.substr(0, p);
    }
    const auto stop = std::to_chars(digits, digits + sizeof digits, index).ptr;
    const std::string_view number(digits, static_cast<size_t>(stop - digits));
    if (key.size() != prefix.size() + number.size() || !FoldEqual(key.substr(0, prefix.size()), prefix) ||
        key.substr(prefix.size()) != number)
      return false;
    ++index;
    const std::string_view value = Unquote(Trim(text.substr(eq + 1)));
    if (!value.empty()) out.emplace_back(value);
  }
  names = std::move(out);
  entries = index > 0;
  return true;
}

}  // namespace

ProjectSections ReadProjectSections(const std::string& path, bool keep_lists) {
  ProjectSections parts;
  std::string* into = &parts.others;  // where the current section's lines go; null: dropped
  bool bom;
  const PieceRead read = ReadInPieces(path, bom, [&](std::string_view bytes) {
    size_t pos = 0, from = 0;
    SectionLine line;
    while (FindSectionLine(bytes, pos, line)) {
      if (into) into->append(bytes.substr(from, line.start - from));
      from = line.next;
      const KeptSection kept = KeptSectionOf(parts, line.name);
      if (!kept.has) {
        into = &parts.others;
        into->append(bytes.substr(line.start, line.next - line.start));
      } else if (keep_lists && !*kept.has) {
        *kept.has = true;
        into = kept.lines;
      } else {
        into = nullptr;
      }
    }
    if (into) into->append(bytes.substr(from));
    return true;
  });
  if (read != PieceRead::kRead) {
    parts = {};
    parts.unreadable = PathExists(path);
  } else if (bom) {
    parts.others.insert(0, kByteOrderMark);
  }
  return parts;
}

bool ReadListNames(const std::string& section, std::string_view lines, NameBuilder& names) {
  bool entries;
  std::vector<std::string_view> numbered;
  if (NumberedNames(lines, numbered, entries)) {
    names.Reserve(numbered.size(), lines.size());
    for (const std::string_view name : numbered) names.Add(name);
    return entries;
  }
  // Any other keys by the general rules: repeated ones read once, at their first place.
  IniFile ini("", "[" + section + "]\r\n" + std::string(lines), false);
  if (!ini.SectionExists(section)) return false;
  std::vector<std::string> values;
  ini.ReadSectionValues(section, values);
  // Each line is key=value; the key never holds "=", the name may.
  for (const std::string_view line : values) names.Add(line.substr(line.find('=') + 1));
  return true;
}

void WriteListSection(ChunkedOutput& out, const std::string& path, const std::string& section,
                      const NameList& names) {
  if (names.Count() == 0) return;
  out.Append("[");
  out.Append(Trim(section));
  out.Append("]\r\n");
  const std::string_view prefix = kNumberedKey;
  // The key is counted up in place, "File#0", "File#1", ..., "File#10", ...
  std::string key(prefix);
  key += '0';
  size_t index = 0;
  auto refuse = [&](std::string_view value) {
    if (Unstorable(value)) CheckStorable(path, section, kNumberedKey + std::to_string(index), std::string(value));
  };
  // Lines that fit the buffer are made straight in it, the write position
  // kept here rather than in `out` for a run of them, and each name is copied
  // and looked at for line breaks in one pass (CopyFlagged). It pays:
  // bench_project's SaveProject of 1,000,000 names takes 21.9 ms so, 25.1 ms
  // with an Append per piece and a separate scan (100,000 names: 2.4 against
  // 2.8 ms; Release, medians of six alternating runs).
  char* p = out.Room(0);
  char* limit = out.BufferEnd();
  ForEachName(names, [&](std::string_view value) {
    const bool quoted = NeedsQuotes(value);
    const size_t size = key.size() + value.size() + (quoted ? 5 : 3);
    if (size <= ChunkedOutput::kChunk) {
      if (static_cast<size_t>(limit - p) < size) {
        out.WrittenTo(p);
        p = out.Room(size);
      }
      CopyShort(p, key.data(), key.size());
      p += key.size();
      *p++ = '=';
      if (quoted) *p++ = '"';
      if (CopyFlagged(p, value.data(), value.size())) refuse(value);
      p += value.size();
      if (quoted) *p++ = '"';
      p[0] = '\r';
      p[1] = '\n';
      p += 2;
    } else {
      out.WrittenTo(p);
      refuse(value);
      out.Append(key);
      out.Append(quoted ? "=\"" : "=");
      out.Append(value);
      out.Append(quoted ? "\"\r\n" : "\r\n");
      p = out.Room(0);
    }
    size_t d = key.size();
    while (d > prefix.size() && key[d - 1] == '9') key[--d] = '0';
    if (d == prefix.size())
      key.insert(key.begin() + static_cast<std::ptrdiff_t>(d), '1');
    else
      ++key[d - 1];
    ++index;
  });
  out.WrittenTo(p);
}

std::vector<Rule> ReadRules(std::string_view lines) {
  // A handful of lines: the general store's rules, as a hand-edited file needs.
  IniFile ini("", "[" + kRulesSection + "]\r\n" + std::string(lines), false);
  std::vector<std::string> keys;
  ini.ReadSection(kRulesSection, keys);
  std::vector<Rule> rules;
  std::vector<std::string> seen;
  for (const std::string& key : keys) {
    std::string folded = Fold(key);
    if (std::find(seen.begin(), seen.end(), folded) != seen.end()) continue;
    seen.push_back(std::move(folded));
    // An empty value too is a rule that cannot be read, not a rule left out.
    rules.push_back(ParseRule(ini.ReadString(kRulesSection, key, ""), key));
  }
  return rules;
}

void WriteRulesSection(ChunkedOutput& out, const std::string& path, const RuleSet& rules) {
  if (rules.empty()) return;
  out.Append("[" + kRulesSection + "]\r\n");
  for (size_t i = 0; i < rules.size(); ++i) WriteValueLine(out, path, kRulesSection, RuleKey(i), RuleText(rules[i]));
}

ArchiveSettings ReadArchiveSettings(std::string_view lines) {
  const std::string section = kArchivesSection;
  IniFile ini("", "[" + section + "]\r\n" + std::string(lines), false);
  ArchiveSettings settings;
  settings.version = ini.ReadString(section, kVersionKey, "");
  settings.archive_name = ini.ReadString(section, kArchiveNameKey, "");
  settings.root_folder = ini.ReadString(section, kRootFolderKey, "");
  settings.checksums = ini.ReadString(section, kChecksumsKey, "");
  Message problem;
  if (!ParseLinksValue(ini.ReadString(section, kLinksKey, ""), settings.keep_links, problem) ||
      !ParseFormatsValue(ini.ReadString(section, kFormatsKey, ""), settings.formats, problem))
    throw ArchiveSettingsError(std::move(problem));
  return settings;
}

void WriteArchivesSection(ChunkedOutput& out, const std::string& path, const ArchiveSettings& settings) {
  if (!settings.Any()) return;
  const std::string section = kArchivesSection;
  out.Append("[" + section + "]\r\n");
  const std::pair<const char*, std::string> values[] = {
      {kVersionKey, settings.version},
      {kArchiveNameKey, settings.archive_name},
      {kRootFolderKey, settings.root_folder},
      {kLinksKey, settings.keep_links ? kKeepLinks : ""},
      {kChecksumsKey, settings.checksums},
      {kFormatsKey, FormatsValue(settings.formats)},
  };
  for (const auto& [key, value] : values)
    if (!value.empty()) WriteValueLine(out, path, section, key, value);
}

}  // namespace zq
