#pragma once
// Where a file format puts its bytes: mostly in order, with a step back now
// and then to fill in a header once what it describes is known.
#include <cstddef>
#include <cstdint>

namespace zq {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // False on a failure, with the reason kept by the sink.
  virtual bool Write(const void* data, size_t size) = 0;
  // Where the next Write() goes.
  virtual bool Seek(uint64_t offset) = 0;
  virtual uint64_t Tell() const = 0;
};

}  // namespace zq
