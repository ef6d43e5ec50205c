/*
 * Starts the publisher services in a fixed order: consent settings, the mediation SDK, the partner
 * SDKs, then revenue reports and the ads manager. A start comes either from the scene load after a
 * delay or from a manual call, and both meet in one guarded function. The mediation SDK answers on
 * its own thread, so the rest of the sequence travels through MainThreadDispatcher, which must
 * exist by then. Missing partners or keys are logged and passed over.
 */
#include "services/plenara.h"

#include <exception>

#include "engine/scene.h"
#include "engine/scene_object.h"
#include "sdk/attribution_sdk.h"
#include "sdk/social_sdk.h"
#include "services/ads_manager.h"
#include "services/attribution_ad_data_sender.h"
#include "services/consent_record.h"
#include "services/keys.h"
#include "services/main_thread_dispatcher.h"
#include "services/plenara_logger.h"
#include "services/plenara_settings.h"
#include "services/privacy.h"

namespace Quorvel {
namespace {

engine::Subscription gInitialized;
// One connection per ad format, indexed by the numeric value of sdk::AdFormat from 0 to 2.
engine::Subscription gRevenue[3];
engine::Handle<engine::SceneObject> gAttributionObject;

// A partner SDK's start must never end the start-up: what it throws is logged and skipped.
template <typename Start>
void StartGuarded(const char* partner, Start start) {
  try {
    start();
  } catch (const std::exception& e) {
    PlenaraLogger::Error(partner, " SDK threw while starting: ", e.what());
    PlenaraLogger::Warn(partner, " SDK failed to initialize; going on without it");
  } catch (...) {
    PlenaraLogger::Error(partner, " SDK threw while starting");
    PlenaraLogger::Warn(partner, " SDK failed to initialize; going on without it");
  }
}

// Step 3 of the ready callback, on the main thread: revenue reports, the ads manager next frame,
// then the services are ready.
void FinishStartUp() {
  if (sdk::MediationSdk* mediation = sdk::MediationSdk::Instance()) {
    for (int i = 0; i < 3; ++i) {
      // Drops any earlier connection first, so that a repeated start does not report the same
      // payment twice.
      gRevenue[i].Disconnect();
      gRevenue[i] = mediation->Events(static_cast<sdk::AdFormat>(i))
                        .revenuePaid.Connect(mediation, &AttributionAdDataSender::SendAdData);
    }
  }
  // Only queued here, so the status is already Initialized and the event below is raised before
  // the ads manager is prepared. Handlers of that event must not count on a prepared manager.
  MainThreadDispatcher::Enqueue(&Plenara::InitializeAdsManager);
  Plenara::initializationStatus = InitializationStatus::Initialized;
  const PlenaraSettings* settings = PlenaraSettings::Instance();
  PlenaraLogger::Info("\n================== Plenara ", Plenara::Version, " ==================\n    Log Level: ",
                      LogLevelName(settings ? settings->logLevel : LogLevel::Warning),
                      "\n    Test Mode: ", settings && settings->isTestMode ? "True" : "False",
                      "\n========================================================\n");
  Plenara::OnPlenaraInitialized().RaiseOnce();
}

}  // namespace

// The local static is built on the first call, so code may attach handlers even during static
// initialization of another source file.
AtomicEvent<>& Plenara::OnPlenaraInitialized() {
  static AtomicEvent<> event;
  return event;
}

// Needs a live dispatcher, since without one the queued routine is dropped. Without settings
// nothing starts by itself.
void Plenara::AfterSceneLoad() {
  initializationStatus = InitializationStatus::NotInitialized;
  const PlenaraSettings* settings = PlenaraSettings::Instance();
  if (settings && settings->initializeOnLaunch) MainThreadDispatcher::EnqueueRoutine(&Plenara::InitializeAfterDelay);
}

// The manual start is for games that leave initializeOnLaunch off; with it on, the delayed start
// from the scene load would compete with this call.
void Plenara::Initialize() {
  const PlenaraSettings* settings = PlenaraSettings::Instance();
  if (settings && settings->initializeOnLaunch) {
    PlenaraLogger::Warn("initializeOnLaunch is true. Please do not call Initialize() manually.");
    return;
  }
  InitializeImpl();
}

engine::Routine Plenara::InitializeAfterDelay() {
  const PlenaraSettings* settings = PlenaraSettings::Instance();
  co_await engine::WaitSeconds{settings ? settings->initializationDelay : 2.0f};
  InitializeImpl();
}

void Plenara::InitializeImpl() {
  // Both ways in pass through here, and the status leaves NotInitialized before any work begins,
  // so a second call during the start is refused as well.
  if (initializationStatus != InitializationStatus::NotInitialized) {
    PlenaraLogger::Warn("Plenara is already initialized or initializing!");
    return;
  }
  initializationStatus = InitializationStatus::Initializing;
  // Consent goes to the SDKs before InitializeSdk is called, so mediation already has the flags
  // when it starts.
  PrepareSettingsFromRecord();
  InitializeMediationSdk();
}

void Plenara::InitializeMediationSdk() {
  PlenaraLogger::Info("Initializing mediation SDK");
  sdk::MediationSdk* mediation = sdk::MediationSdk::Instance();
  if (!mediation) {
    PlenaraLogger::Error("No mediation SDK in the scene; the game plays on without ads");
    return;
  }
  const std::string& key = Keys::Get(KeyRole::Mediation);
  if (key.empty()) {
    PlenaraLogger::Error("The ", Keys::RoleName(KeyRole::Mediation),
                         " was refused or is missing: the mediation SDK is not started and the game plays on "
                         "without ads");
    return;
  }
  gInitialized.Disconnect();
  // Connected before InitializeSdk, so an answer cannot arrive with nobody listening.
  gInitialized = mediation->onSdkInitialized.Connect(mediation, &Plenara::OnMediationSdkInitialized);
  mediation->SetSdkKey(key);
  mediation->InitializeSdk();
}

void Plenara::OnMediationSdkInitialized(const sdk::SdkConfiguration&) {
  // Raised on the SDK's thread: the partners make scene objects, so all of it goes to the main thread.
  MainThreadDispatcher::Enqueue([] {
    StartGuarded("Social", &Plenara::InitializeSocialSdk);
    StartGuarded("Attribution", &Plenara::InitializeAttributionSdk);
    // Queued as a job of its own behind both partner starts. It does not wait for the social SDK's
    // Init callback, which may still be open when the services report ready.
    MainThreadDispatcher::Enqueue(&FinishStartUp);
  });
}

void Plenara::InitializeSocialSdk() {
  PlenaraLogger::Info("Initializing social SDK");
  sdk::SocialSdk* social = sdk::SocialSdk::Instance();
  if (!social) {
    PlenaraLogger::Warn("No social SDK in the scene; skipped");
    return;
  }
  if (social->IsInitialized()) {
    social->ActivateApp();
    return;
  }
  // The callback may come after the SDK's object is gone, so it holds a handle and tests the
  // result instead of keeping a raw pointer.
  engine::Handle<sdk::SocialSdk> handle(social);
  social->Init([handle] {
    sdk::SocialSdk* s = handle.Get();
    if (s && s->IsInitialized()) {
      s->ActivateApp();
    } else {
      PlenaraLogger::Warn("Failed to initialize the social SDK");
    }
  });
}

void Plenara::InitializeAttributionSdk() {
  PlenaraLogger::Info("Initializing attribution SDK");
  MainThreadDispatcher* dispatcher = MainThreadDispatcher::Instance();
  if (!dispatcher) {
    PlenaraLogger::Warn("No MainThreadDispatcher for the attribution SDK's object; skipped");
    return;
  }
  const std::string& api = Keys::Get(KeyRole::AttributionApi);
  const std::string& secret = Keys::Get(KeyRole::AttributionSecret);
  // Both keys are needed. When both are empty the message names only the API key.
  if (api.empty() || secret.empty()) {
    PlenaraLogger::Warn(
        "The attribution SDK is skipped: its ",
        api.empty() ? Keys::RoleName(KeyRole::AttributionApi) : Keys::RoleName(KeyRole::AttributionSecret),
        " was refused or is missing");
    return;
  }
  engine::Scene& scene = dispatcher->GetScene();
  // Removes the object of an earlier start, so there are never two attribution objects made by
  // this function at once.
  if (engine::SceneObject* old = gAttributionObject.Get()) scene.Destroy(*old);
  gAttributionObject = {};
  engine::SceneObject& object = scene.CreateObject(kAttributionObjectName);
  object.KeepAcrossScenes();
  gAttributionObject = object.Self();
  auto& attribution = object.AddComponent<sdk::AttributionSdk>();
  attribution.Init(api, secret);
  attribution.RegisterAppForAdNetworkAttribution();
}

// The manager is prepared in every case; ads are created here only when initializeOnLoad is set,
// and otherwise wait for a separate AdsManager::Initialize call.
void Plenara::InitializeAdsManager() {
  AdsManager::PrepareManager();
  if (PlenaraSettings::CurrentAdSettings().initializeOnLoad) AdsManager::Initialize(AdType::All);
}

// Turns one consent answer into the flags each SDK expects. Only Authorized counts as consent; any
// other status is treated as a refusal. An SDK that is not in the scene is skipped, while the
// Privacy fields are set regardless.
void Plenara::PrepareSettings(AttAuthorizationStatus consentStatus) {
  const bool consent = consentStatus == AttAuthorizationStatus::Authorized;
  Privacy::HAS_ATT_CONSENT = consent;
  if (sdk::MediationSdk* mediation = sdk::MediationSdk::Instance()) {
    mediation->SetHasUserConsent(consent);
    mediation->SetDoNotSell(!consent);
    mediation->SetIsAgeRestrictedUser(false);
  }
  if (sdk::SocialSdk* social = sdk::SocialSdk::Instance()) {
    if (consent) {
      social->SetDataProcessingOptions({}, 0, 0);
    } else {
      social->SetDataProcessingOptions({"LDU"}, 0, 0);
    }
  }
  // Builds "1YNN" with consent and "1YYN" without. The third character is the opt-out of sale, so
  // it must agree with the SetDoNotSell value above.
  Privacy::CCPA_STRING = std::string("1Y") + (consent ? "N" : "Y") + "N";
  PlenaraLogger::Debug("Is GDPR applicable?: ", Privacy::IS_GDPR_APPLICABLE());
  PlenaraLogger::Debug("GDPR string: ", Privacy::TCString());
  PlenaraLogger::Debug("Privacy string: ", Privacy::CCPA_STRING);
}

void Plenara::PrepareSettingsFromRecord() {
  PrepareSettings(ConsentRecord::Read().HasTrackingConsent() ? AttAuthorizationStatus::Authorized
                                                             : AttAuthorizationStatus::Denied);
}

// Puts the static state back so that the next test can start from NotInitialized. The attribution
// object is only forgotten here, not destroyed.
void Plenara::ResetForTests() {
  initializationStatus = InitializationStatus::NotInitialized;
  OnPlenaraInitialized().Clear();
  gInitialized.Disconnect();
  for (engine::Subscription& s : gRevenue) s.Disconnect();
  gAttributionObject = {};
  AttributionAdDataSender::Reset();
}

}  // namespace Quorvel
