#pragma once
// The names stored in the project and settings files, and the settings
// file's own name: what older files hold and newer ones must keep. Not part
// of the library's interface.
#include <string>

namespace zq {

// The section of the values, in both files, and the value read for a missing path.
inline const std::string kMainForm = "MainForm";
inline const std::string kError = "ERROR";

// The keys of [MainForm].
inline const std::string kAppnameKey = "Appname";
inline const std::string kZipPathKey = "ZIPPath";
inline const std::string kDestPathKey = "DestPath";
inline const std::string kSourcePathKey = "SourcePath";
inline const std::string kSubdirectoriesKey = "Subdirectories";  // project file only
inline const std::string kFormTopKey = "Form_Top";               // settings file only
inline const std::string kFormLeftKey = "Form_Left";
inline const std::string kFormWidthKey = "Form_Width";  // only once the window was resized
inline const std::string kFormHeightKey = "Form_Height";
inline const std::string kTreeViewKey = "Tree_View";  // the unused list as a tree of folders
inline const std::string kPackThreadsKey = "PackThreads";  // packing's most threads, once set

// The project file's lists: the four categories, the trash and the unused
// files, in the order they are written and read.
inline constexpr int kListSectionCount = 6;
inline const std::string kListSections[kListSectionCount] = {"Program Files", "Help Files",  "Data Files",
                                                             "Source Files",  "Trash Files", "Unused Files"};
// Every list's keys: the prefix numbered from 0 ("File#0", "File#1", ...); the Reopen list's too.
inline const std::string kNumberedKey = "File#";
// The project's rules, after the lists: "Rule#0=P bin/*", "Rule#1=...", in order.
inline const std::string kRulesSection = "Rules";
inline const std::string kRuleKey = "Rule#";
// The archives' settings, after the rules: their section and keys are
// core/archive_settings.h's, which the settings' refusals name.

// The settings file's Reopen list, File#0 the newest.
inline const std::string kRecentSection = "Recent";
// The settings file, beside the executable or in the configuration directory.
inline const std::string kSettingsFileName = "ZIPQLN.INI";
inline const std::string kSettingsDirName = "zipquillon";

}  // namespace zq
