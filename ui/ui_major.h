#pragma once
// The heads-up display's hub: the rest of the game reaches the progress bar, the tap hint and the
// unlock pop-up through UI_Major::instance. From its start-up until it is destroyed it also
// listens to the board and the progress: payments show floating money, sold gears send stars,
// speed-up taps hide the hint, and a part-level rise refreshes the bar and opens the pop-up.
#include <glm/vec3.hpp>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/signal.h"

class UI_FloatingText;
class UI_GearPartProgress;
class UI_StarMovement;
class UI_TapToSpeedUp;
class UI_UnlockPopup;

class UI_Major : public engine::Component {
 public:
  /// A payment's text rises to this world height in kMoneyRiseSeconds, then fades.
  static constexpr float kMoneyRiseTo = 2;
  static constexpr float kMoneyRiseSeconds = 1;
  static constexpr float kMoneyFadeSeconds = 0.5f;
  static constexpr float kMoneyFadeDelay = 1;

  static engine::Handle<UI_Major> instance;

  engine::Handle<UI_GearPartProgress> gearPartProgress;
  engine::Handle<UI_TapToSpeedUp> tapToSpeedUp;
  engine::Handle<UI_UnlockPopup> unlockPopup;
  /// The full-screen node stars are made in.
  engine::Handle<engine::SceneObject> starLayer;

  UI_GearPartProgress* GearPartProgress() const;
  UI_TapToSpeedUp* GetTapToSpeedUp() const;
  UI_UnlockPopup* GetUnlockPopup() const;

  /// Becomes the instance.
  void OnCreate() override;
  /// Called by the level's start-up, after the gear manager, the tap speed-up and the progress
  /// have their instances: subscribes to their events. The widgets start themselves.
  void Init();

  /// A star from a world point (a sold gear, as the main camera sees it) to the progress bar;
  /// nullptr without a camera, a star layer or a bar.
  UI_StarMovement* SendStarToProgress(glm::vec3 worldPosition);
  /// The money text over a paying gear.
  UI_FloatingText& ShowFloatingMoney(glm::vec3 at, float money);
  /// Tells the display that the part level rose: new next-unlock icon, empty bar, pop-up.
  void PartLevelUnlocked();

 private:
  std::vector<engine::Subscription> subscriptions_;
};
