#pragma once
// The publisher services' start-up. After the first scene, and when the settings ask for it,
// the services start themselves `initializationDelay` seconds later: the mediation SDK first and,
// once it is ready, the social and attribution SDKs, the revenue reports and the ads manager.
// The mediation SDK's ready callback may come on any thread: all of its work is queued to the
// main thread. A partner that fails or throws is logged and skipped; the start-up goes on.
#include "engine/routine.h"
#include "sdk/mediation_sdk.h"
#include "services/atomic_event.h"
#include "services/att_authorization_status.h"
#include "services/initialization_status.h"

namespace Quorvel {

class Plenara {
 public:
  static constexpr const char* Version = "3.1.1";
  static constexpr const char* kAttributionObjectName = "AttributionSdk";

  /// Raised once when the services are ready, then cleared.
  static AtomicEvent<>& OnPlenaraInitialized();
  static inline InitializationStatus initializationStatus = InitializationStatus::NotInitialized;
  static bool isInitialized() { return initializationStatus == InitializationStatus::Initialized; }

  /// Called once after the first scene has loaded.
  static void AfterSceneLoad();
  /// The manual start, while the settings' initializeOnLaunch is false.
  static void Initialize();
  static engine::Routine InitializeAfterDelay();
  static void InitializeImpl();
  static void InitializeMediationSdk();
  static void OnMediationSdkInitialized(const sdk::SdkConfiguration& configuration);
  static void InitializeSocialSdk();
  static void InitializeAttributionSdk();
  static void InitializeAdsManager();
  /// Applies a tracking answer to every SDK.
  static void PrepareSettings(AttAuthorizationStatus consentStatus);
  /// PrepareSettings with the stored consent record's answer.
  static void PrepareSettingsFromRecord();

  /// Forgets the start-up and the event's handlers (tests).
  static void ResetForTests();
};

}  // namespace Quorvel
