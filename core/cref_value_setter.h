#pragma once
// A setter placed beside a value in scenes. This game gives it nothing to assign: every step
// leaves the value as it is.
#include "core/cref_base.h"
#include "engine/component.h"

namespace Orvik::Cref {

class CrefValueSetter : public engine::Component {
 public:
  bool setValueOnStart = true;
  CrefBase* cref = nullptr;

  /// Assigns nothing.
  void SetValue() {}
  void OnCreate() override {}
  void OnFirstFrame() override {}
};

}  // namespace Orvik::Cref
