/*
 * Maps whole pages for a buffer and unmaps them when it is destroyed or assigned over; a null
 * pointer with capacity 0 is the empty state, which a move leaves behind and the destructor skips.
 */
#include "platform/memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <new>
#include <utility>

namespace zq {

PageBuffer::PageBuffer(size_t capacity) {
  const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  // Rounds up to whole pages: with 4,096-byte pages, 5,000 becomes 8,192. 0 stays 0 and returns
  // early, since mmap refuses an empty length.
  capacity_ = (capacity + page - 1) / page * page;
  if (capacity_ == 0) return;
  void* p = ::mmap(nullptr, capacity_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) {
    capacity_ = 0;
    throw std::bad_alloc();
  }
  data_ = static_cast<char*>(p);
}

void PageBuffer::HandBackAfter(size_t keep) {
  const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  // Rounding up spares the page that holds the last kept byte and gives madvise the page-aligned
  // start it needs.
  keep = (keep + page - 1) / page * page;
  if (keep < capacity_) (void)::madvise(data_ + keep, capacity_ - keep, MADV_DONTNEED);
}

PageBuffer::~PageBuffer() {
  if (data_) ::munmap(data_, capacity_);
}

PageBuffer::PageBuffer(PageBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), capacity_(std::exchange(other.capacity_, 0)) {}

PageBuffer& PageBuffer::operator=(PageBuffer&& other) noexcept {
  if (this != &other) {
    if (data_) ::munmap(data_, capacity_);
    data_ = std::exchange(other.data_, nullptr);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

}  // namespace zq
