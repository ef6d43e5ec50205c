#pragma once
// A stand-in for the attribution SDK: a component on its own scene object, initialised with a
// key and a secret, registering the app for the store's ad-network attribution and taking
// ad-revenue reports and named events. It can be set to throw from its initialisation. Every
// report and event is one line in sdk/attribution.jsonl; the key and the secret never are.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/component.h"
#include "sdk/line_writer.h"
#include "sdk/sdk_sim_settings.h"

namespace sdk {

struct AdRevenue {
  std::string adPlatform;
  std::string currency;
  double revenue = 0;
  std::string adUnitId;
  std::string network;
  std::string placement;
  std::string adType;  ///< the ad-unit type, where the platform names one
};

class AttributionSdk : public engine::Component {
 public:
  /// How components made from now on behave and where they write; the app sets it at start.
  static void Configure(AttributionSim sim, std::filesystem::path dataFolder);
  AttributionSdk();
  ~AttributionSdk() override;
  static AttributionSdk* Instance();

  /// Throws std::runtime_error when set to throw.
  void Init(const std::string& apiKey, const std::string& secretKey);
  void RegisterAppForAdNetworkAttribution();
  void TrackAdRevenue(const AdRevenue& revenue);
  void TrackEvent(const std::string& name);

  bool IsInitialized() const { return initialized_; }
  bool Registered() const { return registered_; }
  const std::vector<AdRevenue>& Revenues() const { return revenues_; }
  const std::vector<std::string>& Events() const { return events_; }
  LineWriter& Lines() { return lines_; }

  void OnCreate() override;
  void OnDestroy() override;

 private:
  AttributionSim sim_;
  LineWriter lines_;
  bool initialized_ = false, registered_ = false;
  std::vector<AdRevenue> revenues_;
  std::vector<std::string> events_;
};

}  // namespace sdk
