/*
 * Tests names as plain text with IsEntryName and, in CheckEntryFiles, also against the folders on
 * disk. The throwing functions and EntryNameRefusal build their message through Refusal, so a name
 * is refused in the same words whether it is thrown or returned. The loops go through the
 * categories and their names in list order, and the first bad name ends the search.
 */
#include "output/entry_names.h"

#include <optional>
#include <string>

#include "core/sections.h"
#include "platform/error.h"
#include "platform/fs.h"
#include "platform/names.h"

namespace zq {

namespace {

Message Refusal(std::string_view name, const char* letter) {
  if (!letter) return Message(msg::kRefused, EscapeControlChars(name));
  return Message(msg::kRefusedInList, EscapeControlChars(name), std::string(letter));
}

[[noreturn]] void Refuse(std::string_view name, const char* letter) { throw Error(Refusal(name, letter)); }

}  // namespace

bool IsEntryName(std::string_view name, bool subdirectories) {
  if (name.empty()) return false;
  if (!subdirectories && name.find('/') != std::string_view::npos) return false;
  // Each component between separators: none empty (which also refuses a
  // leading "/"), none that leads to the same or the parent directory.
  size_t start = 0;
  for (;;) {
    // "a//b" gives the part "a" and then an empty one at index 2, so it is refused. "a/" is too:
    // its last part starts at the end of the name and is empty.
    const size_t end = name.find('/', start);
    const std::string_view part = name.substr(start, end == std::string_view::npos ? name.npos : end - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

void CheckEntryName(std::string_view name, bool subdirectories) {
  if (!IsEntryName(name, subdirectories)) Refuse(name, nullptr);
}

void CheckEntryName(std::string_view name, bool subdirectories, int category) {
  if (!IsEntryName(name, subdirectories)) Refuse(name, kCategoryLetters[category]);
}

void CheckEntryNames(const Project& project) {
  std::string scratch;
  for (int c = 0; c < kCategoryCount; ++c)
    for (const Name& entry : project.Categories[static_cast<size_t>(c)].Items())
      if (const std::string_view name = entry.Text(scratch); !IsEntryName(name, project.Subdirectories()))
        Refuse(name, kCategoryLetters[c]);
}

void CheckEntryFiles(const Project& project, bool keep_links) {
  std::optional<NamesBeneath> beneath;  // opened for the first name
  std::string scratch;
  for (int c = 0; c < kCategoryCount; ++c)
    for (const Name& entry : project.Categories[static_cast<size_t>(c)].Items()) {
      const std::string_view name = entry.Text(scratch);
      if (!IsEntryName(name, project.Subdirectories())) Refuse(name, kCategoryLetters[c]);
      // Opened only once a name has passed the text rule, so a project with four empty lists never
      // needs the directory to exist. The one object then serves the names of all categories.
      if (!beneath) beneath.emplace(project.Unused.Directory(), keep_links);
      if (!beneath->Stays(name)) Refuse(name, kCategoryLetters[c]);
    }
}

Message EntryNameRefusal(const std::vector<std::string>& names, int category, bool subdirectories) {
  for (const std::string& name : names)
    if (!IsEntryName(name, subdirectories)) return Refusal(name, kCategoryLetters[category]);
  return {};
}

}  // namespace zq
