#pragma once
// Holds a price for scenes that show one; loading and saving it are left empty on purpose.
#include <cstdint>

#include "engine/component.h"

namespace Orvik::Genericsystems {

class Pricer : public engine::Component {
 public:
  std::uint64_t price = 0;

  void Init() {}
  void SavePrice() {}
  void LoadPrice() {}
};

}  // namespace Orvik::Genericsystems
