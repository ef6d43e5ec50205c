#pragma once
// Brings three new gears to the empty gear table. It stands in for the add card of the upgrade
// panel until upgrade cards exist, and costs nothing: the button shows only while the table is
// empty, and a press raises the table's refill signal.
#include "core/cref_value.h"
#include "engine/component.h"
#include "engine/handle.h"

namespace engine::ui {
class Button;
}

class TableRefillButton : public engine::Component {
 public:
  Orvik::Cref::CrefBOOL* canAdd = nullptr;
  Orvik::Cref::CrefEvent* spawnGearsOnTable = nullptr;
  engine::Handle<engine::SceneObject> root;  ///< the button's node, shown while the table is empty

  void OnFrame() override;
  /// Refills the table when it is empty; otherwise nothing.
  void OnPressed();
};
