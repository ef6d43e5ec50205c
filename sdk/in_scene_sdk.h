#pragma once
// A stand-in for the in-scene advertising SDK: it records its key, the user's privacy data, the
// no-tracking flag and its main camera, and draws nothing. One lives on a scene object;
// `Instance()` reaches it.
#include <string>

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "sdk/line_writer.h"

namespace sdk {

struct InSceneUserData {
  std::string consentString;  ///< the TCF consent string
  int gdprApplies = 0;
  std::string usPrivacy;  ///< the IAB US privacy string
};

class InSceneSdk : public engine::Component {
 public:
  explicit InSceneSdk(const std::filesystem::path& dataFolder) : lines_(dataFolder, "in_scene") {}
  ~InSceneSdk() override;
  static InSceneSdk* Instance();

  void Initialize(const std::string& apiKey, const InSceneUserData& userData, bool noTracking);
  void SetMainCamera(engine::Camera* camera);

  bool IsInitialized() const { return initialized_; }
  bool KeySet() const { return keySet_; }
  const InSceneUserData& UserData() const { return userData_; }
  bool NoTracking() const { return noTracking_; }
  engine::Camera* MainCamera() const { return camera_.Get(); }
  int CameraChanges() const { return cameraChanges_; }
  LineWriter& Lines() { return lines_; }

  void OnCreate() override;
  void OnDestroy() override;

 private:
  LineWriter lines_;
  bool initialized_ = false, keySet_ = false, noTracking_ = false;
  InSceneUserData userData_;
  engine::Handle<engine::Camera> camera_;
  int cameraChanges_ = 0;
};

}  // namespace sdk
