/*
 * Holds the signatures, fixed sizes and field limits that both sides must agree on.
 */
#pragma once
// The ZIP records' numbers (APPNOTE), shared by the writer and the reader.
#include <cstdint>

namespace zq::zip::records {

// Stored little-endian, so 0x04034b50 stands in the file as 50 4b 03 04.
inline constexpr uint32_t kLocalSignature = 0x04034b50;
inline constexpr uint32_t kCentralSignature = 0x02014b50;
inline constexpr uint32_t kZip64EndSignature = 0x06064b50;
inline constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
inline constexpr uint32_t kEndSignature = 0x06054b50;

// Fixed parts only; names, extra fields and comments come on top.
inline constexpr uint64_t kLocalHeaderSize = 30;
inline constexpr uint64_t kCentralHeaderSize = 46;
inline constexpr uint64_t kZip64EndRecordSize = 56;
inline constexpr uint64_t kZip64LocatorSize = 20;
inline constexpr uint64_t kEndRecordSize = 22;

inline constexpr uint16_t kZip64ExtraId = 0x0001;

inline constexpr uint64_t kMax16 = 0xffff;
inline constexpr uint64_t kMax32 = 0xffffffffu;

}  // namespace zq::zip::records
