#pragma once
// Reading the archives a job would make back, against the files of the
// source directory: every entry's data is unpacked and checked against its
// CRC, and its bytes, size and mode against the file the list names. Nothing
// is written.
#include <atomic>
#include <string>
#include <vector>

#include "output/pack_job.h"
#include "platform/message.h"

namespace zq {

struct VerifyFinding {
  enum Kind {
    kMissing,     // a name of the list that the archive does not hold
    kExtra,       // an entry of the archive that the list does not name
    kDifferent,   // an entry whose data is not the file's (`reason` says how)
    kNoArchive,   // the archive of a category with names does not exist
    kUnreadable,  // the archive cannot be read as one (`reason`)
  };
  Kind kind;
  int category = 0;
  std::string archive;  // the path, as the job names it
  std::string name;     // the list's name (for kExtra, the entry's own)
  Message reason;
};

struct VerifyResult {
  // In the categories' order, each archive's in list order, the extra
  // entries after the names of the list.
  std::vector<VerifyFinding> findings;
  uint64_t archives = 0, entries = 0;  // read back
  bool cancelled = false;
  bool Clean() const { return findings.empty() && !cancelled; }
};

// Reads back the archive of every category of `job` with names, on as many
// threads as the job says. A set `cancel` stops at the next entry.
VerifyResult VerifyArchives(const PackJob& job, const std::atomic<bool>* cancel = nullptr);

// A finding as the command line tells it: "app-1.4.2-program.zip: bin/app:
// different (its bytes differ)", the archive by its file name.
Message FindingMessage(const VerifyFinding& finding);

}  // namespace zq
