#pragma once
// How the packer cuts one archive's files into tasks for its pool, decided
// before any file is read: a pure function of the names and of what was found
// when their files were looked at, so that the tasks, and with them the
// archive's bytes, depend on nothing else.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/message.h"

namespace zq {

// A run of whole files, or one piece of a larger file.
struct PackTask {
  uint32_t first = 0;  // the run's first entry, or the piece's file
  uint32_t count = 0;  // whole files; 0 for a piece
  uint32_t piece = 0, pieces = 0;
  uint64_t bytes = 0;  // the run's files' sizes when they were looked at; a piece's file's size
  bool IsPiece() const { return count == 0; }
  bool operator==(const PackTask&) const = default;
};

// Whole files per run at most; a run also holds at most the piece size.
inline constexpr uint32_t kRunFiles = 256;

// What was found when an archive's files were looked at, in list order: the
// sizes of the first names; when there are fewer sizes than names, the file
// of the next name could not be looked at, for `failure`, and the ones after
// it were not looked at.
struct FilesLookedAt {
  std::vector<uint64_t> sizes;
  Message failure;
};

struct PackPlan {
  std::vector<PackTask> tasks;
  uint64_t files = 0, bytes = 0;  // what the progress counts
  Message failure;                // why the archive cannot be made; no tasks then
};

// The plan of the archive `archive` of `names`, files of `source_dir`. The
// first fault in this order fails it: too many names; a name listed twice
// (the first in byte order); then name by name in list order, a name too
// long for the format (with `root_size` bytes more in each, the folder the
// entries stand in), a file that could not be looked at, a file too large
// for pieces of `piece_size`. Files larger than `piece_size` are cut into
// pieces of that size, the others go in runs (kRunFiles).
PackPlan PlanArchive(const std::vector<std::string>& names, const FilesLookedAt& looked, const std::string& archive,
                     const std::string& source_dir, size_t piece_size, size_t root_size = 0);

}  // namespace zq
