/*
 * Gathers the cards when created and opens the panel on the first frame. Opening and closing share
 * one fade handle: a new fade receives the previous one and takes its place in fade_.
 */
#include "economy/upgrade_manager.h"

#include "economy/upgrade_card.h"
#include "engine/scene.h"
#include "engine/scene_object.h"
#include "engine/ui/group.h"
#include "ui/group_fade.h"

engine::Handle<UpgradeManager> UpgradeManager::instance;

void UpgradeManager::OnCreate() {
  instance = engine::Handle<UpgradeManager>(this);
  spawnedCards.clear();
  engine::SceneObject* root = panel.Get();
  std::vector<UpgradeCard*> cards;
  (root ? *root : Object()).GetComponentsInChildren<UpgradeCard>(cards, true);
  for (UpgradeCard* card : cards) spawnedCards.emplace_back(card);
}

void UpgradeManager::OnFirstFrame() { OpenUI(); }

void UpgradeManager::OpenUI() {
  // The node is switched on before the fade, which works on its group.
  if (engine::SceneObject* root = panel.Get()) root->SetActive(true);
  fade_ = FadeGroup(GetScene(), _canvasGroup, panel, 1.0f, kFadeSeconds, false, fade_);
}

void UpgradeManager::CloseUI() { fade_ = FadeGroup(GetScene(), _canvasGroup, panel, 0.0f, kFadeSeconds, true, fade_); }

UpgradeCard* UpgradeManager::GetCard(std::int32_t id) const {
  for (const auto& h : spawnedCards) {
    // A handle whose card is gone gives null and is passed over.
    if (UpgradeCard* card = h.Get(); card && card->cardIndex == id) return card;
  }
  return nullptr;
}
