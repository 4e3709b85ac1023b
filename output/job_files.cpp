/*
 * Turns the fields of a PackJob into what the work needs: archives grouped by format, usable
 * paths, a thread count and an open source directory.
 */
#include "output/job_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "platform/error.h"
#include "platform/fs.h"
#include "platform/names.h"
#include "platform/read_file.h"

namespace zq {

// The sets point into `job`, so it must outlive them, and its `more` must not grow meanwhile.
std::vector<ArchiveSet> ArchiveSets(const PackJob& job) {
  std::vector<ArchiveSet> sets = {{job.format, &job.archives}};
  for (const PackJob::MoreArchives& more : job.more) sets.push_back({more.format, &more.archives});
  return sets;
}

std::string JobPath(const PackJob& job, const std::string& path) {
  return !path.empty() && path[0] == kSeparator ? path : JoinPath(job.source_dir, path);
}

// hardware_concurrency() may return 0 when the count is unknown, hence at least one thread.
int JobThreads(const PackJob& job) {
  return job.threads > 0 ? job.threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

SourceFolder::SourceFolder(const std::string& dir)
    : fd(::open(dir.empty() ? "." : dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)) {
  if (fd < 0) reason = SystemErrorMessage(errno);
}

SourceFolder::~SourceFolder() {
  if (fd >= 0) ::close(fd);
}

bool LookAtFile(const PackJob& job, FilesBeneath& files, const std::string& name, FileFacts& facts, bool& is_link,
                KeptLink& link, Message& reason) {
  // Without keep_links, `is_link` and `link` are not touched here, so the caller sets them
  // beforehand.
  return job.keep_links ? files.FactsKeepingLinks(name, facts, is_link, link, reason) : files.Facts(name, facts, reason);
}

}  // namespace zq
