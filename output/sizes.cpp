/*
 * Turns byte counts and file totals into messages for display, choosing singular or plural
 * patterns by the count. The list and packing summaries both format their size through ByteSize,
 * so they share its units and rounding.
 */
#include "output/sizes.h"

#include <cstdio>

#include "platform/message_patterns.h"

namespace zq {

Message ByteSize(uint64_t bytes) {
  if (bytes < 1000) return Message(bytes == 1 ? msg::kByte : msg::kBytes, bytes);
  static const MessagePattern* const kUnits[] = {&msg::kKilobytes, &msg::kMegabytes, &msg::kGigabytes,
                                                 &msg::kTerabytes, &msg::kPetabytes};
  double value = static_cast<double>(bytes) / 1000;
  int unit = 0;
  // Rounded to one decimal: 999.96 KB reads better as 1.0 MB.
  while (value >= 999.95 && unit < 4) {
    // The bound of 4 keeps unit inside kUnits: the largest uint64_t ends in the last unit as
    // 18446.7.
    value /= 1000;
    ++unit;
  }
  char number[32];
  std::snprintf(number, sizeof number, "%.1f", value);
  return Message(*kUnits[unit], std::string(number));
}

Message ListSummary(const ListTotals& totals) {
  const std::string files = GroupedNumber(static_cast<uint64_t>(totals.files));
  const bool one = totals.files == 1;
  if (totals.files == 0 || totals.unsized >= totals.files) return Message(one ? msg::kListFile : msg::kListFiles, files);
  // At least two files here, since a lone unsized file has already returned above, so this pattern
  // needs no singular form.
  if (totals.unsized > 0) return Message(msg::kListFilesAtLeast, files, ByteSize(totals.bytes));
  return Message(one ? msg::kListFileSize : msg::kListFilesSize, files, ByteSize(totals.bytes));
}

Message UnclassifiedSummary(const ListTotals& totals) {
  return Message(totals.files == 1 ? msg::kUnclassifiedFile : msg::kUnclassifiedFiles,
                 GroupedNumber(static_cast<uint64_t>(totals.files)));
}

Message PackSummary(const PackResult& result) {
  uint64_t made = 0, files = 0, size = 0;
  for (const PackOutcome& a : result.archives) {
    // An archive that was not made adds nothing to the totals; if none was made, the zero counts
    // take the plural patterns.
    if (!a.made) continue;
    ++made;
    files += a.files;
    size += a.size;
  }
  const MessagePattern& pattern = made == 1 ? (files == 1 ? msg::kArchiveFile : msg::kArchiveFiles)
                                            : (files == 1 ? msg::kArchivesFile : msg::kArchivesFiles);
  return Message(pattern, GroupedNumber(made), GroupedNumber(files), ByteSize(size));
}

}  // namespace zq
