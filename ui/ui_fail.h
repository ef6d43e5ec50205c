#pragma once
// The panel that tells the player the board is full with no complete gear to join or sell. It
// opens on the board's lose event; its button clears the board so the game goes on.
#include "core/cref_value.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/tween.h"

namespace engine::ui {
class Group;
}

class UI_Fail : public engine::Component {
 public:
  static constexpr float kFadeInSeconds = 0.5f;
  static constexpr float kFadeOutSeconds = 0.2f;

  engine::Handle<engine::ui::Group> group;
  engine::Handle<engine::SceneObject> root;
  /// The board's lose event; the panel opens whenever it is raised.
  Orvik::Cref::CrefEvent* loseEvent = nullptr;

  void OnCreate() override;
  void OnDestroy() override;

  /// Opens the panel and fades it in.
  void RevealThis();
  /// Fades the panel out, then closes it.
  void HideThis();
  /// The panel's button: every gear but the main gear leaves the board, the board is saved and
  /// the panel closes.
  void ClearBoard();

  bool IsOpen() const;

 private:
  void Fade(float to, float seconds, bool closeAfter);
  engine::TweenHandle fadeTween_;
  Orvik::Cref::CrefEvent* listening_ = nullptr;
};
