#include "files/project_file.h"

#include <utility>
#include <vector>

#include "files/ini_file.h"
#include "files/project_sections.h"
#include "files/stored_names.h"
#include "platform/fs.h"
#include "platform/names.h"

namespace zq {

namespace {

static_assert(kListSectionCount == kCategoryCount + 2);
constexpr int kTrashSection = kCategoryCount;

NameList& ListOfSection(Project& project, int section) {
  if (section < kCategoryCount) return project.Categories[static_cast<size_t>(section)];
  if (section == kTrashSection) return project.TrashList;
  return project.Unused;
}

}  // namespace

void SaveProject(Project& project) {
  // The listing below changes the current directory: a relative name must
  // still mean the file it meant when the save began.
  const std::string path = project.ProjectFile.empty() ? project.ProjectFile : AbsolutePath(project.ProjectFile);

  // The old lists are never held: only the other sections of the old file
  // are kept, and the lists are written after them.
  ProjectSections old = ReadProjectSections(path, false);
  IniFile ini(path, std::move(old.others), old.unreadable);

  ini.WriteString(kMainForm, kAppnameKey, project.Appname);
  ini.WriteString(kMainForm, kZipPathKey, project.ZIPPath);
  ini.WriteString(kMainForm, kDestPathKey, project.DestPath);
  ini.WriteString(kMainForm, kSourcePathKey, project.SourcePath);
  // Written only when on, so that a project without it is the file it always
  // was; a file that had it on says "0" once it is off.
  if (project.Subdirectories())
    ini.WriteString(kMainForm, kSubdirectoriesKey, "1");
  else if (!ini.ReadString(kMainForm, kSubdirectoriesKey, "").empty())
    ini.WriteString(kMainForm, kSubdirectoriesKey, "0");

  project.Unused.ApplyPath(project.SourceDir());

  // The one replacement of the file; a name that cannot be stored fails it,
  // the file untouched.
  ini.Commit([&](ChunkedOutput& out) {
    for (int section = 0; section < kListSectionCount; ++section)
      WriteListSection(out, path, kListSections[section], ListOfSection(project, section));
    WriteRulesSection(out, path, project.Rules());
    WriteArchivesSection(out, path, project.Archives());
  });
}

std::string RuleKey(size_t index) { return kRuleKey + std::to_string(index); }

bool IsProjectFile(const std::string& path) { return IniFileHasSection(path, kMainForm); }

void LoadProject(Project& project) {
  if (!RegularFileExists(project.ProjectFile)) return;  // nothing to read: missing, a directory, a pipe
  ProjectSections file = ReadProjectSections(project.ProjectFile, true);
  // A rule or an archives' setting that cannot be read refuses the file
  // before anything changes.
  RuleSet rules(file.has_rules ? ReadRules(file.rules) : std::vector<Rule>());
  ArchiveSettings archives = file.has_archives ? ReadArchiveSettings(file.archives) : ArchiveSettings();
  IniFile ini(project.ProjectFile, std::move(file.others), file.unreadable);
  const std::string appname = ini.ReadString(kMainForm, kAppnameKey, kError);
  CheckArchiveSettings(archives, appname);

  project.Appname = appname;
  project.ZIPPath = ini.ReadString(kMainForm, kZipPathKey, kError);
  project.DestPath = ini.ReadString(kMainForm, kDestPathKey, kError);
  project.SourcePath = ini.ReadString(kMainForm, kSourcePathKey, kRootDir);
  project.SetSubdirectories(ini.ReadInteger(kMainForm, kSubdirectoriesKey, 0) != 0);
  project.SetArchives(std::move(archives));

  // The names are replaced from the file below: no listing to throw away.
  project.Unused.ApplyPath(project.SourceDir(), FileList::kDeferred);

  project.ClearAllLists();
  project.SetRules(std::move(rules));

  for (int section = 0; section < kListSectionCount; ++section) {
    NameBuilder names;
    if (!file.has_list[section] || !ReadListNames(kListSections[section], file.lists[section], names)) continue;
    NameArray read = names.Finish();
    std::string().swap(file.lists[section]);
    // One sort per list (the trash keeps file order); a saved project's names
    // come in order already. Views follow the one reset at once, so the "S"
    // list needs no repaint of its own.
    ListOfSection(project, section).AddMany(read);
    if (section == kTrashSection) project.UpdateTrashIndicator();
  }
}

}  // namespace zq
