#include "output/shell_script.h"

#include <algorithm>
#include <vector>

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
  // zip has no option for a folder around the entries: they are packed from a
  // folder of its own, where a link of the root folder's name leads here.
  std::string roots[kCategoryCount];
  std::vector<std::string> links;
  for (int c = 0; c < kCategoryCount; ++c) {
    if (project.Categories[static_cast<size_t>(c)].Empty()) continue;
    roots[c] = RootFolderName(project.Archives(), project.Appname, c);
    if (!roots[c].empty() && std::find(links.begin(), links.end(), roots[c]) == links.end()) links.push_back(roots[c]);
  }
  if (!links.empty()) {
    out += "# The entries stand in the root folder: packed through a link of its name to here.\n";
    out += "here=$(pwd -P)\n";
    out += "stage=$(mktemp -d)\n";
    out += "trap 'rm -rf -- \"$stage\"' EXIT\n";
    for (const std::string& link : links) out += "ln -s -- \"$here\" \"$stage\"/" + ShellQuote(link) + "\n";
    out += "cd -- \"$stage\"\n";
  }
  out += "# batch file for Halbrook\n";
  out += "# Made: " + CommentText(date) + " -- " + CommentText(time) + "\n";
  out += " \n";
  // zip -y stores a link as the link, not the file it leads to.
  const std::string zip =
      ShellQuote(project.ZIPPath.empty() ? "zip" : project.ZIPPath) + (project.Archives().keep_links ? " -y" : "");
  for (int c = 0; c < kCategoryCount; ++c) {
    if (c > 0) out += "\n";
    out += std::string("# ") + kArchiveSections[c].title + "\n";
    const std::string archive = ArchiveName(project, c);
    // From the staging folder, an archive named from here is named through here.
    const std::string archive_word = links.empty() || (!archive.empty() && archive[0] == kSeparator)
                                         ? ShellQuote(NotAnOption(archive))
                                         : "\"$here\"/" + ShellQuote(archive);
    const std::string prefix = zip + ' ' + archive_word + ' ';
    const std::string root = roots[c].empty() ? std::string() : roots[c] + "/";
    for (const Name& entry : project.Categories[static_cast<size_t>(c)].Items()) {
      const std::string name = entry.str();
      // Quoting makes any name safe for the shell, not for the tree.
      if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        CheckEntryName(name, project.Subdirectories(), c);
      out += prefix;
      out += ShellQuote(NotAnOption(root + name));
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
  CheckArchiveSettings(project.Archives(), project.Appname);
  CheckEntryFiles(project, project.Archives().keep_links);
  ReplaceFile(name, ShellScriptText(project, clock), Links::kReplace, 0755);
}

}  // namespace zq
