#pragma once
// Caps that bound what the reader accepts, so a hostile file costs little time and memory.
#include <cstdint>

namespace nrbf {

struct Limits {
  std::uint64_t maxFileBytes = 16u << 20;
  std::uint32_t maxRecords = 1'000'000;
  std::uint32_t maxStringBytes = 1u << 20;
  std::uint32_t maxMembers = 4096;
  std::uint32_t maxNesting = 10'000;
  /// Member values and array elements of one graph (null runs count every slot they fill).
  std::uint32_t maxValues = 4u << 20;
};

}  // namespace nrbf
