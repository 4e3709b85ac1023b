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

// Rules that place files (core/rules) and their patterns (platform/path_pattern).
// A rule of the project file is named by its key: "Rule#3: <what is wrong>".
inline constexpr char kRuleProblem[] = ZQ_MESSAGE("Messages", "%1: %2");
inline constexpr char kRuleForm[] =
    ZQ_MESSAGE("Messages", "\"%1\" is no rule: a rule is a category letter, a blank and a pattern");
inline constexpr char kRuleCategory[] =
    ZQ_MESSAGE("Messages", "\"%1\" is no category: a rule's category is P, H, D, S, T or U");
inline constexpr char kPatternEmpty[] = ZQ_MESSAGE("Messages", "the pattern is empty");
inline constexpr char kPatternEmptyName[] =
    ZQ_MESSAGE("Messages", "the pattern \"%1\" names an empty folder (\"//\" or \"/\" alone)");
inline constexpr char kPatternOpenClass[] =
    ZQ_MESSAGE("Messages", "the pattern \"%1\" has a \"[\" without its \"]\"");
inline constexpr char kPatternBackwardRange[] =
    ZQ_MESSAGE("Messages", "the pattern \"%1\" has a range \"%2\" that runs backwards");
inline constexpr char kPatternUnknownClass[] =
    ZQ_MESSAGE("Messages", "the pattern \"%1\" has an unknown class \"%2\"");

}  // namespace zq::msg
