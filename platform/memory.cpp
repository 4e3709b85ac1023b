#include "platform/memory.h"

#include <malloc.h>

namespace zq {

void ReturnLargeBlocksWhenFreed() {
  // A fixed threshold also stops the allocator from raising it after the
  // first large block is freed, which is what keeps the blocks in the heap.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
}

}  // namespace zq
