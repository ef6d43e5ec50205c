#pragma once
// The pop-up that announces a newly unlocked part level: it fades in with the level's icon when
// the part level rises and stays until the player presses its button.
#include "core/cref_value.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/tween.h"

class PartIcon;
namespace engine::ui {
class Group;
class Label;
}  // namespace engine::ui

class UI_UnlockPopup : public engine::Component {
 public:
  static constexpr float kFadeInSeconds = 0.5f;
  static constexpr float kFadeOutSeconds = 0.25f;

  engine::Handle<PartIcon> gearIcon;
  /// The current part level: the level just unlocked is one below it.
  Orvik::Cref::CrefINT* level = nullptr;
  engine::Handle<engine::SceneObject> root;
  engine::Handle<engine::ui::Group> group;
  /// Names the unlocked level ("Level 3"); optional.
  engine::Handle<engine::ui::Label> levelText;

  /// Opens the pop-up and fades it in.
  void Reveal();
  /// The icon of the level just unlocked.
  void UpdateVisuals();
  /// The button: Hide().
  void OnPressed();
  /// Fades out, then closes.
  void Hide();

  /// The pop-up's node is active (it may still be fading).
  bool IsOpen() const;

 private:
  void Fade(float to, float seconds, bool closeAfter);
  engine::TweenHandle fadeTween_;
};
