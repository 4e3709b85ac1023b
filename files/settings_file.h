#pragma once
// The settings file "ZIPQLN.INI": the main window's position and, on request,
// default values for the ZIP program, the destination and the source directory.
#include <string>

#include "core/project.h"
#include "files/recent_projects.h"

namespace zq {

// The main window's position as the settings file reads and writes it: the
// top-left corner of its frame, in screen pixels; and what else the file
// keeps of the window: its size and how the unused list shows its names.
class WindowPosition {
 public:
  virtual ~WindowPosition() = default;
  virtual int Top() const = 0;
  virtual int Left() const = 0;
  virtual void SetTop(int) = 0;
  virtual void SetLeft(int) = 0;
  // Both edges in one move: a window system may report a move only later,
  // so a second edge set at once must not start from a stale first one.
  virtual void MoveTo(int left, int top) {
    SetTop(top);
    SetLeft(left);
  }
  // The window's size without its frame. A window at the size it was
  // designed at has no size of its own to keep.
  virtual int Width() const { return 0; }
  virtual int Height() const { return 0; }
  virtual bool AtDesignSize() const { return true; }
  virtual void Resize(int /*width*/, int /*height*/) {}
  // Whether the unused list shows its folders as a tree.
  virtual bool TreeView() const { return false; }
  virtual void SetTreeView(bool /*on*/) {}
};

// Where the settings live. `file` is the settings file: read, and written at
// close. `defaults`, when not empty, is read under it key by key: a key that
// `file` lacks is taken from there.
struct SettingsFiles {
  std::string file;
  std::string defaults;
};

// A ZIPQLN.INI beside the executable that already exists and may be written
// is the settings file, alone (a portable copy opts in by having one).
// Otherwise the settings file is $XDG_CONFIG_HOME/zipquillon/ZIPQLN.INI
// (~/.config when XDG_CONFIG_HOME is unset or not absolute), read over the
// executable's file, which then gives an installation's defaults. Nothing is
// ever made beside the executable; with no home directory known there is no
// settings file to write ("").
SettingsFiles SettingsPlace(const std::string& exe_dir, const char* xdg_config_home, const char* home);
// The same for this process; the override, when set, alone.
SettingsFiles SettingsPlace();
// SettingsPlace().file
std::string SettingsFilePath();

// Makes SettingsFilePath() answer `path`, with no defaults under it (tests,
// scratch runs); "" restores the rule.
void SetSettingsFileOverride(const std::string& path);

// Sets SettingsFile; when the settings file or the defaults exist, moves the
// window to the stored position (a missing or unreadable number leaves that
// edge) and replaces ZIPPath, DestPath ("ERROR" when missing), SourcePath
// ("/" when missing) and PackThreads (0 when missing or not a positive
// number; at most kMaxPackThreads). Without either file nothing else changes. With
// `recent` (the window's first show, which reads these once), the settings
// file's own Reopen list replaces it too (the defaults give none), and the
// window takes its stored size (both numbers there, before it is moved) and
// tree view.
void LoadSettings(Project& project, WindowPosition& window, RecentProjects* recent = nullptr);
void LoadSettings(Project& project, WindowPosition& window, const std::string& settings_path);
void LoadSettings(Project& project, WindowPosition& window, const SettingsFiles& files,
                  RecentProjects* recent = nullptr);

// Sets SettingsFile and writes Form_Top and Form_Left, Form_Width and
// Form_Height when the window is not at its design size (or the file keeps
// a size already), Tree_View when the tree is on (or the file keeps the key),
// PackThreads when it is set (or the file keeps the key), and the three paths
// when SaveDefaults is set; keys not written keep their values, so a window
// never resized nor shown as a tree writes what it always did. The file is
// replaced whole; its directory is made when missing. Raises
// "Unable to write to <SettingsFile>" when it cannot be written. Writes
// nothing when there is no settings file (""). With `recent`, its section
// is written anew as well.
void SaveSettings(Project& project, const WindowPosition& window, const RecentProjects* recent = nullptr);
void SaveSettings(Project& project, const WindowPosition& window, const std::string& settings_path,
                  const RecentProjects* recent = nullptr);

}  // namespace zq
