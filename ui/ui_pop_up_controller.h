#pragma once
// Opens the timed offers one after another on game time (the first after 120 s, each later one
// 60 s after the one before, each once a run; a paused game holds them), and opens the merge and
// gear-area pop-ups when asked. Answering an offer shows its boost button.
#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"

class UI_PopUp;
class UI_MergePopUp;

class UI_PopUpController : public engine::Component {
 public:
  static constexpr float kFirstOfferSeconds = 120;
  static constexpr float kOfferIntervalSeconds = 60;

  /// The timed offers in order, parallel to the boost buttons.
  std::vector<engine::Handle<UI_PopUp>> popUps;
  engine::Handle<UI_PopUp> gearAreaPopUp;
  engine::Handle<UI_MergePopUp> mergePopUp;
  float duration = kFirstOfferSeconds;
  std::int32_t popUpIndex = 0;
  float t = 0;
  bool stopTimer = false;

  /// Closes every pop-up.
  void OnFirstFrame() override;
  void OnFrame() override;

  void OpenMergePopUp(std::int32_t gearIndexToGive);
  void OpenGearAreaPopUp();

 private:
  void OpenNextOffer();

  double elapsed_ = 0;  // `t` in full precision: 7200 float sixtieths miss 120 s by a frame
};
