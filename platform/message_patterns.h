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

// ---- platform: why a path beneath the source directory was not opened (OpenBeneath)
inline constexpr char kFolderIsMountPoint[] = ZQ_MESSAGE("Messages", "the folder \"%1\" is a mount point");
inline constexpr char kLinkLeadsOut[] = ZQ_MESSAGE("Messages", "the link \"%1\" leads out of the source directory");

// ---- output: packing the archives (output/packer, output/pack_plan)
inline constexpr char kCannotMake[] = ZQ_MESSAGE("Messages", "Cannot make %1: %2");
inline constexpr char kCannotReadFile[] = ZQ_MESSAGE("Messages", "Cannot read file %1: %2");
inline constexpr char kCannotCreateFileBecause[] = ZQ_MESSAGE("Messages", "Cannot create file %1: %2");
inline constexpr char kCannotWriteFileBecause[] = ZQ_MESSAGE("Messages", "Cannot write file %1: %2");
inline constexpr char kCannotCreateDirectory[] = ZQ_MESSAGE("Messages", "Cannot create directory %1: %2");
inline constexpr char kCannotReadSourceFolder[] = ZQ_MESSAGE("Messages", "Cannot read folder %1: %2");
inline constexpr char kChangedWhilePacked[] = ZQ_MESSAGE("Messages", "%1 changed while it was packed");
// What "Cannot make <archive>: %2" says of the names.
inline constexpr char kListedTwice[] = ZQ_MESSAGE("Messages", "%1 is listed twice");
inline constexpr char kTooManyFiles[] = ZQ_MESSAGE("Messages", "too many files");
inline constexpr char kNameTooLong[] = ZQ_MESSAGE("Messages", "a name is too long");
inline constexpr char kTooLargeToPack[] = ZQ_MESSAGE("Messages", "%1 is too large");

}  // namespace zq::msg
