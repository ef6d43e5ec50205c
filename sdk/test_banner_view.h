#pragma once
// The simulated SDK's test banner: a strip at the banner's position on an interface root of its
// own, drawn while the banner is shown and has an ad. Like a phone's banner view it lies outside
// the game's layout: its band of the screen stays its own while the banner exists, shown or not
// (the display's layout leaves it free). The mediation SDK creates and destroys it.
#include <glm/vec2.hpp>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/scene_object.h"
#include "engine/ui/label.h"
#include "engine/ui/screen_rect.h"

namespace sdk {

class TestBannerView : public engine::Component {
 public:
  /// Over the display, under pop-ups' full-screen layers and the test ads.
  static constexpr int kSortOrder = 5;
  /// A phone banner of 320 x 50 points on the 1080-unit-wide reference.
  static constexpr glm::vec2 kSize{960, 150};
  static constexpr const char* kStripName = "TestBannerStrip";

  explicit TestBannerView(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}

  /// Where a banner of the position sits in its parent (0..1 each way, TopLeft 0 .. BottomRight 8).
  static glm::vec2 Anchor(int position);

  void OnCreate() override;
  void OnFrame() override;
  bool StripShown() const;
  /// The band of the screen (pixels) the banner keeps for itself, drawn or not: the full width at
  /// the top or the bottom edge; empty for the middle positions.
  engine::ui::ScreenRect Band(glm::vec2 screen) const;

 private:
  std::string adUnitId_;
  int position_ = 7;
  engine::Handle<engine::SceneObject> strip_;
  engine::Handle<engine::ui::Label> caption_;
};

}  // namespace sdk
