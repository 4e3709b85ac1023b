#include "core/archive_settings.h"

#include "core/sections.h"
#include "platform/message_patterns.h"
#include "platform/names.h"

namespace zq {

namespace {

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
  std::string out;
  Message ignored;
  if (!ExpandTemplate(text, appname, version, category, out, ignored)) return std::string(text);
  return out;
}

}  // namespace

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
      out.append(version);
    } else if (per_archive && category >= 0 && category < kCategoryCount) {
      out.append(name == "{letter}" ? kArchiveLetters[category] : kCategoryWords[category]);
    } else {
      problem = Message(per_archive ? msg::kPlaceholderNotHere : msg::kUnknownPlaceholder, text,
                        EscapeControlChars(name));
      return false;
    }
    i = close + 1;
  }
  return true;
}

std::string ArchiveFileName(const ArchiveSettings& settings, const std::string& appname, int category) {
  if (settings.archive_name.empty()) return appname + kArchiveSections[category].suffix;
  return Filled(settings.archive_name, appname, settings.version, category);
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
    for (int c = 0; c < kCategoryCount; ++c) names[c] = ArchiveFileName(settings, appname, c);
  }
  if (!settings.root_folder.empty())
    for (int c = 0; c < kCategoryCount; ++c) {
      if (!ExpandTemplate(settings.root_folder, appname, settings.version, c, made, problem))
        return Named(kRootFolderKey, problem);
      if (Message fault = NameProblem(settings.root_folder, made); !fault.empty()) return Named(kRootFolderKey, fault);
    }
  if (!settings.checksums.empty()) {
    if (!ExpandTemplate(settings.checksums, appname, settings.version, -1, made, problem))
      return Named(kChecksumsKey, problem);
    if (Message fault = NameProblem(settings.checksums, made); !fault.empty()) return Named(kChecksumsKey, fault);
    for (int c = 0; c < kCategoryCount; ++c)
      if (names[c] == made)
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
  keep = false;
  if (value.empty()) return true;
  const std::string_view keep_text = kKeepLinks;
  bool same = value.size() == keep_text.size();
  for (size_t i = 0; same && i < value.size(); ++i)
    same = (value[i] >= 'A' && value[i] <= 'Z' ? value[i] - 'A' + 'a' : value[i]) == keep_text[i];
  if (same) {
    keep = true;
    return true;
  }
  problem = Named(kLinksKey, Message(msg::kLinksValueUnknown, EscapeControlChars(value)));
  return false;
}

}  // namespace zq
