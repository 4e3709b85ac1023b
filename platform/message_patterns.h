#pragma once
// Every pattern of the program's own messages made below the windows, in
// English; "%1".."%9" stand for the parts put in (platform/message.h). The
// translation tools read this file: ZQ_MESSAGE marks a pattern as
// QT_TRANSLATE_NOOP would (lupdate's -tr-function-alias), in the context that
// the window translates it in. Grouped by the layer that makes them.
#include "platform/message.h"

#define ZQ_MESSAGE(context, text) text

namespace zq::msg {

// A name or a line of its own, shown as it stands: never translated.
inline constexpr MessagePattern kVerbatim{"%1"};

// ---- platform: errno in the window's words (ErrnoMessage)
inline constexpr MessagePattern kFileNotFound{ZQ_MESSAGE("Messages", "File not found")};
inline constexpr MessagePattern kInvalidFilename{ZQ_MESSAGE("Messages", "Invalid filename")};
inline constexpr MessagePattern kTooManyOpenFiles{ZQ_MESSAGE("Messages", "Too many open files")};
inline constexpr MessagePattern kFileAccessDenied{ZQ_MESSAGE("Messages", "File access denied")};
inline constexpr MessagePattern kIoError{ZQ_MESSAGE("Messages", "I/O error %1")};

// ---- platform: the system's own words for errno (SystemErrorMessage), as
// the C library says them without a locale; EMFILE's is kTooManyOpenFiles.
inline constexpr MessagePattern kNoSuchFileOrDirectory{ZQ_MESSAGE("Messages", "No such file or directory")};
inline constexpr MessagePattern kPermissionDenied{ZQ_MESSAGE("Messages", "Permission denied")};
inline constexpr MessagePattern kOperationNotPermitted{ZQ_MESSAGE("Messages", "Operation not permitted")};
inline constexpr MessagePattern kIsADirectory{ZQ_MESSAGE("Messages", "Is a directory")};
inline constexpr MessagePattern kNotADirectory{ZQ_MESSAGE("Messages", "Not a directory")};
inline constexpr MessagePattern kTooManySymbolicLinks{ZQ_MESSAGE("Messages", "Too many levels of symbolic links")};
inline constexpr MessagePattern kFileNameTooLong{ZQ_MESSAGE("Messages", "File name too long")};
inline constexpr MessagePattern kNoSpaceLeft{ZQ_MESSAGE("Messages", "No space left on device")};
inline constexpr MessagePattern kDiskQuotaExceeded{ZQ_MESSAGE("Messages", "Disk quota exceeded")};
inline constexpr MessagePattern kReadOnlyFileSystem{ZQ_MESSAGE("Messages", "Read-only file system")};
inline constexpr MessagePattern kFileExists{ZQ_MESSAGE("Messages", "File exists")};
inline constexpr MessagePattern kInputOutputError{ZQ_MESSAGE("Messages", "Input/output error")};
inline constexpr MessagePattern kBadFileDescriptor{ZQ_MESSAGE("Messages", "Bad file descriptor")};
inline constexpr MessagePattern kInvalidArgument{ZQ_MESSAGE("Messages", "Invalid argument")};
inline constexpr MessagePattern kTooManyOpenFilesInSystem{ZQ_MESSAGE("Messages", "Too many open files in system")};
inline constexpr MessagePattern kCrossDeviceLink{ZQ_MESSAGE("Messages", "Invalid cross-device link")};
inline constexpr MessagePattern kDeviceBusy{ZQ_MESSAGE("Messages", "Device or resource busy")};
inline constexpr MessagePattern kTextFileBusy{ZQ_MESSAGE("Messages", "Text file busy")};
inline constexpr MessagePattern kFileTooLarge{ZQ_MESSAGE("Messages", "File too large")};
inline constexpr MessagePattern kOutOfMemory{ZQ_MESSAGE("Messages", "Cannot allocate memory")};
inline constexpr MessagePattern kNoSuchDeviceOrAddress{ZQ_MESSAGE("Messages", "No such device or address")};
inline constexpr MessagePattern kNoSuchDevice{ZQ_MESSAGE("Messages", "No such device")};
inline constexpr MessagePattern kTemporarilyUnavailable{ZQ_MESSAGE("Messages", "Resource temporarily unavailable")};
inline constexpr MessagePattern kStaleFileHandle{ZQ_MESSAGE("Messages", "Stale file handle")};
inline constexpr MessagePattern kDirectoryNotEmpty{ZQ_MESSAGE("Messages", "Directory not empty")};
inline constexpr MessagePattern kTooManyLinks{ZQ_MESSAGE("Messages", "Too many links")};
inline constexpr MessagePattern kValueTooLarge{ZQ_MESSAGE("Messages", "Value too large for defined data type")};
inline constexpr MessagePattern kInterruptedSystemCall{ZQ_MESSAGE("Messages", "Interrupted system call")};
inline constexpr MessagePattern kNotSupported{ZQ_MESSAGE("Messages", "Operation not supported")};
inline constexpr MessagePattern kNotImplemented{ZQ_MESSAGE("Messages", "Function not implemented")};
inline constexpr MessagePattern kNotConnected{ZQ_MESSAGE("Messages", "Transport endpoint is not connected")};

// ---- platform: files read and written, folders listed
// Why a path that is no regular file (a directory, a pipe, a device) is not
// read or replaced.
inline constexpr MessagePattern kNotRegularFile{ZQ_MESSAGE("Messages", "Not a regular file")};
inline constexpr MessagePattern kCannotCreateFile{ZQ_MESSAGE("Messages", "Cannot create file %1")};
inline constexpr MessagePattern kStreamWriteError{ZQ_MESSAGE("Messages", "Stream write error")};
// The command line's form of the two above: the full path and the reason.
inline constexpr MessagePattern kCannotCreateFileBecause{ZQ_MESSAGE("Messages", "Cannot create file %1: %2")};
inline constexpr MessagePattern kCannotWriteFileBecause{ZQ_MESSAGE("Messages", "Cannot write file %1: %2")};
inline constexpr MessagePattern kCannotOpenFile{ZQ_MESSAGE("Messages", "Cannot open file %1")};
inline constexpr MessagePattern kLargerThanReadLimit{
    ZQ_MESSAGE("Messages", "File %1 is larger than 1 GiB and was not read")};
inline constexpr MessagePattern kInterrupted{ZQ_MESSAGE("Messages", "Interrupted")};
inline constexpr MessagePattern kCannotReadFolder{ZQ_MESSAGE("Messages", "Cannot read the folder \"%1\": %2")};
// Why a path beneath a folder could not be opened.
inline constexpr MessagePattern kFolderIsLink{ZQ_MESSAGE("Messages", "the folder \"%1\" is a link")};
inline constexpr MessagePattern kIsNoFolder{ZQ_MESSAGE("Messages", "\"%1\" is no folder")};
inline constexpr MessagePattern kFolderIsMountPoint{ZQ_MESSAGE("Messages", "the folder \"%1\" is a mount point")};
inline constexpr MessagePattern kLinkLeadsOut{
    ZQ_MESSAGE("Messages", "the link \"%1\" leads out of the source directory")};

// ---- core: the lists, the status bar and the trash count
inline constexpr MessagePattern kListIndexOutOfBounds{ZQ_MESSAGE("Messages", "List index out of bounds (%1)")};
inline constexpr MessagePattern kInvalidFileName{ZQ_MESSAGE("Messages", "Invalid file name - %1")};
inline constexpr MessagePattern kTrashCount{ZQ_MESSAGE("Messages", "Files: %1")};
// The trash count as designed, before the trash is first looked at.
inline constexpr MessagePattern kTrashCountAtStart{ZQ_MESSAGE("Messages", "Files:  0")};
inline constexpr MessagePattern kOneLineBreakNotListed{
    ZQ_MESSAGE("Messages", "%1 (1 file with a line break in its name is not listed)")};
inline constexpr MessagePattern kLineBreaksNotListed{
    ZQ_MESSAGE("Messages", "%1 (%2 files with line breaks in their names are not listed)")};
inline constexpr MessagePattern kOneFolderLinkNotListed{
    ZQ_MESSAGE("Messages", "%1 (1 link to a folder is not listed)")};
inline constexpr MessagePattern kFolderLinksNotListed{
    ZQ_MESSAGE("Messages", "%1 (%2 links to folders are not listed)")};

// ---- files: INI files, the help files
inline constexpr MessagePattern kUnableToWrite{ZQ_MESSAGE("Messages", "Unable to write to %1")};
inline constexpr MessagePattern kUnableToWriteHolds{ZQ_MESSAGE("Messages", "Unable to write to %1: %2 holds %3")};
inline constexpr MessagePattern kTheSectionName{ZQ_MESSAGE("Messages", "the section name \"%1\"")};
inline constexpr MessagePattern kTheKeyOfSection{ZQ_MESSAGE("Messages", "the key \"%1\" of section \"%2\"")};
inline constexpr MessagePattern kTheValueOfKey{
    ZQ_MESSAGE("Messages", "the value \"%1\" of key \"%2\" in section \"%3\"")};
inline constexpr MessagePattern kANulByte{ZQ_MESSAGE("Messages", "a NUL byte")};
inline constexpr MessagePattern kALineBreak{ZQ_MESSAGE("Messages", "a line break")};
inline constexpr MessagePattern kCannotOpenFileBecause{ZQ_MESSAGE("Messages", "Cannot open file %1: %2")};
inline constexpr MessagePattern kHelpFileNotFound{ZQ_MESSAGE("Messages", "The help file %1 was not found.")};
inline constexpr MessagePattern kHelpFileUnreadable{ZQ_MESSAGE("Messages", "The help file %1 cannot be read.")};
inline constexpr MessagePattern kHelpFileDamaged{ZQ_MESSAGE("Messages", "The help file %1 is damaged: %2.")};
// A help file's fault: the line, then what is wrong there.
inline constexpr MessagePattern kHelpLine{ZQ_MESSAGE("Messages", "line %1: %2")};
inline constexpr MessagePattern kEmphasisNotClosed{ZQ_MESSAGE("Messages", "an emphasis \"*\" is not closed")};
inline constexpr MessagePattern kEmphasisEmpty{ZQ_MESSAGE("Messages", "an emphasis \"**\" is empty")};
inline constexpr MessagePattern kLinkNotClosed{ZQ_MESSAGE("Messages", "a link \"[[\" is not closed")};
inline constexpr MessagePattern kLinkWithoutContext{
    ZQ_MESSAGE("Messages", "the link \"[[%1]]\" does not start with a context number")};
inline constexpr MessagePattern kBadTopicLine{
    ZQ_MESSAGE("Messages", "a topic line must be \"== <context number> <title>\"")};
inline constexpr MessagePattern kTopicWithoutTitle{ZQ_MESSAGE("Messages", "the topic %1 has no title")};
inline constexpr MessagePattern kContextTwice{ZQ_MESSAGE("Messages", "the context %1 is given twice")};
inline constexpr MessagePattern kContentsWithoutContext{
    ZQ_MESSAGE("Messages", "\"contents:\" must name a context number")};
inline constexpr MessagePattern kTextBeforeFirstTopic{ZQ_MESSAGE("Messages", "text before the first topic line")};
inline constexpr MessagePattern kNoContentsTopic{ZQ_MESSAGE("Messages", "the contents topic %1 does not exist")};
inline constexpr MessagePattern kLinkWithoutTopic{ZQ_MESSAGE("Messages", "the link to context %1 has no topic")};

// ---- output: the names a writer takes, the batch file, sizes and counts
inline constexpr MessagePattern kRefused{
    ZQ_MESSAGE("Messages", "Refused \"%1\": it is no file of the source directory")};
inline constexpr MessagePattern kRefusedInList{
    ZQ_MESSAGE("Messages", "Refused \"%1\" in \"%2\" Files: it is no file of the source directory")};
inline constexpr MessagePattern kBatchNeedsZipProgram{
    ZQ_MESSAGE("Messages", "The batch file needs a ZIP program: choose the ZIP program in Setup")};
// %1 is one of the four values below it.
inline constexpr MessagePattern kCannotWriteIntoBatch{ZQ_MESSAGE(
    "Messages", "Cannot write the %1 \"%2\" into the batch file: it holds a double quote or a control character")};
inline constexpr MessagePattern kTheZipProgram{ZQ_MESSAGE("Messages", "ZIP program")};
inline constexpr MessagePattern kTheDestination{ZQ_MESSAGE("Messages", "destination")};
inline constexpr MessagePattern kTheApplicationName{ZQ_MESSAGE("Messages", "application name")};
inline constexpr MessagePattern kTheFileName{ZQ_MESSAGE("Messages", "file name")};
inline constexpr MessagePattern kTheRootFolder{ZQ_MESSAGE("Messages", "root folder")};
inline constexpr MessagePattern kTheArchiveName{ZQ_MESSAGE("Messages", "archive name")};
// Why an output named after the application cannot be made.
inline constexpr MessagePattern kAppnameMakesNoFileName{
    ZQ_MESSAGE("Messages", "the application name holds \"/\", \"\\\" or a control character")};
inline constexpr MessagePattern kByte{ZQ_MESSAGE("Messages", "%1 byte")};
inline constexpr MessagePattern kBytes{ZQ_MESSAGE("Messages", "%1 bytes")};
inline constexpr MessagePattern kKilobytes{ZQ_MESSAGE("Messages", "%1 KB")};
inline constexpr MessagePattern kMegabytes{ZQ_MESSAGE("Messages", "%1 MB")};
inline constexpr MessagePattern kGigabytes{ZQ_MESSAGE("Messages", "%1 GB")};
inline constexpr MessagePattern kTerabytes{ZQ_MESSAGE("Messages", "%1 TB")};
inline constexpr MessagePattern kPetabytes{ZQ_MESSAGE("Messages", "%1 PB")};
// Below a list: its names and their bytes ("12 files, 3.4 MB"), the count
// alone while no size is known, "at least" while some are not.
inline constexpr MessagePattern kListFiles{ZQ_MESSAGE("Messages", "%1 files")};
inline constexpr MessagePattern kListFile{ZQ_MESSAGE("Messages", "%1 file")};
inline constexpr MessagePattern kListFilesSize{ZQ_MESSAGE("Messages", "%1 files, %2")};
inline constexpr MessagePattern kListFileSize{ZQ_MESSAGE("Messages", "%1 file, %2")};
inline constexpr MessagePattern kListFilesAtLeast{ZQ_MESSAGE("Messages", "%1 files, at least %2")};
// Below the unused list.
inline constexpr MessagePattern kUnclassifiedFiles{ZQ_MESSAGE("Messages", "%1 files unclassified")};
inline constexpr MessagePattern kUnclassifiedFile{ZQ_MESSAGE("Messages", "%1 file unclassified")};
// What packing made: archives, files, size.
inline constexpr MessagePattern kArchivesFiles{ZQ_MESSAGE("Messages", "%1 archives, %2 files, %3")};
inline constexpr MessagePattern kArchiveFiles{ZQ_MESSAGE("Messages", "%1 archive, %2 files, %3")};
inline constexpr MessagePattern kArchivesFile{ZQ_MESSAGE("Messages", "%1 archives, %2 file, %3")};
inline constexpr MessagePattern kArchiveFile{ZQ_MESSAGE("Messages", "%1 archive, %2 file, %3")};

// ---- commands: the menu commands' messages and status texts
inline constexpr MessagePattern kUpdateNeedsProject{
    ZQ_MESSAGE("Messages", "Please open or save a project before an update can be done.")};
inline constexpr MessagePattern kPackingCancelled{ZQ_MESSAGE("Messages", "Packing cancelled: no archive was replaced")};
// Pack Archives Now: %1 what was made (kArchivesFiles ...), %2 the destination
// folder, %3 the archives that failed, by name.
inline constexpr MessagePattern kPackedInto{ZQ_MESSAGE("Messages", "Packed %1 into %2")};
// With the project's [Archives]: %3 how many archives were left as they were.
inline constexpr MessagePattern kPackedIntoAndUpToDate{ZQ_MESSAGE("Messages", "Packed %1 into %2; %3 up to date")};
inline constexpr MessagePattern kAllUpToDate{ZQ_MESSAGE("Messages", "%1 up to date in %2")};
inline constexpr MessagePattern kArchiveCount{ZQ_MESSAGE("Messages", "%1 archive")};
inline constexpr MessagePattern kArchivesCount{ZQ_MESSAGE("Messages", "%1 archives")};
inline constexpr MessagePattern kNothingToPack{ZQ_MESSAGE("Messages", "Nothing to pack: the four lists are empty")};
inline constexpr MessagePattern kPackedOneFailed{
    ZQ_MESSAGE("Messages", "Packed %1 into %2; %3 failed, the old one was kept")};
inline constexpr MessagePattern kPackedSomeFailed{
    ZQ_MESSAGE("Messages", "Packed %1 into %2; %3 failed, the old ones were kept")};
inline constexpr MessagePattern kPackOneFailed{ZQ_MESSAGE("Messages", "Packing into %1 failed for %2: the old one was kept")};
inline constexpr MessagePattern kPackSomeFailed{
    ZQ_MESSAGE("Messages", "Packing into %1 failed for %2: the old ones were kept")};
inline constexpr MessagePattern kDestinationNotAbsolute{ZQ_MESSAGE(
    "Messages", "Cannot pack into \"%1\": the destination must be an absolute folder. Set Destination Dir. in Setup")};
// Make batch File and Make shell Script: the full path of what they wrote.
inline constexpr MessagePattern kBatchFileMade{ZQ_MESSAGE("Messages", "Batch file written: %1")};
inline constexpr MessagePattern kShellScriptMade{ZQ_MESSAGE("Messages", "Shell script written: %1")};
inline constexpr MessagePattern kSourceDir{ZQ_MESSAGE("Messages", "Source dir - %1")};
// Select Dir without "Include subdirectories", in place of kSourceDir, when
// the subfolders hold more files than the folder shows.
inline constexpr MessagePattern kOneFileInSubfolders{
    ZQ_MESSAGE("Messages", "1 more file in subfolders: Setup, Include subdirectories")};
inline constexpr MessagePattern kFilesInSubfolders{
    ZQ_MESSAGE("Messages", "%1 more files in subfolders: Setup, Include subdirectories")};
inline constexpr MessagePattern kMoreThanFilesInSubfolders{
    ZQ_MESSAGE("Messages", "More than %1 files in subfolders: Setup, Include subdirectories")};
inline constexpr MessagePattern kReopenGone{
    ZQ_MESSAGE("Messages", "The project file %1 no longer exists. It is taken off the Reopen list.")};
// The file dialogs' kinds of file.
inline constexpr MessagePattern kProjectFiles{ZQ_MESSAGE("Messages", "ZIP Quillon files (*.qln)")};
inline constexpr MessagePattern kAllFiles{ZQ_MESSAGE("Messages", "All Files")};
inline constexpr MessagePattern kAllFilesAnyName{ZQ_MESSAGE("Messages", "All Files (*.*)")};
inline constexpr MessagePattern kBatchFiles{ZQ_MESSAGE("Messages", "Batch Files (*.bat)")};
inline constexpr MessagePattern kTextFiles{ZQ_MESSAGE("Messages", "Text Files (*.txt)")};
// Programs have no extension of their own here: the files the user may run.
inline constexpr MessagePattern kExecutableFiles{ZQ_MESSAGE("Messages", "Executable Files")};

// ---- commands: the command line's reports (printed in English)
inline constexpr MessagePattern kNoProjectFileGiven{ZQ_MESSAGE("Messages", "No project file given")};
inline constexpr MessagePattern kJobsNotANumber{
    ZQ_MESSAGE("Messages", "--jobs takes a number of threads from 0 (every core) to %1, not \"%2\"")};
inline constexpr MessagePattern kJobsWithoutCommand{ZQ_MESSAGE("Messages", "--jobs goes with a command option")};
inline constexpr MessagePattern kVerboseWithoutCommand{ZQ_MESSAGE("Messages", "--verbose goes with a command option")};
inline constexpr MessagePattern kForceWithoutPack{ZQ_MESSAGE("Messages", "--force goes with --pack")};
inline constexpr MessagePattern kMoreThanOneProjectFile{ZQ_MESSAGE("Messages", "More than one project file: %1")};
inline constexpr MessagePattern kCannotOpenProjectFile{ZQ_MESSAGE("Messages", "Cannot open project file %1: %2")};
inline constexpr MessagePattern kNotAProjectFile{
    ZQ_MESSAGE("Messages", "%1: not a ZIP Quillon project file (no [MainForm] section)")};
inline constexpr MessagePattern kOpened{ZQ_MESSAGE("Messages", "opened %1; source directory %2")};
inline constexpr MessagePattern kUpdated{ZQ_MESSAGE("Messages", "update: %1 removed, %2 found; report %3; saved %4")};
inline constexpr MessagePattern kNameCount{ZQ_MESSAGE("Messages", "%1 name")};
inline constexpr MessagePattern kNamesCount{ZQ_MESSAGE("Messages", "%1 names")};
inline constexpr MessagePattern kNewFileCount{ZQ_MESSAGE("Messages", "%1 new file")};
inline constexpr MessagePattern kNewFilesCount{ZQ_MESSAGE("Messages", "%1 new files")};
inline constexpr MessagePattern kNotClassified{ZQ_MESSAGE("Messages", "%1: not classified")};
inline constexpr MessagePattern kClassifiedButGone{ZQ_MESSAGE("Messages", "%1: in \"%2\" Files, but not found")};
inline constexpr MessagePattern kCheckClean{ZQ_MESSAGE("Messages", "check: every file of %1 is classified")};
inline constexpr MessagePattern kCheckFindings{ZQ_MESSAGE("Messages", "check: %1 not classified, %2 not found in %3")};
inline constexpr MessagePattern kFileCount{ZQ_MESSAGE("Messages", "%1 file")};
inline constexpr MessagePattern kFilesCount{ZQ_MESSAGE("Messages", "%1 files")};
inline constexpr MessagePattern kClassifiedNameCount{ZQ_MESSAGE("Messages", "%1 classified name")};
inline constexpr MessagePattern kClassifiedNamesCount{ZQ_MESSAGE("Messages", "%1 classified names")};
inline constexpr MessagePattern kBatchFileWritten{ZQ_MESSAGE("Messages", "batch file %1 written")};
inline constexpr MessagePattern kShellScriptWritten{ZQ_MESSAGE("Messages", "shell script %1 written")};
inline constexpr MessagePattern kPackingProgress{ZQ_MESSAGE("Messages", "packing %1 of %2 files, %3 of %4")};
inline constexpr MessagePattern kArchivePacked{ZQ_MESSAGE("Messages", "pack: %1: %2, %3")};
// An archive that --pack left as it was, by its file name.
inline constexpr MessagePattern kArchiveUpToDate{ZQ_MESSAGE("Messages", "%1: up to date")};
inline constexpr MessagePattern kChecksumsWritten{ZQ_MESSAGE("Messages", "pack: checksums %1")};
inline constexpr MessagePattern kVerifyClean{
    ZQ_MESSAGE("Messages", "verify: %1, %2: every entry as the source directory holds it")};
inline constexpr MessagePattern kVerifyFindings{ZQ_MESSAGE("Messages", "verify: %1 in %2")};
inline constexpr MessagePattern kDifferenceCount{ZQ_MESSAGE("Messages", "%1 difference")};
inline constexpr MessagePattern kDifferencesCount{ZQ_MESSAGE("Messages", "%1 differences")};
inline constexpr MessagePattern kEntryCount{ZQ_MESSAGE("Messages", "%1 entry")};
inline constexpr MessagePattern kEntriesCount{ZQ_MESSAGE("Messages", "%1 entries")};
// The Update of a project with rules: what it removed, found, and how many of those its rules placed.
inline constexpr MessagePattern kUpdatedPlaced{
    ZQ_MESSAGE("Messages", "update: %1 removed, %2 found, %3 placed by rules; report %4; saved %5")};
// --update -v: the links to folders the listing left out.
inline constexpr MessagePattern kUpdateLeftOutFolderLinks{
    ZQ_MESSAGE("Messages", "update: %1 not listed (Links=keep in [Archives] lists them)")};
inline constexpr MessagePattern kFolderLinkCount{ZQ_MESSAGE("Messages", "%1 link to a folder")};
inline constexpr MessagePattern kFolderLinksCount{ZQ_MESSAGE("Messages", "%1 links to folders")};
// --check: a rule (its key, then its text) that no file of the source directory matches.
inline constexpr MessagePattern kRuleMatchesNoFile{
    ZQ_MESSAGE("Messages", "warning: %1 \"%2\" matches no file of the source directory")};

// ---- commands: the rules (Apply Rules, Keep as Rule, why a name is where it is)
inline constexpr MessagePattern kMaskMakesNoRule{ZQ_MESSAGE(
    "Messages", "The mask \"%1\" cannot be kept as a rule: no rule's pattern takes the same files")};
// What a name's tooltip and the status bar say of it; %1 is a rule ("P bin/*").
inline constexpr MessagePattern kRuleMatchesIt{ZQ_MESSAGE("Messages", "The rule \"%1\" matches it")};
inline constexpr MessagePattern kByHandRuleSaysOtherwise{
    ZQ_MESSAGE("Messages", "Placed by hand: the first rule that matches it is \"%1\"")};
inline constexpr MessagePattern kByHandNoRule{ZQ_MESSAGE("Messages", "Placed by hand: no rule matches it")};
inline constexpr MessagePattern kRuleWouldPlaceIt{
    ZQ_MESSAGE("Messages", "The rule \"%1\" matches it: Apply Rules places it")};
inline constexpr MessagePattern kRuleKeepsItUnused{ZQ_MESSAGE("Messages", "The rule \"%1\" keeps it unused")};
inline constexpr MessagePattern kNoRuleMatchesIt{ZQ_MESSAGE("Messages", "No rule matches it")};

// ---- core and platform: the rules that place files (core/rules) and their
// patterns (platform/path_pattern).
// A rule of the project file is named by its key: "Rule#3: <what is wrong>".
inline constexpr MessagePattern kRuleProblem{ZQ_MESSAGE("Messages", "%1: %2")};
inline constexpr MessagePattern kRuleForm{
    ZQ_MESSAGE("Messages", "\"%1\" is no rule: a rule is a category letter, a blank and a pattern")};
inline constexpr MessagePattern kRuleCategory{
    ZQ_MESSAGE("Messages", "\"%1\" is no category: a rule's category is P, H, D, S, T or U")};
inline constexpr MessagePattern kPatternEmpty{ZQ_MESSAGE("Messages", "the pattern is empty")};
inline constexpr MessagePattern kPatternEmptyName{
    ZQ_MESSAGE("Messages", "the pattern \"%1\" names an empty folder (\"//\" or \"/\" alone)")};
inline constexpr MessagePattern kPatternOpenClass{
    ZQ_MESSAGE("Messages", "the pattern \"%1\" has a \"[\" without its \"]\"")};
inline constexpr MessagePattern kPatternBackwardRange{
    ZQ_MESSAGE("Messages", "the pattern \"%1\" has a range \"%2\" that runs backwards")};
inline constexpr MessagePattern kPatternUnknownClass{
    ZQ_MESSAGE("Messages", "the pattern \"%1\" has an unknown class \"%2\"")};

// ---- output: reading the archives back (output/verify); a finding names the
// archive by its file name, then the entry.
inline constexpr MessagePattern kVerifyMissing{ZQ_MESSAGE("Messages", "%1: %2: missing")};
inline constexpr MessagePattern kVerifyExtra{ZQ_MESSAGE("Messages", "%1: %2: extra")};
inline constexpr MessagePattern kVerifyDifferent{ZQ_MESSAGE("Messages", "%1: %2: different (%3)")};
inline constexpr MessagePattern kVerifyNoArchive{ZQ_MESSAGE("Messages", "%1: missing")};
inline constexpr MessagePattern kVerifyUnreadable{ZQ_MESSAGE("Messages", "%1: cannot be read as an archive (%2)")};
// How an entry differs from its file; why an archive cannot be read.
inline constexpr MessagePattern kModeDiffers{ZQ_MESSAGE("Messages", "its mode is not the file's")};
inline constexpr MessagePattern kSizeDiffers{ZQ_MESSAGE("Messages", "its size is not the file's")};
inline constexpr MessagePattern kBytesDiffer{ZQ_MESSAGE("Messages", "its bytes are not the file's")};
inline constexpr MessagePattern kDataNotItsCrc{ZQ_MESSAGE("Messages", "its data does not match its CRC")};
inline constexpr MessagePattern kEntryUnreadable{ZQ_MESSAGE("Messages", "its data cannot be unpacked")};
inline constexpr MessagePattern kNoEndRecord{ZQ_MESSAGE("Messages", "no end record ends the file")};
inline constexpr MessagePattern kTarStreamUnreadable{
    ZQ_MESSAGE("Messages", "it cannot be unpacked to its end")};
inline constexpr MessagePattern kCentralDirectoryUnreadable{
    ZQ_MESSAGE("Messages", "its central directory cannot be read")};

// ---- core: the settings of release archives (core/archive_settings), named
// by their key: "ArchiveName: <what is wrong>".
inline constexpr MessagePattern kSettingProblem{ZQ_MESSAGE("Messages", "%1: %2")};
inline constexpr MessagePattern kUnknownPlaceholder{ZQ_MESSAGE(
    "Messages", "\"%1\" has an unknown placeholder \"%2\": the placeholders are {app}, {version}, {letter} and {category}")};
inline constexpr MessagePattern kPlaceholderNotHere{
    ZQ_MESSAGE("Messages", "\"%1\" has the placeholder \"%2\", which names one archive: this name is every archive's")};
inline constexpr MessagePattern kTemplateMakesEmptyName{ZQ_MESSAGE("Messages", "\"%1\" makes an empty name")};
inline constexpr MessagePattern kTemplateMakesNoFileName{
    ZQ_MESSAGE("Messages", "\"%1\" makes \"%2\", which holds \"/\", \"\\\" or a control character")};
inline constexpr MessagePattern kTemplateMakesDots{ZQ_MESSAGE("Messages", "\"%1\" makes \"%2\", which names no file")};
inline constexpr MessagePattern kTemplateMakesSameName{
    ZQ_MESSAGE("Messages", "\"%1\" makes the same name \"%2\" for \"%3\" Files and \"%4\" Files")};
inline constexpr MessagePattern kChecksumsNamedAsArchive{
    ZQ_MESSAGE("Messages", "\"%1\" is also the name of the archive of \"%2\" Files")};
inline constexpr MessagePattern kLinksValueUnknown{
    ZQ_MESSAGE("Messages", "\"%1\" is no setting of links: the one setting is \"keep\"")};
inline constexpr MessagePattern kFormatUnknown{
    ZQ_MESSAGE("Messages", "\"%1\" is no archive format: the formats are zip, tar.gz, tar.xz and tar.zst")};

// ---- output: packing the archives (output/packer, output/pack_plan)
inline constexpr MessagePattern kCannotMake{ZQ_MESSAGE("Messages", "Cannot make %1: %2")};
inline constexpr MessagePattern kCannotReadFile{ZQ_MESSAGE("Messages", "Cannot read file %1: %2")};
inline constexpr MessagePattern kCannotCreateDirectory{ZQ_MESSAGE("Messages", "Cannot create directory %1: %2")};
inline constexpr MessagePattern kCannotReadSourceFolder{ZQ_MESSAGE("Messages", "Cannot read folder %1: %2")};
inline constexpr MessagePattern kChangedWhilePacked{ZQ_MESSAGE("Messages", "%1 changed while it was packed")};
// What "Cannot make <archive>: %2" says of the names.
inline constexpr MessagePattern kListedTwice{ZQ_MESSAGE("Messages", "%1 is listed twice")};
inline constexpr MessagePattern kTooManyFiles{ZQ_MESSAGE("Messages", "too many files")};
inline constexpr MessagePattern kNameTooLong{ZQ_MESSAGE("Messages", "a name is too long")};
inline constexpr MessagePattern kTooLargeToPack{ZQ_MESSAGE("Messages", "%1 is too large")};

}  // namespace zq::msg
