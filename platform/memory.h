#pragma once
// Large buffers outside the heap.
#include <cstddef>

namespace zq {

// A block of memory mapped on its own: no page of it is resident before it
// is written, and all of them go back to the system with the block, whatever
// the heap keeps of its own (glibc keeps freed blocks of a MiB in the heap of
// the thread that made them, and raises its threshold for mapping apart once
// one such block is freed). Movable, not copyable.
class PageBuffer {
 public:
  PageBuffer() = default;
  // At least `capacity` bytes; throws std::bad_alloc when they cannot be mapped.
  explicit PageBuffer(size_t capacity);
  ~PageBuffer();
  PageBuffer(PageBuffer&& other) noexcept;
  PageBuffer& operator=(PageBuffer&& other) noexcept;
  PageBuffer(const PageBuffer&) = delete;
  PageBuffer& operator=(const PageBuffer&) = delete;

  char* data() const { return data_; }
  size_t capacity() const { return capacity_; }
  // Hands the pages after the first `keep` bytes back to the system; they
  // read as zeros when next touched.
  void HandBackAfter(size_t keep);

 private:
  char* data_ = nullptr;
  size_t capacity_ = 0;
};

}  // namespace zq
