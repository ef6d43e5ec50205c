#pragma once
// The in-scene ads: not an ad type, a wrapper that starts the in-scene advertising SDK with the
// user's privacy values and hands it the main camera.
#include "engine/camera.h"

namespace Quorvel {

class InSceneAds {
 public:
  explicit InSceneAds(engine::Camera* camera);
  /// Gives the SDK another main camera (after a scene change).
  void ChangeCamera(engine::Camera* camera);
  void Dispose();
};

}  // namespace Quorvel
