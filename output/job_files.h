#pragma once
// What the packer and the reading back take alike from a job: its archives
// by format, where a path of it stands, the source directory opened once,
// and a name's file looked at as packing looks at it.
#include <array>
#include <string>
#include <vector>

#include "output/pack_job.h"
#include "platform/message.h"

namespace zq {

class FilesBeneath;
struct FileFacts;
struct KeptLink;

// The job's archives of one format.
struct ArchiveSet {
  ArchiveFormat format;
  const std::array<std::string, kCategoryCount>* archives;
};
// The job's `archives`, then those of each of its `more`: the result's order.
std::vector<ArchiveSet> ArchiveSets(const PackJob& job);

// Where a path of the job (an archive, the checksums file) is: a relative
// one in the source directory.
std::string JobPath(const PackJob& job, const std::string& path);

// The threads the job may take: its own number, else one per core.
int JobThreads(const PackJob& job);

// The source directory, opened once: every name is read through it and can
// never lead out of it. `fd` is -1 with `reason` set when it cannot be opened.
struct SourceFolder {
  explicit SourceFolder(const std::string& dir);
  ~SourceFolder();
  SourceFolder(const SourceFolder&) = delete;
  SourceFolder& operator=(const SourceFolder&) = delete;
  int fd;
  Message reason;
};

// The facts of the file `name` as the packer looks at it: with links kept,
// a link's own, `is_link` set and its target in `link`.
bool LookAtFile(const PackJob& job, FilesBeneath& files, const std::string& name, FileFacts& facts, bool& is_link,
                KeptLink& link, Message& reason);

}  // namespace zq
