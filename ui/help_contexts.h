#pragma once
// The help topics the windows ask for, by their numbers in the help files
// (resources/help): ZIPQLN.HLP for the main window and its menus, the Setup
// dialog's own ZIPTARNWEX.HLP for the dialog.

namespace zq::ui {

// ZIPQLN.HLP
inline constexpr int kTopicListHelp = 0;  // no topic of its own: the file's list of topics
inline constexpr int kMainWindowHelp = 100;
inline constexpr int kFileMenuHelp = 110;
inline constexpr int kSetupMenuHelp = 120;
inline constexpr int kRulesHelp = 130;  // the Rules window, Apply Rules, Keep as Rule
inline constexpr int kTreeViewHelp = 290;  // the unused list as a tree of folders
inline constexpr int kOutputMenuHelp = 2100;  // the menu and its first item, Make batch File
inline constexpr int kShellScriptHelp = 2110;
inline constexpr int kPackArchivesHelp = 2120;
inline constexpr int kHistoryHelp = 9500;
inline constexpr int kAboutHelp = 9999;

// ZIPTARNWEX.HLP
inline constexpr int kSetupDialogHelp = 120;
inline constexpr int kSubdirectoriesHelp = 126;  // "Include subdirectories"
inline constexpr int kPackThreadsHelp = 127;     // "Packing threads"
inline constexpr int kReleaseArchivesHelp = 128;  // the group "Release archives"

}  // namespace zq::ui
