#pragma once
// Pins the audio-logo ad to this interface rectangle: on its first frame it asks the ads manager
// to link the logo, and while the audio-logo SDK has not started it waits for the SDK's
// initialisation-finished event. It removes itself once it has linked (or tried after the SDK's
// start).
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"
#include "engine/scene_object.h"
#include "engine/signal.h"

namespace Quorvel {

class AudioAdAnchor : public engine::Component {
 public:
  AudioAdAnchor() = default;
  explicit AudioAdAnchor(int anchor) : _anchor(anchor) {}

  int _anchor = 0;  ///< the audio-ad SDK's anchor position within the rectangle
  engine::Handle<engine::SceneObject> _rt;
  engine::Handle<engine::SceneObject> _canvas;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDisable() override;
  /// Links through the ads manager and removes this component, whatever the result.
  void LinkLogoToRect();
  bool WaitingForSdk() const { return initialized_.IsConnected(); }

 private:
  bool Link();
  engine::Routine LinkAtEndOfFrame();

  engine::ScopedSubscription initialized_;
};

}  // namespace Quorvel
