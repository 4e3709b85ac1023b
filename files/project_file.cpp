#include "files/project_file.h"

#include <utility>
#include <vector>

#include "files/ini_file.h"
#include "files/stored_names.h"
#include "platform/fs.h"
#include "platform/names.h"

namespace zq {

namespace {

// The list sections in the order they are written and read; strings, so that
// 100,000 writes build no temporary names.
const std::string kListSections[kCategoryCount + 2] = {"Program Files", "Help Files",  "Data Files",
                                      "Source Files",  "Trash Files", "Unused Files"};
constexpr int kTrashSection = kCategoryCount;
const std::string kSubdirectoriesKey = "Subdirectories";

NameList& ListOfSection(Project& project, int section) {
  if (section < kCategoryCount) return project.Categories[static_cast<size_t>(section)];
  if (section == kTrashSection) return project.TrashList;
  return project.Unused;
}

}  // namespace

void SaveProject(Project& project) {
  // The listing below changes the current directory: a relative name must
  // still mean the file it meant when the save began.
  IniFile ini(project.ProjectFile.empty() ? project.ProjectFile : AbsolutePath(project.ProjectFile));

  // Erased before the file is read, the old lists are never held: only the
  // other sections of the old file are kept.
  for (const std::string& name : kListSections) ini.EraseSection(name);

  ini.WriteString(kMainForm, "Appname", project.Appname);
  ini.WriteString(kMainForm, "ZIPPath", project.ZIPPath);
  ini.WriteString(kMainForm, "DestPath", project.DestPath);
  ini.WriteString(kMainForm, "SourcePath", project.SourcePath);
  // Written only when on, so that a project without it is the file it always
  // was; a file that had it on says "0" once it is off.
  if (project.Subdirectories())
    ini.WriteString(kMainForm, kSubdirectoriesKey, "1");
  else if (!ini.ReadString(kMainForm, kSubdirectoriesKey, "").empty())
    ini.WriteString(kMainForm, kSubdirectoriesKey, "0");

  project.Unused.ApplyPath(project.SourceDir());

  for (int section = 0; section < kCategoryCount + 2; ++section) {
    // A name that cannot be stored fails the Commit below, the file untouched.
    ini.WriteNumberedValues(kListSections[section], "File#", ListOfSection(project, section).Items(),
                            IniFile::kCheckAsWritten);
  }

  // Every write above is held by the store; this is the one replacement of the file.
  ini.Commit();
}

bool IsProjectFile(const std::string& path) { return IniFileHasSection(path, kMainForm); }

void LoadProject(Project& project) {
  std::vector<std::string> work;
  IniFile ini(project.ProjectFile);
  if (!RegularFileExists(project.ProjectFile)) return;  // nothing to read: missing, a directory, a pipe

  project.Appname = ini.ReadString(kMainForm, "Appname", kError);
  project.ZIPPath = ini.ReadString(kMainForm, "ZIPPath", kError);
  project.DestPath = ini.ReadString(kMainForm, "DestPath", kError);
  project.SourcePath = ini.ReadString(kMainForm, "SourcePath", kRootDir);
  project.SetSubdirectories(ini.ReadInteger(kMainForm, kSubdirectoriesKey, 0) != 0);

  // The names are replaced from the file below: no listing to throw away.
  project.Unused.ApplyPath(project.SourceDir(), FileList::kDeferred);

  project.ClearAllLists();

  for (int section = 0; section < kCategoryCount + 2; ++section) {
    const std::string& name = kListSections[section];
    if (!ini.SectionExists(name)) continue;
    work.clear();
    ini.ReadSectionValues(name, work);
    // Each line is key=value; the key never holds "=", the name may.
    NameBuilder names;
    size_t bytes = 0;
    for (const std::string& line : work) bytes += line.size();
    names.Reserve(work.size(), bytes);
    for (const std::string_view line : work) {
      const size_t eq = line.find('=');
      names.Add(eq == std::string_view::npos ? line : line.substr(eq + 1));
    }
    // One sort per list (the trash keeps file order). Views follow the one
    // reset at once, so the "S" list needs no repaint of its own.
    ListOfSection(project, section).AddMany(names.Finish());
    work = {};
    if (section == kTrashSection) project.UpdateTrashIndicator();
  }
}

}  // namespace zq
