#pragma once
// Every pattern of the program's own messages made below the windows, in
// English; "%1".."%9" stand for the parts put in (platform/message.h). The
// translation tools read this file: ZQ_MESSAGE marks a pattern as
// QT_TRANSLATE_NOOP would (lupdate's -tr-function-alias), in the context that
// the window translates it in.
#define ZQ_MESSAGE(context, text) text

namespace zq::msg {

// A text that is a name or a line of its own, shown as it stands.
inline constexpr char kVerbatim[] = "%1";

// errno in the window's words (ErrnoText).
inline constexpr char kFileNotFound[] = ZQ_MESSAGE("Messages", "File not found");
inline constexpr char kInvalidFilename[] = ZQ_MESSAGE("Messages", "Invalid filename");
inline constexpr char kTooManyOpenFiles[] = ZQ_MESSAGE("Messages", "Too many open files");
inline constexpr char kFileAccessDenied[] = ZQ_MESSAGE("Messages", "File access denied");
inline constexpr char kIoError[] = ZQ_MESSAGE("Messages", "I/O error %1");

// Select Dir without "Include subdirectories", when the subfolders hold more
// files than the folder shows.
inline constexpr char kOneFileInSubfolders[] =
    ZQ_MESSAGE("Messages", "1 more file in subfolders: Setup, Include subdirectories");
inline constexpr char kFilesInSubfolders[] =
    ZQ_MESSAGE("Messages", "%1 more files in subfolders: Setup, Include subdirectories");
inline constexpr char kMoreThanFilesInSubfolders[] =
    ZQ_MESSAGE("Messages", "More than %1 files in subfolders: Setup, Include subdirectories");

}  // namespace zq::msg
