#include "sdk/social_sdk.h"

#include <stdexcept>

namespace sdk {
namespace {
SocialSdk* gInstance = nullptr;
}  // namespace

SocialSdk::~SocialSdk() {
  if (gInstance == this) gInstance = nullptr;
}

SocialSdk* SocialSdk::Instance() { return gInstance; }
void SocialSdk::OnCreate() { gInstance = this; }
void SocialSdk::OnDestroy() {
  if (gInstance == this) gInstance = nullptr;
}

void SocialSdk::Init(std::function<void()> onInitComplete) {
  if (sim.initialization == SdkInitOutcome::Throw) {
    lines_.Write({{"event", "init"}, {"result", "threw"}});
    throw std::runtime_error("social SDK: initialisation threw (simulated)");
  }
  initialized_ = sim.initialization == SdkInitOutcome::Succeed;
  lines_.Write({{"event", "init"}, {"result", initialized_ ? "ok" : "failed"}});
  if (onInitComplete) onInitComplete();
}

void SocialSdk::ActivateApp() {
  ++activations_;
  lines_.Write({{"event", "activate"}, {"initialized", initialized_}});
}

void SocialSdk::SetDataProcessingOptions(std::vector<std::string> options, int country, int state) {
  options_ = {std::move(options), country, state};
  lines_.Write({{"event", "data-processing-options"},
                {"options", options_.options},
                {"country", options_.country},
                {"state", options_.state}});
}

}  // namespace sdk
