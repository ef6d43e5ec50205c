#pragma once
// The "tap to start" overlay over the board at each start. The first press is its own: it raises
// OnClick (the display fades in) and the overlay goes; its root is modal, so the board under it
// neither lifts a gear nor speeds up for that press.
#include "engine/component.h"
#include "engine/scene.h"
#include "engine/signal.h"

class TapToStart : public engine::Component {
 public:
  static constexpr int kSortOrder = 30;  // over the display, under the services' dialogs
  static constexpr const char* kObjectName = "TapToStart";
  static constexpr const char* kCoverName = "TapToStartCover";  ///< the full-screen layer that takes the press

  engine::Signal<> OnClick;

  void OnFrame() override;

  /// True while an overlay in `scene` waits for its press.
  static bool Waiting(const engine::Scene& scene);
  /// The overlay: a dimmed full-screen layer captioned "Tap to start".
  static TapToStart& Build(engine::Scene& scene);
};
