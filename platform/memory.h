#pragma once
// How the heap treats large blocks.

namespace zq {

// Blocks of 256 KiB and more are mapped on their own and handed back to the
// system when freed. Without this the allocator soon keeps such blocks in the
// heap of the thread that made them, so that many threads each holding a few
// MiB of buffers they freed long ago add up to a peak that grows with the
// number of cores. Safe to call more than once.
void ReturnLargeBlocksWhenFreed();

}  // namespace zq
