#include "files/settings_file.h"

#include <cstdlib>

#include "files/active_store.h"
#include "files/ini_file.h"
#include "platform/fs.h"
#include "platform/names.h"

namespace zq {

namespace {

std::string& Override() {
  static std::string path;
  return path;
}

bool IsAbsolute(const char* path) { return path && path[0] == kSeparator; }

}  // namespace

std::string SettingsFilePath(const std::string& exe_dir, const char* xdg_config_home, const char* home) {
  const std::string beside = JoinPath(exe_dir, kSettingsFileName);
  if (IsWritableDirectory(exe_dir)) return beside;
  std::string config;
  if (IsAbsolute(xdg_config_home)) {
    config = xdg_config_home;
  } else if (IsAbsolute(home)) {
    config = JoinPath(home, ".config");
  } else {
    return beside;  // nowhere better to go; the write will say if it fails
  }
  return JoinPath(JoinPath(config, "zipquillon"), kSettingsFileName);
}

namespace {
// HomeDir() for the three-argument forms: null when it is not known.
const char* Home(const std::string& home) { return home.empty() ? nullptr : home.c_str(); }
}  // namespace

std::string SettingsFilePath() {
  if (!Override().empty()) return Override();
  const std::string home = HomeDir();
  return SettingsFilePath(ExecutableDir(), std::getenv("XDG_CONFIG_HOME"), Home(home));
}

std::string SettingsStartPath(const std::string& exe_dir, const char* xdg_config_home, const char* home) {
  const std::string path = SettingsFilePath(exe_dir, xdg_config_home, home);
  const std::string beside = JoinPath(exe_dir, kSettingsFileName);
  if (path != beside && !FileExists(path) && RegularFileExists(beside)) return beside;
  return path;
}

std::string SettingsStartPath() {
  if (!Override().empty()) return Override();
  const std::string home = HomeDir();
  return SettingsStartPath(ExecutableDir(), std::getenv("XDG_CONFIG_HOME"), Home(home));
}

void SetSettingsFileOverride(const std::string& path) { Override() = path; }

void LoadSettings(Project& project, WindowPosition& window, RecentProjects* recent) {
  if (!Override().empty()) return LoadSettings(project, window, Override(), Override(), recent);
  // Where it is saved and where it is first read come from the same facts.
  const std::string exe_dir = ExecutableDir();
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const std::string home_dir = HomeDir();
  const char* home = Home(home_dir);
  LoadSettings(project, window, SettingsFilePath(exe_dir, xdg, home), SettingsStartPath(exe_dir, xdg, home), recent);
}

void LoadSettings(Project& project, WindowPosition& window, const std::string& settings_path) {
  LoadSettings(project, window, settings_path, settings_path);
}

void LoadSettings(Project& project, WindowPosition& window, const std::string& settings_path,
                  const std::string& read_path, RecentProjects* recent) {
  project.SettingsFile = settings_path;
  IniFile ini(read_path);
  ActiveStore active(project, ini);
  if (!RegularFileExists(read_path)) return;

  window.SetTop(ini.ReadInteger(kMainForm, "Form_Top", window.Top()));
  window.SetLeft(ini.ReadInteger(kMainForm, "Form_Left", window.Left()));
  project.ZIPPath = ini.ReadString(kMainForm, "ZIPPath", kError);
  project.DestPath = ini.ReadString(kMainForm, "DestPath", kError);
  project.SourcePath = ini.ReadString(kMainForm, "SourcePath", kRootDir);
  if (recent) recent->Read(ini);
}

void SaveSettings(Project& project, const WindowPosition& window, const RecentProjects* recent) {
  SaveSettings(project, window, SettingsFilePath(), recent);
}

void SaveSettings(Project& project, const WindowPosition& window, const std::string& settings_path,
                  const RecentProjects* recent) {
  project.SettingsFile = settings_path;
  IniFile ini(project.SettingsFile);
  ActiveStore active(project, ini);

  ini.WriteInteger(kMainForm, "Form_Top", window.Top());
  ini.WriteInteger(kMainForm, "Form_Left", window.Left());
  if (project.SaveDefaults) {
    ini.WriteString(kMainForm, "ZIPPath", project.ZIPPath);
    ini.WriteString(kMainForm, "DestPath", project.DestPath);
    ini.WriteString(kMainForm, "SourcePath", project.SourcePath);
  }
  if (recent) recent->Write(ini);

  // A per-user configuration directory may not exist yet.
  MakePrivateDirectories(DirPart(project.SettingsFile));
  ini.Commit();
}

}  // namespace zq
