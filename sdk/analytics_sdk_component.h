#pragma once
// The analytics SDK's main component, on the scene object the game makes for it. Initialise
// starts the SDK: it is ready after the configured delay of real time (sdk_sim.json's
// "analytics" section), on a frame, or fails then as configured. Once ready it raises its
// remote-configuration-updated notification once, on its worker thread, as the real SDK does; the
// frame waits for that callback so a seeded run replays exactly. Events go through AnalyticsSdk.
#include "engine/component.h"
#include "engine/signal.h"
#include "sdk/sdk_sim_settings.h"

namespace sdk {

class AnalyticsSdkComponent : public engine::Component {
 public:
  /// How components made from now on behave; the app sets it at start.
  static void Configure(AnalyticsSim sim);
  AnalyticsSdkComponent();
  ~AnalyticsSdkComponent() override;
  static AnalyticsSdkComponent* Instance();

  /// Starts the initialisation; a second call changes nothing.
  void Initialize();
  bool IsInitialized() const { return initialized_; }
  /// Raised once, on the SDK's worker thread, when the SDK has become ready.
  engine::Signal<> onRemoteConfigsUpdated;

  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  AnalyticsSim sim_;
  bool started_ = false, ended_ = false, initialized_ = false;
  double due_ = 0;
};

}  // namespace sdk
