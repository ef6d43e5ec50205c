#include "sdk/ad_sdks.h"

#include "sdk/analytics_sdk_component.h"
#include "sdk/attribution_sdk.h"
#include "sdk/audio_logo_sdk.h"
#include "sdk/header_bidding_sdk.h"
#include "sdk/in_scene_sdk.h"
#include "sdk/mediation_sdk.h"
#include "sdk/social_sdk.h"
#include "sdk/store_review_sdk.h"

namespace sdk {

MediationSdk& CreateAdSdks(engine::Scene& scene, const SdkSimSettings& settings, const AdSdkOptions& options) {
  engine::SceneObject& object = scene.CreateObject("AdSdks");
  object.KeepAcrossScenes();
  // Each SDK draws from its own sequence, so one SDK's traffic does not change another's outcomes.
  auto& mediation = object.AddComponent<MediationSdk>(settings.mediation, options.seed, options.dataFolder);
  mediation.autoEndAds = options.autoEndAds;
  mediation.offline = options.offline;
  object.AddComponent<HeaderBiddingSdk>(settings.headerBidding, options.seed * 7919 + 1, options.dataFolder);
  object.AddComponent<InSceneSdk>(options.dataFolder);
  object.AddComponent<SocialSdk>(settings.social, options.dataFolder);
  object.AddComponent<AudioLogoSdk>(settings.audioLogo, options.seed * 104729 + 5, options.dataFolder);
  object.AddComponent<StoreReviewSdk>(settings.storeReview, options.dataFolder);
  // The services make the attribution SDK's own object once the mediation SDK is ready.
  AttributionSdk::Configure(settings.attribution, options.dataFolder);
  // The analytics manager makes the analytics SDK's object after the first scene.
  AnalyticsSdkComponent::Configure(settings.analytics);
  return mediation;
}

}  // namespace sdk
