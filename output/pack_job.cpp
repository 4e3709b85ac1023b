#include "output/pack_job.h"

#include <algorithm>

#include "core/sections.h"
#include "output/appname_file.h"
#include "output/entry_names.h"
#include "output/sizes.h"
#include "platform/clock.h"

namespace zq {

PackJob PackJobFor(const Project& project) {
  CheckEntryNames(project);
  PackJob job;
  job.source_dir = project.SourceDir();  // a relative one is the project file's
  for (int c = 0; c < kCategoryCount; ++c) {
    job.archives[c] = ArchiveName(project, c);
    job.names[c] = project.Categories[static_cast<size_t>(c)].Items().Strings();
    if (!job.names[c].empty() && !AppnameMakesFileName(project.Appname))
      throw AppnameFileError(job.archives[c]);
  }
  job.fixed_time = SourceDateEpoch();
  job.subdirectories = project.Subdirectories();
  return job;
}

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
  for (const PackOutcome& a : archives)
    if (!a.error.empty() && std::find(lines.begin(), lines.end(), a.error) == lines.end()) lines.push_back(a.error);
  return lines;
}

}  // namespace zq
