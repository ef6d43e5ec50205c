#pragma once
// Gathers the player's tools: ray casts, money and dragging.
#include "engine/component.h"
#include "engine/handle.h"

class PlayerController : public engine::Component {
 public:
  static engine::Handle<PlayerController> instance;

  /// Becomes the instance and switches the player's input tools on.
  void Init();
};
