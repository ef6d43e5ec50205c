/*
 * Holds one byte vector, taken by value and moved in to spare a second copy.
 */
#pragma once
// A packet's bytes.
#include <cstdint>
#include <utility>
#include <vector>

namespace Orvik::Genericsystems::UDP {

class UDPData {
 public:
  explicit UDPData(std::vector<std::uint8_t> dat) : data(std::move(dat)) {}

  std::vector<std::uint8_t> data;
};

}  // namespace Orvik::Genericsystems::UDP
