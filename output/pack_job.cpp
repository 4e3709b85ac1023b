/*
 * Builds the packer's job from a project, keeps the progress that other threads read, and words
 * the result. PackJobFor checks the entry names and the settings before it derives any path, so a
 * bad project throws before a job exists. In PackProgress the mutex guards the current names,
 * while the counters are atomics of their own.
 */
#include "output/pack_job.h"

#include <algorithm>

#include "core/sections.h"
#include "output/appname_file.h"
#include "output/entry_names.h"
#include "output/sizes.h"
#include "platform/clock.h"

namespace zq {

namespace {

// The settings as the digest takes them in: every key, set or not.
std::string SettingsText(const ArchiveSettings& s, const std::string& appname) {
  // Each value ends in a NUL, so text cannot move from one value into the next key and still give
  // the same bytes. The order is part of the digest: changing it makes every archive that carries
  // one look out of date.
  std::string text;
  for (const auto& [key, value] : {std::pair<const char*, const std::string&>{"Appname", appname},
                                   {kVersionKey, s.version},
                                   {kArchiveNameKey, s.archive_name},
                                   {kRootFolderKey, s.root_folder},
                                   {kChecksumsKey, s.checksums}}) {
    text += key;
    text += '=';
    text += value;
    text += '\0';
  }
  text += kLinksKey;
  text += s.keep_links ? "=keep" : "=";
  return text;
}

}  // namespace

PackJob PackJobFor(const Project& project) {
  CheckEntryNames(project);
  const ArchiveSettings& settings = project.Archives();
  CheckArchiveSettings(settings, project.Appname);
  PackJob job;
  job.source_dir = project.SourceDir();  // a relative one is the project file's
  const std::vector<ArchiveFormat> formats = settings.Formats();
  // The first format becomes the job's own and the others go to `more`: three formats leave two
  // entries there.
  job.format = formats[0];
  for (size_t f = 1; f < formats.size(); ++f) {
    PackJob::MoreArchives& more = job.more.emplace_back(PackJob::MoreArchives{formats[f], {}});
    for (int c = 0; c < kCategoryCount; ++c) more.archives[c] = PackedArchiveName(project, c, formats[f]);
  }
  for (int c = 0; c < kCategoryCount; ++c) {
    job.archives[c] = PackedArchiveName(project, c, job.format);  // the destination is a folder
    // A category without names still gets its archive path, but an unusable Appname throws only
    // for a category that has names.
    job.names[c] = project.Categories[static_cast<size_t>(c)].Items().Strings();
    // A template's names were checked above, whatever the Appname.
    if (!job.names[c].empty() && settings.archive_name.empty() && !AppnameMakesFileName(project.Appname))
      throw AppnameFileError(job.archives[c]);
  }
  job.fixed_time = SourceDateEpoch();
  job.subdirectories = project.Subdirectories();
  for (int c = 0; c < kCategoryCount; ++c) job.roots[c] = RootFolderName(settings, project.Appname, c);
  job.keep_links = settings.keep_links;
  job.manifest = settings.Any();
  // With no archive setting in use the job has no manifest, and the settings text stays empty.
  if (job.manifest) job.manifest_settings = SettingsText(settings, project.Appname);
  if (const std::string checksums = ChecksumsFileName(settings, project.Appname); !checksums.empty())
    job.checksums = JoinPath(project.DestPath, checksums);
  job.threads = project.PackThreads;
  return job;
}

// The names are copied together under the lock, but the counters are read one by one after it. A
// snapshot may therefore mix moments, with a file counted as done before its bytes show, which is
// good enough for display but not for deciding that the work is complete.
PackProgress::Snapshot PackProgress::Now() const {
  Snapshot s;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    s.current = current_;
  }
  s.bytes_done = bytes_done_.load(std::memory_order_relaxed);
  s.bytes_total = bytes_total_.load(std::memory_order_relaxed);
  s.files_done = files_done_.load(std::memory_order_relaxed);
  s.files_total = files_total_.load(std::memory_order_relaxed);
  return s;
}

void PackProgress::Started(int category, const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  // There is one slot per category, so a later name replaces the one before.
  current_[static_cast<size_t>(category)] = name;
}

void PackProgress::Finished(int category) {
  std::lock_guard<std::mutex> lock(mutex_);
  current_[static_cast<size_t>(category)].clear();
}

std::string GroupedNumber(uint64_t n) {
  const std::string digits = std::to_string(n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where a multiple of three digits is left: "1234" gets one at i = 1, with 3
    // left. The test for i > 0 keeps "123" from becoming ",123".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// The English of the messages that the window translates: one rule for both.
std::string ByteSizeText(uint64_t bytes) { return ByteSize(bytes).English(); }

std::string PackResult::Summary() const { return PackSummary(*this).English(); }

std::vector<Message> PackResult::Errors() const {
  std::vector<Message> lines;
  // Only the archives' errors are compared with each other; the checksums file's is added even if
  // it reads the same.
  for (const PackOutcome& a : archives)
    if (!a.error.empty() && std::find(lines.begin(), lines.end(), a.error) == lines.end()) lines.push_back(a.error);
  if (!checksums_error.empty()) lines.push_back(checksums_error);
  return lines;
}

}  // namespace zq
