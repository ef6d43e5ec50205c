#pragma once
// The audio-logo SDK stand-in's logo while an audio ad plays: a round badge with a bar that
// fills over the ad's length and says when it is paused. Under a linked interface rectangle it
// sits inside it; otherwise it has a root of its own and stands at a screen anchor, in pixels.
#include <glm/vec2.hpp>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/scene_object.h"
#include "engine/ui/label.h"
#include "engine/ui/node.h"
#include "sdk/audio_logo_ad_unit.h"

namespace sdk {

class TestAudioLogoView : public engine::Component {
 public:
  static constexpr int kSortOrder = 6;
  static constexpr const char* kName = "TestAudioLogo";

  /// Linked: the logo's place inside its parent rectangle, in the parent's units.
  TestAudioLogoView(bool linked, AudioLogoPlacement placement, int linkedPosition, bool flexibleSize)
      : linked_(linked), placement_(placement), linkedPosition_(linkedPosition), flexibleSize_(flexibleSize) {}

  void OnCreate() override;
  void OnFrame() override;
  /// The share of the ad played, and whether it stands still.
  void SetProgress(float fraction, bool paused);
  float Progress() const { return progress_; }

 private:
  void Place();

  bool linked_;
  AudioLogoPlacement placement_;
  int linkedPosition_;
  bool flexibleSize_;
  float progress_ = 0;
  engine::Handle<engine::ui::Node> badge_;
  engine::Handle<engine::ui::Node> bar_;
  engine::Handle<engine::ui::Label> caption_;
};

}  // namespace sdk
