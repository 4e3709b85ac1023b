#pragma once
// The settings file "ZIPQLN.INI": the main window's position and, on request,
// default values for the ZIP program, the destination and the source directory.
#include <string>

#include "core/project.h"
#include "files/recent_projects.h"

namespace zq {

// The main window's position as the settings file reads and writes it.
class WindowPosition {
 public:
  virtual ~WindowPosition() = default;
  virtual int Top() const = 0;
  virtual int Left() const = 0;
  virtual void SetTop(int) = 0;
  virtual void SetLeft(int) = 0;
};

inline constexpr const char* kSettingsFileName = "ZIPQLN.INI";

// Where the settings are saved: beside the executable when its directory is
// writable (a portable install); otherwise
// $XDG_CONFIG_HOME/zipquillon/ZIPQLN.INI, ~/.config standing in when
// XDG_CONFIG_HOME is unset or not absolute. So a close never fails for want
// of a writable place.
std::string SettingsFilePath();
// The same rule for a given executable directory and environment values
// (nullptr: unset).
std::string SettingsFilePath(const std::string& exe_dir, const char* xdg_config_home, const char* home);
// Where the settings are read from: SettingsFilePath(), except that while
// the per-user file does not exist yet, a file beside an executable whose
// directory cannot be written gives the starting values.
std::string SettingsStartPath();
std::string SettingsStartPath(const std::string& exe_dir, const char* xdg_config_home, const char* home);

// Makes SettingsFilePath() answer `path` (tests, scratch runs); "" restores the rule.
void SetSettingsFileOverride(const std::string& path);

// Sets SettingsFile; when that file exists, moves the window to the stored
// position (a missing or unreadable number leaves that edge) and replaces
// ZIPPath, DestPath ("ERROR" when missing) and SourcePath ("/" when missing).
// Without a file nothing else changes. With `recent`, the file's Reopen
// list replaces it too (the window reads it once, at its first show).
void LoadSettings(Project& project, WindowPosition& window, RecentProjects* recent = nullptr);
void LoadSettings(Project& project, WindowPosition& window, const std::string& settings_path);
// The same, reading the values from `read_path` (see SettingsStartPath).
void LoadSettings(Project& project, WindowPosition& window, const std::string& settings_path,
                  const std::string& read_path, RecentProjects* recent = nullptr);

// Sets SettingsFile and writes Form_Top and Form_Left, and the three paths
// when SaveDefaults is set; keys not written keep their values. The file is
// replaced whole; its directory is made when missing. Raises
// "Unable to write to <SettingsFile>" when it cannot be written. With
// `recent`, its section is written anew as well.
void SaveSettings(Project& project, const WindowPosition& window, const RecentProjects* recent = nullptr);
void SaveSettings(Project& project, const WindowPosition& window, const std::string& settings_path,
                  const RecentProjects* recent = nullptr);

}  // namespace zq
