#pragma once
// Gathers the player's tools: ray casts, money and dragging.
#include "economy/money_component.h"
#include "engine/component.h"
#include "engine/handle.h"

class DragHandler;
class RaycastController;

class PlayerController : public engine::Component {
 public:
  static engine::Handle<PlayerController> instance;

  engine::Handle<RaycastController> raycastController;
  engine::Handle<MoneyComponent> moneyComponent;
  engine::Handle<DragHandler> dragHandler;

  /// The player's money, or nullptr before the level wires it.
  MoneyComponent* GetMoneyComp() const { return moneyComponent.Get(); }

  /// Becomes the instance and switches the player's input tools on.
  void Init();
};
