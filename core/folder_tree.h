#pragma once
// The folders of a sorted list of paths, for a view that shows the list as a
// tree. In list order the names below a folder stand in one run, so every
// answer is a binary search over the list, never a walk over all of it, and
// nothing is kept that a move would have to bring up to date.
#include <string_view>
#include <vector>

#include "core/name_store.h"

namespace zq {

// The entries [first, last) of a list.
struct IndexRange {
  int first = 0;
  int last = 0;
  int size() const { return last - first; }
  bool empty() const { return first == last; }
  friend bool operator==(const IndexRange&, const IndexRange&) = default;
};

// The names of `sorted` (a list's Items() in list order) below `folder`: ""
// for all of them, else a path ending in "/", matched by its bytes (as
// Project::MoveFolder takes them).
IndexRange NamesBelow(const NameArray& sorted, std::string_view folder);

// A subfolder or a file that a folder holds directly.
struct FolderEntry {
  // The subfolder's own name (without "/") or the file name; its bytes lie
  // in the list's chunk, valid while the list still holds the names.
  std::string_view name;
  bool is_folder = false;
  // A file: its own index. A subfolder: every name below it.
  IndexRange names;
};

// What `folder` (as for NamesBelow) holds directly, in list order: its
// subfolders among its files, as the list orders their paths.
std::vector<FolderEntry> FolderEntries(const NameArray& sorted, std::string_view folder);

// The same for the names at `below` (every name of `sorted` below `folder`,
// as NamesBelow gives them), each run of files that stand side by side one
// entry (`is_folder` false, `names` the run, `name` its first file's): a
// view that shows a folder's files row by row needs no entry per file.
std::vector<FolderEntry> FolderRuns(const NameArray& sorted, std::string_view folder, IndexRange below);

}  // namespace zq
