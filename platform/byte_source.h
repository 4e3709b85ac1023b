#pragma once
// Where a file format reads its bytes from: any place, in any order.
#include <cstddef>
#include <cstdint>

namespace zq {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // How many bytes there are.
  virtual uint64_t Size() const = 0;
  // All of `size` bytes from `offset`; false when they cannot be read (past
  // the end, or a failure, whose reason the source keeps).
  virtual bool ReadAt(void* data, size_t size, uint64_t offset) = 0;
};

}  // namespace zq
