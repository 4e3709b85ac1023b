/*
 * Turns the project's release templates into file and folder names, checks them, and reads and
 * writes the stored Links and Formats values. ExpandTemplate does every substitution. The
 * functions that return a name reach it through Filled, which answers a faulty template with its
 * raw text, so the settings have to pass ArchiveSettingsProblem or CheckArchiveSettings before
 * such a name is relied on. That check expands the same templates for each category and stops at
 * the first fault. Nothing is kept between calls.
 */
#include "core/archive_settings.h"

#include <algorithm>

#include "core/sections.h"
#include "platform/message_patterns.h"
#include "platform/names.h"

namespace zq {

namespace {

// An empty name passes here, which is why NameProblem tests for emptiness first.
bool IsFileName(std::string_view name) {
  for (const unsigned char c : name)
    if (c == '/' || c == '\\' || IsControlChar(c)) return false;
  return true;
}

// The fault of a name made from `text`, or an empty message.
Message NameProblem(std::string_view text, const std::string& name) {
  if (name.empty()) return Message(msg::kTemplateMakesEmptyName, text);
  if (!IsFileName(name)) return Message(msg::kTemplateMakesNoFileName, text, EscapeControlChars(name));
  if (name == "." || name == "..") return Message(msg::kTemplateMakesDots, text, name);
  return {};
}

Message Named(const char* key, Message problem) {
  return problem.empty() ? problem : Message(msg::kSettingProblem, std::string(key), std::move(problem));
}

// The template filled in, whatever its faults: for a caller that checked it
// already, or that shows a name all the same.
std::string Filled(std::string_view text, const std::string& appname, const std::string& version, int category) {
  // A failed expansion leaves a half-filled name in `out`; it is dropped in favour of the raw
  // text.
  std::string out;
  Message ignored;
  if (!ExpandTemplate(text, appname, version, category, out, ignored)) return std::string(text);
  return out;
}

// Folds ASCII letters only, so the result does not depend on the locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only `a` is folded: `b` must be lower case already, as ".zip", kKeepLinks and the format words
// are.
bool SameFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != b[i]) return false;
  return true;
}

// `name`, a ZIP archive's, as the archive of `format` is named.
std::string InFormat(std::string name, ArchiveFormat format) {
  if (format == ArchiveFormat::kZip) return name;
  constexpr std::string_view kZipExtension = ".zip";
  // The size must exceed the extension's, so a name never loses all its characters: "calc.ZIP"
  // becomes "calc.tar.gz", but ".zip" becomes ".zip.tar.gz".
  if (name.size() > kZipExtension.size() &&
      SameFolded(std::string_view(name).substr(name.size() - kZipExtension.size()), kZipExtension))
    name.resize(name.size() - kZipExtension.size());
  name += '.';
  name += FormatWord(format);
  return name;
}

}  // namespace

const char* FormatWord(ArchiveFormat format) {
  switch (format) {
    case ArchiveFormat::kZip:
      // Leaves the switch for the return at the end, which also answers a value outside the
      // enumeration.
      break;
    case ArchiveFormat::kTarGz:
      return "tar.gz";
    case ArchiveFormat::kTarXz:
      return "tar.xz";
    case ArchiveFormat::kTarZst:
      return "tar.zst";
  }
  return "zip";
}

// Copies plain text and fills placeholders from left to right: "{app}-{version}.zip" with "calc"
// and "1.2" gives "calc-1.2.zip". On failure `out` holds the part filled so far. `text` must not
// view `out`, which is cleared first.
bool ExpandTemplate(std::string_view text, std::string_view app, std::string_view version, int category,
                    std::string& out, Message& problem) {
  out.clear();
  for (size_t i = 0; i < text.size();) {
    const size_t open = text.find('{', i);
    if (open == std::string_view::npos) {
      out.append(text.substr(i));
      break;
    }
    out.append(text.substr(i, open - i));
    // The first "}" closes the placeholder, so "{a{app}" is read as one unknown name and refused.
    // A "}" with no "{" before it is plain text.
    const size_t close = text.find('}', open);
    if (close == std::string_view::npos) {
      out.append(text.substr(open));  // a brace alone is a character of the name
      break;
    }
    const std::string_view name = text.substr(open, close + 1 - open);
    const bool per_archive = name == "{letter}" || name == "{category}";
    if (name == "{app}") {
      out.append(app);
    } else if (name == "{version}") {
      // The range test also guards the two table lookups below.
      out.append(version);
    } else if (per_archive && category >= 0 && category < kCategoryCount) {
      out.append(name == "{letter}" ? kArchiveLetters[category] : kCategoryWords[category]);
    } else {
      problem = Message(per_archive ? msg::kPlaceholderNotHere : msg::kUnknownPlaceholder, text,
                        EscapeControlChars(name));
      return false;
    }
    // Continues behind the placeholder in `text`, so braces inside an inserted value are not
    // expanded again.
    i = close + 1;
  }
  return true;
}

std::string ArchiveFileName(const ArchiveSettings& settings, const std::string& appname, int category,
                            ArchiveFormat format) {
  // This branch indexes kArchiveSections directly, so `category` must be a real one, not -1.
  if (settings.archive_name.empty()) return InFormat(appname + kArchiveSections[category].suffix, format);
  return InFormat(Filled(settings.archive_name, appname, settings.version, category), format);
}

std::string RootFolderName(const ArchiveSettings& settings, const std::string& appname, int category) {
  if (settings.root_folder.empty()) return {};
  return Filled(settings.root_folder, appname, settings.version, category);
}

std::string ChecksumsFileName(const ArchiveSettings& settings, const std::string& appname) {
  if (settings.checksums.empty()) return {};
  return Filled(settings.checksums, appname, settings.version, -1);
}

Message ArchiveSettingsProblem(const ArchiveSettings& settings, const std::string& appname) {
  std::string names[kCategoryCount];
  std::string made;
  Message problem;
  if (!settings.archive_name.empty()) {
    // Each name is compared with those of the categories before it. "{app}.zip" makes the same
    // name for all of them, so it is refused at c = 1 against d = 0.
    for (int c = 0; c < kCategoryCount; ++c) {
      if (!ExpandTemplate(settings.archive_name, appname, settings.version, c, names[c], problem))
        return Named(kArchiveNameKey, problem);
      if (Message fault = NameProblem(settings.archive_name, names[c]); !fault.empty())
        return Named(kArchiveNameKey, fault);
      for (int d = 0; d < c; ++d)
        if (names[d] == names[c])
          return Named(kArchiveNameKey, Message(msg::kTemplateMakesSameName, settings.archive_name,
                                                EscapeControlChars(names[c]), std::string(kCategoryLetters[d]),
                                                std::string(kCategoryLetters[c])));
    }
  } else {
    // The built-in names are needed for the comparison with the checksums file below.
    for (int c = 0; c < kCategoryCount; ++c) names[c] = ArchiveFileName(settings, appname, c);
  }
  // Categories may share a root folder, so there is no comparison between them here.
  if (!settings.root_folder.empty())
    for (int c = 0; c < kCategoryCount; ++c) {
      if (!ExpandTemplate(settings.root_folder, appname, settings.version, c, made, problem))
        return Named(kRootFolderKey, problem);
      if (Message fault = NameProblem(settings.root_folder, made); !fault.empty()) return Named(kRootFolderKey, fault);
    }
  if (!settings.checksums.empty()) {
    // One checksums file serves all archives, hence category -1: "{letter}" or "{category}" in its
    // template is refused.
    if (!ExpandTemplate(settings.checksums, appname, settings.version, -1, made, problem))
      return Named(kChecksumsKey, problem);
    if (Message fault = NameProblem(settings.checksums, made); !fault.empty()) return Named(kChecksumsKey, fault);
    // `names` holds the names before any change of format, so each is converted first: with tar.gz
    // packed, "calc.zip" clashes with a checksums file named "calc.tar.gz".
    for (const ArchiveFormat format : settings.Formats())
      for (int c = 0; c < kCategoryCount; ++c)
        if (InFormat(names[c], format) == made)
          return Named(kChecksumsKey,
                       Message(msg::kChecksumsNamedAsArchive, settings.checksums, std::string(kCategoryLetters[c])));
  }
  return {};
}

void CheckArchiveSettings(const ArchiveSettings& settings, const std::string& appname) {
  if (Message problem = ArchiveSettingsProblem(settings, appname); !problem.empty())
    throw ArchiveSettingsError(std::move(problem));
}

bool ParseLinksValue(std::string_view value, bool& keep, Message& problem) {
  // Set before any test, so a refused value leaves `keep` false.
  keep = false;
  if (value.empty()) return true;
  if (SameFolded(value, kKeepLinks)) {
    keep = true;
    return true;
  }
  problem = Named(kLinksKey, Message(msg::kLinksValueUnknown, EscapeControlChars(value)));
  return false;
}

bool ParseFormatsValue(std::string_view value, std::vector<ArchiveFormat>& formats, Message& problem) {
  formats.clear();
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  // "<=" lets the empty word after a final comma be seen: "zip," has size 4 and comes round again
  // with from = 4, where the empty word is refused. For "zip", from = 4 is past the size and the
  // loop ends.
  for (size_t from = 0; from <= value.size();) {
    size_t to = value.find(',', from);
    if (to == std::string_view::npos) to = value.size();
    std::string_view word = value.substr(from, to - from);
    while (!word.empty() && blank(word.front())) word.remove_prefix(1);
    while (!word.empty() && blank(word.back())) word.remove_suffix(1);
    from = to + 1;
    // Nothing at all is ZIP alone, as when the key is absent.
    if (word.empty() && value.find_first_not_of(" \t") == std::string_view::npos) break;
    const ArchiveFormat* found = nullptr;
    for (const ArchiveFormat& format : kArchiveFormats)
      if (SameFolded(word, FormatWord(format))) found = &format;
    if (!found) {
      // Words accepted earlier are dropped, so a refused value leaves no partial list.
      formats.clear();
      problem = Named(kFormatsKey, Message(msg::kFormatUnknown, EscapeControlChars(word)));
      return false;
    }
    // The first mention fixes the order: "ZIP, tar.gz,zip" gives kZip, kTarGz.
    if (std::find(formats.begin(), formats.end(), *found) == formats.end()) formats.push_back(*found);
  }
  return true;
}

// An empty list gives an empty text, which ParseFormatsValue reads back as an empty list.
std::string FormatsValue(const std::vector<ArchiveFormat>& formats) {
  std::string value;
  for (const ArchiveFormat format : formats) {
    if (!value.empty()) value += ',';
    value += FormatWord(format);
  }
  return value;
}

}  // namespace zq
