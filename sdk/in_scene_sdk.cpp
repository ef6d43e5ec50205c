/*
 * Keeps the values passed to Initialize and SetMainCamera and logs a line for each call, stamped
 * with the scene's real time. OnCreate publishes the object as gInstance, and OnDestroy or the
 * destructor withdraws it. Both logging calls need GetScene() to work, since the clock comes from
 * there.
 */
#include "sdk/in_scene_sdk.h"

#include "engine/clock.h"
#include "engine/scene.h"
#include "engine/scene_object.h"

namespace sdk {
namespace {
InSceneSdk* gInstance = nullptr;
}

InSceneSdk::~InSceneSdk() {
  if (gInstance == this) gInstance = nullptr;
}
InSceneSdk* InSceneSdk::Instance() { return gInstance; }
void InSceneSdk::OnCreate() { gInstance = this; }
void InSceneSdk::OnDestroy() {
  // An older object going away must not unhook a newer one.
  if (gInstance == this) gInstance = nullptr;
}

void InSceneSdk::Initialize(const std::string& apiKey, const InSceneUserData& userData, bool noTracking) {
  initialized_ = true;
  // The key itself is neither stored nor logged.
  keySet_ = !apiKey.empty();
  userData_ = userData;
  noTracking_ = noTracking;
  lines_.Write({{"event", "initialize"},
                {"t", GetScene().GetClock().realTime},
                {"keySet", keySet_},
                {"gdprApplies", userData.gdprApplies},
                {"consentStringSet", !userData.consentString.empty()},
                {"usPrivacy", userData.usPrivacy},
                {"noTracking", noTracking}});
}

void InSceneSdk::SetMainCamera(engine::Camera* camera) {
  camera_ = engine::Handle<engine::Camera>(camera);
  ++cameraChanges_;
  lines_.Write({{"event", "camera"},
                {"t", GetScene().GetClock().realTime},
                {"camera", camera ? camera->Object().Name() : std::string()}});
}

}  // namespace sdk
