#include "ui/ui_major.h"

#include "board/gear_manager.h"
#include "board/rotation_speed_handler.h"
#include "engine/graphics/main_camera.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/layout.h"
#include "engine/ui/root.h"
#include "parts/gear_progress_handler.h"
#include "ui/ui_floating_text.h"
#include "ui/ui_gear_part_progress.h"
#include "ui/ui_star_movement.h"
#include "ui/ui_tap_to_speed_up.h"
#include "ui/ui_unlock_popup.h"

engine::Handle<UI_Major> UI_Major::instance;

UI_GearPartProgress* UI_Major::GearPartProgress() const { return gearPartProgress.Get(); }
UI_TapToSpeedUp* UI_Major::GetTapToSpeedUp() const { return tapToSpeedUp.Get(); }
UI_UnlockPopup* UI_Major::GetUnlockPopup() const { return unlockPopup.Get(); }

void UI_Major::OnCreate() { instance = engine::Handle<UI_Major>(this); }

void UI_Major::Init() {
  // The gear manager and the progress are built before the display but get their instances only
  // during the level's start-up, so the display subscribes here, after them (the tap speed-up has
  // its instance from creation). A second start-up replaces the subscriptions instead of adding.
  for (engine::Subscription& s : subscriptions_) s.Disconnect();
  subscriptions_.clear();
  if (GearManager* gears = GearManager::instance.Get()) {
    subscriptions_.push_back(
        gears->showFloatingText.Connect(this, [this](glm::vec3 at, float money) { ShowFloatingMoney(at, money); }));
    subscriptions_.push_back(gears->sendStarToProgress.Connect(this, [this](glm::vec3 at) { SendStarToProgress(at); }));
  }
  if (RotationSpeedHandler* speed = RotationSpeedHandler::instance.Get()) {
    subscriptions_.push_back(speed->hideTapHint.Connect(this, [this] {
      if (UI_TapToSpeedUp* hint = GetTapToSpeedUp()) hint->Hide();
    }));
  }
  if (GearProgressHandler* progress = GearProgressHandler::instance.Get()) {
    subscriptions_.push_back(progress->partLevelUnlocked.Connect(this, [this](std::int32_t) { PartLevelUnlocked(); }));
  }
}

void UI_Major::PartLevelUnlocked() {
  if (UI_GearPartProgress* progress = GearPartProgress()) {
    progress->UpdateNextUnlockIcon();
    progress->ResetProgressBar();
  }
  if (UI_UnlockPopup* popup = GetUnlockPopup()) popup->Reveal();
}

UI_FloatingText& UI_Major::ShowFloatingMoney(glm::vec3 at, float money) {
  UI_FloatingText& text = UI_FloatingText::Create(GetScene(), at);
  text.BuilThis(money, kMoneyRiseTo, kMoneyRiseSeconds, kMoneyFadeSeconds, kMoneyFadeDelay);
  return text;
}

UI_StarMovement* UI_Major::SendStarToProgress(glm::vec3 worldPosition) {
  engine::Scene& scene = GetScene();
  engine::SceneObject* layer = starLayer.Get();
  const UI_GearPartProgress* progress = GearPartProgress();
  engine::SceneObject* target = progress ? progress->GetTarget() : nullptr;
  const engine::Camera* camera = engine::FindMainCamera(scene);
  const engine::ui::Root* root = layer ? engine::ui::StateOf(*layer).root : nullptr;
  // Once every part level is unlocked the bar is gone and a sale has nothing left to count.
  if (progress && progress->AtLastLevel()) return nullptr;
  if (!layer || !target || !camera || !root) {
    // The sale stands; only its count is lost, so say so.
    engine::LogWarning("sold gear: no ",
                       !camera   ? "camera"
                       : !target ? "progress bar"
                                 : "star layer",
                       " to send its star to; the sale does not count towards the next part level");
    return nullptr;
  }
  const glm::vec3 screen = camera->WorldToScreenPoint(worldPosition);
  const engine::ui::ScreenRect area = engine::ui::ScreenRectOf(*layer);
  const float scale = root->ScreenScale();
  const glm::vec2 at = (glm::vec2(screen) - area.Min()) / (scale > 0 ? scale : 1.0f);
  UI_StarMovement& star = UI_StarMovement::Create(scene, *layer, at);
  star.StartMoving(*target);
  return &star;
}
