/*
 * Copies canAdd into the root node's active state each frame; a press raises spawnGearsOnTable
 * only while canAdd holds.
 */
#include "ui/table_refill_button.h"

#include "engine/scene_object.h"

void TableRefillButton::OnFrame() {
  engine::SceneObject* node = root.Get();
  const bool empty = canAdd && canAdd->Value();
  if (node && node->ActiveSelf() != empty) node->SetActive(empty);
}

void TableRefillButton::OnPressed() {
  if (!canAdd || !canAdd->Value() || !spawnGearsOnTable) return;
  spawnGearsOnTable->InvokeEvent();
}
