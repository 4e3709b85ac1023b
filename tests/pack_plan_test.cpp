/*
 * Checks how PlanArchive divides a list of files into tasks and which fault it reports when it
 * cannot. Names, sizes and look-up errors are all passed in, so no file has to exist; the archive
 * path and the source directory show up in the expected messages. The first test covers runs of
 * whole files and pieces of larger ones, the second the order in which faults win.
 */
#include "output/pack_plan.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <string>
#include <vector>

#include "platform/error.h"

namespace zq {
namespace {

// Gives n1000, n1001 and so on, all different, so the check for names listed twice stays out of
// the way.
std::vector<std::string> Names(size_t count) {
  std::vector<std::string> names;
  for (size_t i = 0; i < count; ++i) names.push_back("n" + std::to_string(1000 + i));
  return names;
}

// A run has a file count and 0 pieces; its bytes are the sum of its files.
PackTask FilesRun(uint32_t first, uint32_t count, uint64_t bytes) { return PackTask{first, count, 0, 0, bytes}; }
// A piece has a file count of 0. Its bytes are the size of the whole file, so both pieces of a
// 101-byte file carry 101.
PackTask Piece(uint32_t file, uint32_t piece, uint32_t pieces, uint64_t bytes) {
  return PackTask{file, 0, piece, pieces, bytes};
}

TEST(PackPlan, RunsOfWholeFilesAndPiecesOfLargerOnesInListOrder) {
  // In the sizes 60, 41, 59 the first two would make 101, so the run ends at 60; 41 and 59 make
  // exactly 100 and share one. The number of pieces is rounded up: 250 bytes take three.
  struct Case {
    const char* what;
    std::vector<uint64_t> sizes;
    std::vector<PackTask> tasks;
  };
  // Pieces of 100 bytes.
  const Case cases[] = {
      {"nothing", {}, {}},
      {"one run", {10, 20, 0, 70}, {FilesRun(0, 4, 100)}},
      {"a run ends where the next file would pass the piece size", {60, 41, 59}, {FilesRun(0, 1, 60), FilesRun(1, 2, 100)}},
      {"a file of the piece size is a run of its own", {100, 1}, {FilesRun(0, 1, 100), FilesRun(1, 1, 1)}},
      {"a larger file between runs", {5, 101, 7},
       {FilesRun(0, 1, 5), Piece(1, 0, 2, 101), Piece(1, 1, 2, 101), FilesRun(2, 1, 7)}},
      {"pieces to the last byte", {300, 250},
       {Piece(0, 0, 3, 300), Piece(0, 1, 3, 300), Piece(0, 2, 3, 300), Piece(1, 0, 3, 250), Piece(1, 1, 3, 250),
        Piece(1, 2, 3, 250)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> names = Names(c.sizes.size());
    // The empty second member says that no look-up failed.
    const PackPlan plan = PlanArchive(names, {c.sizes, {}}, "/d/a.zip", "/s", 100);
    EXPECT_TRUE(plan.failure.empty()) << plan.failure.English();
    EXPECT_EQ(plan.tasks, c.tasks);
    EXPECT_EQ(plan.files, c.sizes.size());
    uint64_t bytes = 0;
    for (uint64_t size : c.sizes) bytes += size;
    EXPECT_EQ(plan.bytes, bytes);
  }
  // At most kRunFiles files in a run, however small.
  const PackPlan many = PlanArchive(Names(kRunFiles * 2 + 1), {std::vector<uint64_t>(kRunFiles * 2 + 1, 0), {}},
                                    "/d/a.zip", "/s", 100);
  // Empty files never reach the byte limit, so the file limit alone splits them: two full runs and
  // one file left over.
  EXPECT_EQ(many.tasks, (std::vector<PackTask>{FilesRun(0, kRunFiles, 0), FilesRun(kRunFiles, kRunFiles, 0),
                                               FilesRun(2 * kRunFiles, 1, 0)}));
}

TEST(PackPlan, TheFirstFaultInOrderFailsTheArchive) {
  const std::string long_name(70000, 'x');
  struct Case {
    const char* what;
    std::vector<std::string> names;
    // The sizes stop at the first file that could not be looked at: one size beside three names
    // puts the error on the second name.
    FilesLookedAt looked;
    size_t piece;
    std::string failure;
  };
  // In the last case 8589934590 bytes in pieces of 2 would need 4294967295 pieces, and that count
  // is already refused.
  const Case cases[] = {
      {"a name twice, the first in byte order", {"z", "b", "z", "a", "b"}, {{1, 1, 1, 1, 1}, {}}, 100,
       "Cannot make /d/a.zip: b is listed twice"},
      {"listed twice before a file that cannot be looked at", {"a", "a"}, {{}, SystemErrorMessage(ENOENT)}, 100,
       "Cannot make /d/a.zip: a is listed twice"},
      {"a file that cannot be looked at", {"a", "sub/b", "c"}, {{1}, SystemErrorMessage(EACCES)}, 100,
       "Cannot read file /s/sub/b: Permission denied"},
      {"a name too long before it", {"a", long_name, "c"}, {{1}, SystemErrorMessage(ENOENT)}, 100,
       "Cannot make /d/a.zip: a name is too long"},
      {"a name too long that could not be looked at", {long_name}, {{}, SystemErrorMessage(ENAMETOOLONG)}, 100,
       "Cannot make /d/a.zip: a name is too long"},
      {"a file that cannot be looked at before a name too long", {"a", long_name}, {{}, SystemErrorMessage(ENOENT)},
       100, "Cannot read file /s/a: No such file or directory"},
      {"more pieces than a task can count", {"a", "big"}, {{1, uint64_t{0xffffffff} * 2}, {}}, 2,
       "Cannot make /d/a.zip: /s/big is too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PackPlan plan = PlanArchive(c.names, c.looked, "/d/a.zip", "/s", c.piece);
    EXPECT_EQ(plan.failure.English(), c.failure);
    // A failed plan holds no tasks, not even for the files before the fault.
    EXPECT_TRUE(plan.tasks.empty());
  }
}

}  // namespace
}  // namespace zq
