#pragma once
// Sizes and counts as messages, for the status bar, the packing window and
// the command line.
#include <cstdint>

#include "core/name_list.h"
#include "output/packer.h"
#include "platform/message.h"

namespace zq {

// "56.7 MB", "3 bytes", "1.2 KB", "4.0 GB" (powers of 1000): the number is a
// name, the unit the pattern's.
Message ByteSize(uint64_t bytes);

// "12 files, 3.4 MB": what a list holds. The size is left out while no
// name's size is known, and is "at least" while some are not.
Message ListSummary(const ListTotals& totals);
// "1,234 files unclassified": what the unused list still holds.
Message UnclassifiedSummary(const ListTotals& totals);

// "4 archives, 1,234 files, 56.7 MB": what was made.
Message PackSummary(const PackResult& result);

}  // namespace zq
