#include "output/shell_script.h"

#include "core/sections.h"
#include "output/appname_file.h"
#include "output/entry_names.h"
#include "platform/replace_file.h"

namespace zq {

namespace {

// A word that begins with "-" would be read as an option by the ZIP program.
std::string NotAnOption(const std::string& word) {
  return !word.empty() && word[0] == '-' ? "./" + word : word;
}

// The clock's texts go into a comment; a line break there would end it.
std::string CommentText(std::string text) {
  for (char& c : text)
    if (IsControlChar(static_cast<unsigned char>(c))) c = '?';
  return text;
}

// The directory that the archives go to, as the script names it; "" when
// no archive is made or they go to the script's own directory.
std::string DestinationDir(const Project& project) {
  for (int c = 0; c < kCategoryCount; ++c)
    if (!project.Categories[static_cast<size_t>(c)].Empty()) return DirPart(ArchiveName(project, c));
  return {};
}

}  // namespace

std::string ShellQuote(std::string_view word) {
  std::string out;
  out.reserve(word.size() + 2);
  out += '\'';
  for (char c : word) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  out += '\'';
  return out;
}

std::string ShellScriptText(const Project& project, const Clock& clock) {
  const std::string date = clock.Date();
  const std::string time = clock.Time();
  std::string out;
  out += "#!/bin/sh\n";
  out += "set -e\n";
  // The names are relative to the script's own directory, wherever it is run from.
  out += "case $0 in */*) CDPATH= cd -- \"${0%/*}/\" ;; esac\n";
  // zip makes no directory: the destination is made, with its parents, before
  // the first archive. mkdir names a directory it cannot make, and set -e stops.
  const std::string dest_dir = DestinationDir(project);
  if (!dest_dir.empty()) out += "mkdir -p -- " + ShellQuote(dest_dir) + "\n";
  out += "# batch file for Halbrook\n";
  out += "# Made: " + CommentText(date) + " -- " + CommentText(time) + "\n";
  out += " \n";
  const std::string zip = ShellQuote(project.ZIPPath.empty() ? "zip" : project.ZIPPath);
  for (int c = 0; c < kCategoryCount; ++c) {
    if (c > 0) out += "\n";
    out += std::string("# ") + kArchiveSections[c].title + "\n";
    const std::string prefix = zip + ' ' + ShellQuote(NotAnOption(ArchiveName(project, c))) + ' ';
    for (const Name& entry : project.Categories[static_cast<size_t>(c)].Items()) {
      const std::string name = entry.str();
      // Quoting makes any name safe for the shell, not for the tree.
      if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        CheckEntryName(name, project.Subdirectories(), c);
      out += prefix;
      out += ShellQuote(NotAnOption(name));
      out += '\n';
    }
  }
  out += " \n";
  out += "# ----------- end of Batch File ----------\n";
  return out;
}

std::string ShellScriptName(const Project& project) { return project.Appname + "ZIP.sh"; }

void MakeShellScript(const Project& project, const Clock& clock) {
  const std::string name = ShellScriptName(project);
  if (!AppnameMakesFileName(project.Appname)) throw AppnameFileError(name);
  CheckEntryFiles(project);
  ReplaceFile(name, ShellScriptText(project, clock), Links::kReplace, 0755);
}

}  // namespace zq
