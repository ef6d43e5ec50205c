#pragma once
// A stand-in for the social SDK: an initialised query, initialisation with a completion
// callback, app activation and data-processing options. It can be set to fail (the callback
// comes, but the SDK stays uninitialised) or to throw from its initialisation. Every call is one
// line in sdk/social.jsonl. One lives on a scene object; `Instance()` reaches it.
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "sdk/line_writer.h"
#include "sdk/sdk_sim_settings.h"

namespace sdk {

struct DataProcessingOptions {
  std::vector<std::string> options;
  int country = 0;
  int state = 0;
};

class SocialSdk : public engine::Component {
 public:
  SocialSdk(SocialSim sim, const std::filesystem::path& dataFolder) : sim(sim), lines_(dataFolder, "social") {}
  ~SocialSdk() override;
  static SocialSdk* Instance();

  bool IsInitialized() const { return initialized_; }
  /// Initialises and calls `onInitComplete`; throws std::runtime_error when set to throw.
  void Init(std::function<void()> onInitComplete);
  void ActivateApp();
  void SetDataProcessingOptions(std::vector<std::string> options, int country, int state);

  const DataProcessingOptions& Options() const { return options_; }
  int Activations() const { return activations_; }
  LineWriter& Lines() { return lines_; }
  SocialSim sim;

  void OnCreate() override;
  void OnDestroy() override;

 private:
  LineWriter lines_;
  bool initialized_ = false;
  int activations_ = 0;
  DataProcessingOptions options_;
};

}  // namespace sdk
