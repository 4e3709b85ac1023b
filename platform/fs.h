#pragma once
// The file system as the rest of the program sees it.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/message.h"

namespace zq {

// Changes the process's current directory; throws IoError on failure.
void ChangeDir(const std::string& dir);
// getcwd(): absolute, no trailing "/" except for "/" itself. Throws IoError.
std::string CurrentDir();
// CurrentDir(), or the root when it cannot be told.
std::string CurrentDirOrRoot();

// Remembers the current directory, even one removed since, and goes back to
// it on destruction unless Keep() was called: a directory change that is
// only a step of a larger one is undone when that fails.
class CurrentDirGuard {
 public:
  CurrentDirGuard();  // throws IoError
  ~CurrentDirGuard();
  CurrentDirGuard(const CurrentDirGuard&) = delete;
  CurrentDirGuard& operator=(const CurrentDirGuard&) = delete;
  void Keep() { keep_ = true; }

 private:
  int fd_;
  bool keep_ = false;
};

// The names of the files that a listing shows, in no particular order:
// regular files and links that lead to one; never directories, names that
// begin with ".", sockets, pipes, devices or dangling links. Nor names that
// hold a line break (CR or LF), which no project or batch file can hold;
// those are put in `line_breaks` when it is given. Throws IoError.
std::vector<std::string> ListFiles(const std::string& dir, std::vector<std::string>* line_breaks = nullptr);

// A file's size that could not be read: it went (or changed kind) between
// the reading of its folder and its stat.
inline constexpr uint64_t kUnknownSize = UINT64_MAX;

// The files below `dir` that a listing of each of its folders shows (see
// ListFiles), at any depth, as paths relative to `dir` with "/" between
// components, in sorted order (CompareNames). An entry whose name begins with
// "." is skipped with everything below it; links to directories are not
// followed, and file systems mounted inside the tree are not entered.
// Paths with a line break go to `line_breaks` when it is given. Throws
// IoError when `dir` cannot be read, and Error naming a folder below it
// that cannot be read.
std::vector<std::string> ListTree(const std::string& dir, std::vector<std::string>* line_breaks = nullptr);

// Takes the paths of ListTree as they are found, in list order, each
// folder's text once: a folder that holds a file is announced before its
// first file.
class TreeSink {
 public:
  virtual ~TreeSink() = default;
  // This many files, whose names take this many bytes, are about to come.
  virtual void Reserve(size_t /*files*/, size_t /*bytes*/) {}
  // `path` is relative and ends in "/" ("" at the top); returns the id that
  // File() names it by.
  virtual uint32_t Folder(std::string_view path) = 0;
  virtual void File(uint32_t folder, std::string_view name) = 0;
  // Whether the listing should stat every file for its size (a link counts
  // as the file it leads to), told through Size() once the last file was
  // given. The stats go to a few threads while the listing goes on.
  virtual bool WantsSizes() const { return false; }
  // The size of the file-th file given to File() (from 0); never told for
  // one whose size is kUnknownSize.
  virtual void Size(size_t /*file*/, uint64_t /*bytes*/) {}
  // A link to a folder is never followed. With ListsFolderLinks(), one that
  // a writer keeping links would store (KeepsLinkBeneath) is given as a file,
  // its size the length of its target; any other is told to
  // FolderLinkLeftOut(), its path relative as File()'s are.
  virtual bool ListsFolderLinks() const { return false; }
  virtual void FolderLinkLeftOut(std::string_view /*path*/) {}
};
// ListTree into `sink`.
void ListTree(const std::string& dir, TreeSink& sink, std::vector<std::string>* line_breaks = nullptr);
// ListFiles into `sink`, as the one folder "", in list order (SortNames).
void ListFiles(const std::string& dir, TreeSink& sink, std::vector<std::string>* line_breaks = nullptr);

// How many files ListTree would give from the subfolders of `dir` (the files
// of `dir` itself and the names with a line break not counted); the walk
// stops once the count exceeds `limit`, so the result is at most limit + 1.
// Throws as ListTree does.
size_t CountFilesInSubfolders(const std::string& dir, size_t limit);

// Opens `relative` ("/" between components) for reading beneath the folder
// open at `dirfd`, never leaving it, as a listing of that folder would reach
// it: every folder on the way is a real folder (no link) on the same mount as
// `dirfd`; the last component may be a link, followed only as far as it stays
// beneath `dirfd` and on its mount (openat2 with RESOLVE_BENEATH and
// RESOLVE_NO_XDEV, the folders with RESOLVE_NO_SYMLINKS; where the kernel
// has no openat2 or the path is 4,096 bytes or longer, the same step by
// step; an absolute link counts where it names a place beneath by its path).
// Returns the descriptor (O_NONBLOCK, so that a pipe put at the name
// cannot hang the open), or -1 with `reason` set: a folder on the way that
// is a link, no folder or a mount point is named, as is a link that leads
// out; an absolute name or one with an empty, "." or ".." component is
// refused as "Invalid argument".
int OpenBeneath(int dirfd, std::string_view relative, Message& reason);
// Whether OpenBeneath takes `relative` as a name at all: names joined by "/",
// none of them empty, "." or "..".
bool IsPlainRelative(std::string_view relative);
// The folders of such a path alone ("a/b" of "a/b/c"), as OpenBeneath opens
// them: an O_PATH descriptor, or -1 with errno set.
int OpenFolderBeneath(int dirfd, const std::string& folders);

// True when `target`, the text of a link in the folder `folder` ("" at the
// top, else ending in "/"), names a place beneath the top read as a path:
// relative, not empty, and no ".." climbing above the top. What a link needs
// to mean the same place wherever the tree is unpacked.
bool LinkTargetStaysBeneath(std::string_view folder, std::string_view target);

// A symbolic link as a writer that keeps links stores it.
struct KeptLink {
  std::string target;  // the link's text, its data in an archive
  bool to_folder = false;
};
// Whether the link at `relative` (as IsEntryName allows it) beneath the folder
// open at `dirfd` is one to keep as a link: its folders are real ones, as
// OpenBeneath opens them; its target stays beneath (LinkTargetStaysBeneath);
// and, followed as OpenBeneath follows links, it and every link after it end
// at a regular file or a folder beneath `dirfd` on its mount. True with
// `link` filled; false with `reason` set: "the link ... leads out of the
// source directory", a folder on the way, the system's reason (EINVAL for
// no link at all), or "Not a regular file".
bool KeepsLinkBeneath(int dirfd, std::string_view relative, KeptLink& link, Message& reason);

// True when the name holds a CR or an LF.
bool HasLineBreak(const std::string& name);
// One pass over `dir` that appends both the files a listing shows (names
// with a line break included) and the subdirectories (links to one too;
// never names that begin with "."), in no particular order. The entry's type
// decides; a stat only for links and entries of unknown type. Throws IoError.
void ListDirectory(const std::string& dir, std::vector<std::string>& files, std::vector<std::string>& subdirs);

// Throws the IoError that listing `dir` would give at its start, if any.
void CheckListable(const std::string& dir);

// True when `path` is a file that a listing would show (see ListFiles).
bool IsListableFile(const std::string& path);
bool FileExists(const std::string& path);  // anything at all at that path
// Anything at that path, links followed (a dangling link is nothing).
bool PathExists(const std::string& path);
// Nothing at that path and no such directory on the way to it, as far as
// the look-up can tell (a refused look-up is not "missing").
bool PathMissing(const std::string& path);
// Who may use the directories MakeDirectories makes: everyone the umask
// lets in (0777 less the umask, as mkdir -p), or the user alone (0700).
enum class DirMode { kShared, kPrivate };
// Makes `dir` and every missing directory above it with `mode`; existing
// ones stay as they are. False with the system's reason when one cannot be
// made (a file in the way: "Not a directory").
bool MakeDirectories(const std::string& dir, DirMode mode, Message& reason);
bool DirectoryExists(const std::string& path);
// Anything but a directory at that path, links followed.
bool NonDirectoryExists(const std::string& path);
// A regular file (or a link to one) stands at `path`: what a store can read.
bool RegularFileExists(const std::string& path);
// A regular file (or a link to one) that this process may replace: it has
// write bits and the user may write it.
bool IsWritableFile(const std::string& path);

// A regular file (or a link to one) that this process may run.
bool IsExecutableFile(const std::string& path);
// Where a shell finds the command `name` (no "/" in it): the first directory
// of $PATH that holds an executable file of that name (an empty entry is the
// current directory; without PATH, the C library's default path), joined
// with the name; "" when none does.
std::string FindInPath(const std::string& name);

// The directory of the running executable, ending in "/".
std::string ExecutableDir();
// `relative` taken from the executable's directory (see ClimbPath): where an
// installation keeps its files, wherever the installation was put.
std::string PathFromExecutable(std::string_view relative);
// $HOME, else the user's home directory from the user database; "" when
// neither is known.
std::string HomeDir();

// The mount points that hold user files, "/" first, then in name order:
// no pseudo file systems, nothing under /proc, /sys, /dev or /run, and no
// mount of a single file. The first form reads this process's mount table.
std::vector<std::string> MountedDrives();
// The same from the text of a mount table (escaped mount points undone),
// without looking at the file system.
std::vector<std::string> MountedDrives(const std::string& mounts_text);

// Absolute form of `path` against the current directory (no normalisation
// beyond joining).
std::string AbsolutePath(const std::string& path);

// The path's own name, every link on the way followed and every "." and
// ".." taken away, as getcwd() gives a directory; "" when some part of it is
// missing or cannot be looked up.
std::string RealPath(const std::string& path);

// Why `path` cannot be read as a file: 0 when it is a regular file (or a link
// to one) that this process may read, EISDIR for a directory, EINVAL for any
// other kind of file, else the errno of the failed look-up. Opens nothing.
int ReadableFileError(const std::string& path);

// Which names of a directory a program that follows links (the ZIP program a
// batch file or a shell script runs) reaches only files beneath it with: no
// folder on the way is a link, to anywhere (the folders are opened as
// OpenBeneath opens them), and a last component that is a link leads to a
// regular file beneath the directory. A name that reaches nothing (missing,
// or a file where a folder should be) has nothing to follow and stays.
// One descriptor of the directory; each folder is opened and read once, for
// the links it holds, whatever the number of names in it: a name costs no
// system call unless it is a link.
class NamesBeneath {
 public:
  // Throws IoError when `dir` cannot be opened. With `keep_links`, for a
  // program that stores links as links (zip -y): a last component that is a
  // link stays when it is one to keep (KeepsLinkBeneath), to a file or a folder.
  explicit NamesBeneath(const std::string& dir, bool keep_links = false);
  ~NamesBeneath();
  NamesBeneath(const NamesBeneath&) = delete;
  NamesBeneath& operator=(const NamesBeneath&) = delete;

  // `relative` as IsEntryName allows it: "/" between components, none
  // empty, "." or "..".
  bool Stays(std::string_view relative);

 private:
  struct Folder {
    bool stays = false;
    bool read = false;               // links holds every link of the folder
    std::vector<std::string> links;  // sorted
  };
  Folder Look(std::string_view folder) const;
  bool FolderStays(std::string_view folder) const;
  bool LinkStays(std::string_view relative);

  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
  };
  int dirfd_;
  std::string dir_;
  bool keep_links_;
  std::string real_dir_;  // found at the first link
  std::unordered_map<std::string, Folder, Hash, std::equal_to<>> folders_;
  const std::string* last_name_ = nullptr;  // the folder asked for last, in folders_
  const Folder* last_ = nullptr;
};

// True when standard error is a terminal (a progress line may update in place).
bool StandardErrorIsTerminal();

}  // namespace zq
