/*
 * Opens and closes the fail panel by fading its group, and clears the board on request. The lose
 * event leads to RevealThis; ClearBoard empties and saves the board, then goes through HideThis.
 */
#include "ui/ui_fail.h"

#include "board/gear_manager.h"
#include "board/placement_point_manager.h"
#include "board/placement_point_save_handler.h"
#include "core/cref_subscriber.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/group.h"
#include "ui/group_fade.h"

void UI_Fail::OnCreate() {
  if (!loseEvent) return;
  loseEvent->AddEvent(Orvik::Cref::CrefSubscriber::Bind(this, &UI_Fail::RevealThis));
  // Remembers the event actually subscribed to, so OnDestroy unsubscribes from that one even if
  // loseEvent is reassigned.
  listening_ = loseEvent;
}

void UI_Fail::OnDestroy() {
  if (listening_) listening_->RemoveEvent(Orvik::Cref::CrefSubscriber::Bind(this, &UI_Fail::RevealThis));
  listening_ = nullptr;
}

bool UI_Fail::IsOpen() const {
  const engine::SceneObject* node = root.Get();
  return node && node->ActiveSelf();
}

void UI_Fail::RevealThis() {
  // Set before the node is activated, so the panel does not flash at its old opacity.
  if (engine::ui::Group* g = group.Get()) g->SetOpacity(0);
  if (engine::SceneObject* node = root.Get()) node->SetActive(true);
  Fade(1, kFadeInSeconds, false);
}

void UI_Fail::HideThis() { Fade(0, kFadeOutSeconds, true); }

void UI_Fail::ClearBoard() {
  GearManager* gears = GearManager::instance.Get();
  PlacementPointManager* board = PlacementPointManager::instance.Get();
  PlacementPointSaveHandler* save = board ? board->GetPlacementPointSaveHandler() : nullptr;
  if (!gears || !save) {
    engine::LogWarning("fail panel: no ", gears ? "board save" : "gear manager",
                       " in this level; the board is left as it is");
  }
  // The gears go before the save, so the saved board is the cleared one. With either manager
  // missing, the other step still runs and the panel still closes.
  if (gears) gears->DestroyAll();
  if (save) save->SaveEverythingInHere();
  HideThis();
}

void UI_Fail::Fade(float to, float seconds, bool closeAfter) {
  fadeTween_ = FadeGroup(GetScene(), group, root, to, seconds, closeAfter, fadeTween_);
}
