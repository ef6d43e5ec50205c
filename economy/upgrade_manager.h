#pragma once
// The upgrade panel at the bottom of the screen: finds its cards, shows itself on its first frame
// and fades in and out.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/tween.h"

class UpgradeCard;
struct UpgradeAssets;
namespace engine::ui {
class Group;
}

class UpgradeManager : public engine::Component {
 public:
  /// Seconds of a fade in or out.
  static constexpr float kFadeSeconds = 0.2f;

  static engine::Handle<UpgradeManager> instance;

  /// The panel's node, the one that opens and closes; its group fades it.
  engine::Handle<engine::SceneObject> panel;
  engine::Handle<engine::ui::Group> _canvasGroup;
  /// Every card under the panel, in hierarchy order (filled when created).
  std::vector<engine::Handle<UpgradeCard>> spawnedCards;
  /// Keeps the cards' tables alive while the cards refer to them.
  std::shared_ptr<const UpgradeAssets> assets;

  void OnCreate() override;
  void OnFirstFrame() override;

  /// Shows the panel and fades it in.
  void OpenUI();
  /// Fades the panel out, then hides it.
  void CloseUI();
  /// The first card with this index, or nullptr.
  UpgradeCard* GetCard(std::int32_t id) const;

 private:
  engine::TweenHandle fade_;
};
