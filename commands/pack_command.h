#pragma once
// Pack Archives Now around the packing itself: the job from the project, the
// result in the status bar, the failures for the error box.
#include "core/project.h"
#include "output/packer.h"

namespace zq {

// Runs PackArchives off the caller's thread while showing its progress, with
// a way to cancel; returns when the packing has ended.
class PackRunner {
 public:
  virtual ~PackRunner() = default;
  virtual PackResult Run(const PackJob& job) = 0;
};

// Packs the project's four lists through `runner` into the destination as a
// folder, with at most PackThreads threads; with `force` every archive, else
// an archive whose file carries the digest of what it would hold is left as
// it is. A destination that is no absolute path is refused before anything
// is packed, with a message that says to set it in Setup. The status bar then
// says what was made and where ("Packed 4 archives, 1,234 files, 56.7 MB into
// /srv/dist/", and "; 2 archives up to date" where any were), which archives
// failed and that their old ones were kept, or that a cancel replaced
// nothing. Throws Error with every failure as a line of its own, after the
// status bar is set; throws before packing for an Appname that is no file
// name or settings that make no names.
void PackArchivesCommand(Project& project, PackRunner& runner, bool force = false);

}  // namespace zq
