#pragma once
// What a caller hands the packer and what it gets back: the job, the
// progress it may watch while the packing runs, and the result. Plain data,
// so that the window, the command line and the tests fill and read the same.
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/archive_settings.h"
#include "core/project.h"
#include "platform/message.h"

namespace zq {

// What to pack: plain data, so that any caller can fill it.
struct PackJob {
  // The names are read from here, and a relative archive path starts here.
  std::string source_dir;
  // Per category "P", "H", "D", "S": the archive path and the names, in the
  // order they are stored. A category without names makes no archive.
  std::array<std::string, kCategoryCount> archives;
  ArchiveFormat format = ArchiveFormat::kZip;  // of `archives`
  // Each category packed again in each of these formats, into these paths.
  struct MoreArchives {
    ArchiveFormat format;
    std::array<std::string, kCategoryCount> archives;
  };
  std::vector<MoreArchives> more{};
  std::array<std::vector<std::string>, kCategoryCount> names;
  // When set, every entry's time (SOURCE_DATE_EPOCH), for archives that are
  // the same byte for byte whenever the same files are packed.
  std::optional<int64_t> fixed_time;
  // The names may be paths below source_dir ("Include subdirectories").
  bool subdirectories = false;
  int level = 6;  // deflate level
  // Compressing threads; 0: one per core. The archives do not depend on it.
  int threads = 0;
  // Files larger than this are compressed in pieces of this size on several
  // threads at once. The archives' bytes depend on it: keep the default.
  size_t piece_size = size_t{1} << 20;

  // Per category, the folder every entry stands in ("" for none).
  std::array<std::string, kCategoryCount> roots;
  // Symbolic links stored as links, their targets as data (KeepsLinkBeneath);
  // a link that leads out fails its archive. Otherwise links are followed.
  bool keep_links = false;
  // Every archive carries the manifest digest of what went in, and one whose
  // file carries the digest of the same inputs already is left as it is.
  bool manifest = false;
  // What else the digest takes in: the settings as the project keeps them.
  std::string manifest_settings;
  // Every archive is packed, up to date or not.
  bool force = false;
  // What the tarballs' compressors may hold at once; the packer shares the
  // cores among them within it (0: the compressors' own budget).
  uint64_t compressor_memory = 0;
  // The checksums file, written beside the archives once they all stand (a
  // relative path starts at source_dir, as the archives' do); "" for none.
  std::string checksums;
};

// The job that the project describes: SourcePath, the archives' names
// (Appname + "p.zip" and so on, or the project's templates) in the folder
// DestPath, the four category lists, the archives' settings, PackThreads and
// SOURCE_DATE_EPOCH from the environment. Throws "Cannot create file
// <archive>" for an Appname that is no file name, and ArchiveSettingsError
// for settings whose templates make no usable name.
PackJob PackJobFor(const Project& project);

// Filled by the packing threads; anyone may read it at any time.
class PackProgress {
 public:
  struct Snapshot {
    std::array<std::string, kCategoryCount> current;  // the file each archive is packing now, empty when none
    uint64_t bytes_done = 0, bytes_total = 0;
    uint64_t files_done = 0, files_total = 0;
  };
  Snapshot Now() const;

  // Called by the packer.
  void Started(int category, const std::string& name);
  void Finished(int category);
  void AddTotal(uint64_t files, uint64_t bytes) {
    files_total_ += files;
    bytes_total_ += bytes;
  }
  void AddBytes(uint64_t bytes) { bytes_done_.fetch_add(bytes, std::memory_order_relaxed); }
  void AddFile() { files_done_.fetch_add(1, std::memory_order_relaxed); }

 private:
  mutable std::mutex mutex_;
  std::array<std::string, kCategoryCount> current_;
  std::atomic<uint64_t> bytes_done_{0}, bytes_total_{0}, files_done_{0}, files_total_{0};
};

struct PackOutcome {
  bool made = false;       // a new archive stands at `archive`
  std::string archive;     // the path as it was opened
  uint64_t files = 0;      // entries written (or, up to date, that it holds)
  uint64_t size = 0;       // bytes of the archive
  Message error;           // why this category made no archive; empty when none failed
  // The archive at `archive` carries the digest of these inputs already: it
  // was left as it was.
  bool up_to_date = false;
  std::string sha256{};    // its SHA-256 (hex), where a checksums file is written
  int category = 0;
  ArchiveFormat format = ArchiveFormat::kZip;
};

struct PackResult {
  // Per format of the job, its categories in order: the job's `archives`
  // first, then those of each of its `more`.
  std::vector<PackOutcome> archives = std::vector<PackOutcome>(kCategoryCount);
  bool cancelled = false;  // nothing was replaced
  std::string checksums{};   // the checksums file that stands; "" when none was written
  Message checksums_error{}; // why it could not be written
  // "4 archives, 1,234 files, 56.7 MB": what was made.
  std::string Summary() const;
  // Every category's failure, one line each (the same failure once, as a
  // destination that cannot be made fails every archive in it), then the
  // checksums file's; empty when none failed.
  std::vector<Message> Errors() const;
};

// "1,234"
std::string GroupedNumber(uint64_t n);
// "56.7 MB", "3 bytes", "1.2 KB", "4.0 GB" (powers of 1000)
std::string ByteSizeText(uint64_t bytes);

}  // namespace zq
