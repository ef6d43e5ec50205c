#pragma once
// The game's one entry point for haptic feedback (the upgrade card press plays a light impact).
#include "engine/component.h"
#include "engine/handle.h"
#include "sdk/haptics.h"

namespace engine {
class Scene;
}

namespace Orvik::Genericsystems {

class Heptic : public engine::Component {
 public:
  /// The helper, created on first use on a root object named "Heptic" that lives for the run.
  static Heptic& Instance(engine::Scene& scene);
  /// One pulse of the kind; no plain vibration stands in where the device has no haptics.
  static void PlayHeptic(sdk::HapticTypes type);

 private:
  static engine::Handle<Heptic> _instance;
};

}  // namespace Orvik::Genericsystems
