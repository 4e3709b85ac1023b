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
    value /= 1000;
    ++unit;
  }
  char number[32];
  std::snprintf(number, sizeof number, "%.1f", value);
  return Message(*kUnits[unit], std::string(number));
}

Message PackSummary(const PackResult& result) {
  uint64_t made = 0, files = 0, size = 0;
  for (const PackOutcome& a : result.archives) {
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
