/*
 * Starts the in-scene advertising SDK with the app's key, the privacy values and a camera, and
 * later passes on camera changes; without a running SDK it logs an error and does nothing more.
 */
#include "services/in_scene_ads.h"

#include "sdk/in_scene_sdk.h"
#include "services/plenara_logger.h"
#include "services/plenara_settings.h"
#include "services/privacy.h"

namespace Quorvel {

InSceneAds::InSceneAds(engine::Camera* camera) {
  PlenaraLogger::Info("In-scene ads are initializing");
  sdk::InSceneSdk* sdk = sdk::InSceneSdk::Instance();
  if (!sdk) {
    PlenaraLogger::Error("The in-scene advertising SDK is not running; in-scene ads stay off");
    return;
  }
  // The privacy values are read once, at construction, so they must be settled before this object
  // is made.
  const sdk::InSceneUserData user{Privacy::TCString(), Privacy::IS_GDPR_APPLICABLE(), Privacy::CCPA_STRING};
  // The last argument is inverted: it is true when tracking consent has not been given.
  sdk->Initialize(PlenaraSettings::CurrentAdSettings().AOS_InSceneAdApiKey, user, !Privacy::HAS_ATT_CONSENT);
  sdk->SetMainCamera(camera);
}

void InSceneAds::ChangeCamera(engine::Camera* camera) {
  if (sdk::InSceneSdk* sdk = sdk::InSceneSdk::Instance()) sdk->SetMainCamera(camera);
}

void InSceneAds::Dispose() { PlenaraLogger::Info("Disposing in-scene ads"); }

}  // namespace Quorvel
