#pragma once
// The simulated SDK's full-screen test ad: an interface root above everything else, naming the
// format and the network, saying whether the ad is personalised, counting down, and offering a
// close button once the ad may be closed (Esc does the same). Its backdrop catches the pointer,
// so while it shows nothing behind it can be touched. The mediation SDK creates and destroys it.
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/scene_object.h"
#include "engine/ui/label.h"

namespace sdk {

class TestAdView : public engine::Component {
 public:
  /// Above every game root.
  static constexpr int kSortOrder = 10000;
  static constexpr const char* kCloseButton = "TestAdClose";

  /// While it lives no key reaches the game.
  void OnCreate() override;
  void OnDestroy() override;
  void OnFrame() override;

  /// The countdown text, as shown.
  const std::string& CountdownText() const;
  bool CloseShown() const;

 private:
  engine::Handle<engine::ui::Label> countdown_;
  engine::Handle<engine::SceneObject> close_;
};

}  // namespace sdk
