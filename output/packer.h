#pragma once
// The four archives made directly, without any external program: a pool of
// workers (one per core) compresses files and pieces of large files for all
// four at once, and each archive's writer puts the finished pieces in list
// order. Plain C++: the window and the command line call the same
// PackArchives() and watch the same PackProgress.
#include <atomic>
#include <exception>

#include "output/pack_job.h"

namespace zq {

// Packs every category with names into a new archive beside its old one; once
// all are written, each replaces its old archive by one rename. A missing
// destination directory is made first, with its parents. A category whose
// file is missing, unreadable or changes size while it is read, that lists a
// name twice, or whose archive cannot be written, makes nothing and leaves its
// old archive as it was; the others go on. A set `cancel` stops every thread
// at the next file or piece: no archive is replaced, and no temporary file is
// left. Every file is looked at before the first byte is packed, so the
// progress's totals are whole from its start. A fixed number of buffers of a
// piece each is in memory, whatever the size of the files. Entries that
// deflate saves less than 1/64 of are stored. Every entry carries its time in
// UTC (the extended timestamp); with a fixed time the DOS time is in UTC too,
// so the archive is the same in every time zone. Throws nothing: a failure
// of the whole packing (no memory, no thread) fails every archive with names.
PackResult PackArchives(const PackJob& job, PackProgress* progress = nullptr,
                        const std::atomic<bool>* cancel = nullptr);

// The result of a packing that `e` stopped as a whole: every category with
// names fails with "Cannot make <archive>: <what e says>".
PackResult FailedPacking(const PackJob& job, const std::exception& e);

}  // namespace zq
