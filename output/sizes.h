#pragma once
// Sizes and counts as messages, for the status bar, the packing window and
// the command line.
#include <cstdint>

#include "output/packer.h"
#include "platform/message.h"

namespace zq {

// "56.7 MB", "3 bytes", "1.2 KB", "4.0 GB" (powers of 1000): the number is a
// name, the unit the pattern's.
Message ByteSize(uint64_t bytes);

// "4 archives, 1,234 files, 56.7 MB": what was made.
Message PackSummary(const PackResult& result);

}  // namespace zq
