/*
 * Decides where the settings live and carries the window's state, the default paths and the thread
 * count between that place and the program. The overloads given no location ask SettingsPlace for
 * one, so an override reaches loading and saving alike. Loading looks a key up in the settings
 * file first and then in the defaults, while saving opens the settings file alone. Loading and
 * saving set project.SettingsFile before they can return early.
 */
#include "files/settings_file.h"

#include <algorithm>
#include <cstdlib>

#include "core/sections.h"
#include "files/ini_file.h"
#include "files/stored_names.h"
#include "platform/fs.h"
#include "platform/names.h"

namespace zq {

namespace {

// A static inside the function is made at the first call, and the returned reference lets
// SetSettingsFileOverride assign to it.
std::string& Override() {
  static std::string path;
  return path;
}

// An empty string fails as null does, since its first character is the closing NUL: a variable set
// to nothing counts as unset.
bool IsAbsolute(const char* path) { return path && path[0] == kSeparator; }

// No value read from a file can hold a line break: this one tells a missing key.
const std::string kAbsent = "\n";

}  // namespace

SettingsFiles SettingsPlace(const std::string& exe_dir, const char* xdg_config_home, const char* home) {
  const std::string beside = JoinPath(exe_dir, kSettingsFileName);
  // A file here that cannot be written falls through and is returned below as the defaults.
  if (IsWritableFile(beside)) return {beside, ""};
  std::string config;
  if (IsAbsolute(xdg_config_home))
    config = xdg_config_home;
  else if (IsAbsolute(home))
    config = JoinPath(home, ".config");
  else
    return {"", beside};  // nowhere to write: the installation's defaults alone
  // With "/cfg" the file is /cfg/zipquillon/ZIPQLN.INI; with a relative "cfg" and the home
  // "/home/u" it is /home/u/.config/zipquillon/ZIPQLN.INI.
  return {JoinPath(JoinPath(config, kSettingsDirName), kSettingsFileName), beside};
}

SettingsFiles SettingsPlace() {
  if (!Override().empty()) return {Override(), ""};
  const std::string home = HomeDir();
  // `home` is a named variable because c_str() points into it and must stay valid during the call.
  return SettingsPlace(ExecutableDir(), std::getenv("XDG_CONFIG_HOME"), home.empty() ? nullptr : home.c_str());
}

std::string SettingsFilePath() { return SettingsPlace().file; }

void SetSettingsFileOverride(const std::string& path) { Override() = path; }

void LoadSettings(Project& project, WindowPosition& window, RecentProjects* recent) {
  LoadSettings(project, window, SettingsPlace(), recent);
}

void LoadSettings(Project& project, WindowPosition& window, const std::string& settings_path) {
  LoadSettings(project, window, SettingsFiles{settings_path, ""});
}

void LoadSettings(Project& project, WindowPosition& window, const SettingsFiles& files, RecentProjects* recent) {
  project.SettingsFile = files.file;
  IniFile ini(files.file), defaults(files.defaults);
  const bool own = !files.file.empty() && RegularFileExists(files.file);
  const bool under = !files.defaults.empty() && RegularFileExists(files.defaults);
  if (!own && !under) return;

  // Key by key: the settings file's own value, else the installation's.
  auto read = [&](const std::string& key, const std::string& default_value) {
    if (own) {
      // A key present with an empty value differs from kAbsent, so it is returned and hides the
      // installation's value.
      std::string value = ini.ReadString(kMainForm, key, kAbsent);
      if (value != kAbsent) return value;
    }
    return under ? defaults.ReadString(kMainForm, key, default_value) : default_value;
  };
  int32_t edge, width, height, tree;
  // What the window reads once, at its first show, as it does the Reopen list.
  if (recent && ParseIniInteger(read(kFormWidthKey, ""), width) && ParseIniInteger(read(kFormHeightKey, ""), height))
    window.Resize(width, height);
  if (recent && ParseIniInteger(read(kTreeViewKey, ""), tree)) window.SetTreeView(tree != 0);
  // An edge without a readable number takes the window's present one, so MoveTo still gets a full
  // pair.
  const int top = ParseIniInteger(read(kFormTopKey, ""), edge) ? edge : window.Top();
  const int left = ParseIniInteger(read(kFormLeftKey, ""), edge) ? edge : window.Left();
  window.MoveTo(left, top);
  project.ZIPPath = read(kZipPathKey, kError);
  project.DestPath = read(kDestPathKey, kError);
  project.SourcePath = read(kSourcePathKey, kRootDir);
  int32_t threads;
  // `threads` is looked at after a successful parse; text that is no number, 0 and -3 all give 0.
  project.PackThreads =
      ParseIniInteger(read(kPackThreadsKey, ""), threads) && threads > 0 ? std::min<int32_t>(threads, kMaxPackThreads) : 0;
  if (recent && own) recent->Read(ini);
}

void SaveSettings(Project& project, const WindowPosition& window, const RecentProjects* recent) {
  SaveSettings(project, window, SettingsFilePath(), recent);
}

void SaveSettings(Project& project, const WindowPosition& window, const std::string& settings_path,
                  const RecentProjects* recent) {
  project.SettingsFile = settings_path;
  if (settings_path.empty()) return;
  IniFile ini(project.SettingsFile);

  ini.WriteInteger(kMainForm, kFormTopKey, window.Top());
  ini.WriteInteger(kMainForm, kFormLeftKey, window.Left());
  // Asks whether the file already has the key, even with an empty value. Ask before writing that
  // key, or the answer is about the new value.
  const auto kept = [&ini](const std::string& key) { return ini.ReadString(kMainForm, key, kAbsent) != kAbsent; };
  // Back at its design size, a window must still overwrite a size stored earlier, or the next
  // start would bring the old one back. The two numbers go together because loading takes neither
  // without the other.
  if (!window.AtDesignSize() || kept(kFormWidthKey) || kept(kFormHeightKey)) {
    ini.WriteInteger(kMainForm, kFormWidthKey, window.Width());
    ini.WriteInteger(kMainForm, kFormHeightKey, window.Height());
  }
  // Likewise a stored 1 has to be replaced by 0 once the tree is switched off.
  if (window.TreeView() || kept(kTreeViewKey)) ini.WriteInteger(kMainForm, kTreeViewKey, window.TreeView() ? 1 : 0);
  if (project.SaveDefaults) {
    ini.WriteString(kMainForm, kZipPathKey, project.ZIPPath);
    ini.WriteString(kMainForm, kDestPathKey, project.DestPath);
    ini.WriteString(kMainForm, kSourcePathKey, project.SourcePath);
  }
  // Written once set, and from then on even at 0 (every core).
  if (project.PackThreads != 0 || kept(kPackThreadsKey))
    ini.WriteInteger(kMainForm, kPackThreadsKey, project.PackThreads);
  if (recent) recent->Write(ini);

  // A per-user configuration directory may not exist yet; a failure is the
  // commit's to report.
  Message reason;
  (void)MakeDirectories(DirPart(project.SettingsFile), DirMode::kPrivate, reason);
  ini.Commit();
}

}  // namespace zq
