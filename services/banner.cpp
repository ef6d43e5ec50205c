/*
 * Drives one banner through the mediation SDK: an optional bid, creation, showing and hiding, and
 * a new creation after a failed load. Start picks the path, and both paths end in Create, which
 * does nothing for an inactive type or a disposed banner. Show and Hide record the wanted state in
 * _isBannerDisplayed, and a retry reads that flag to decide whether the new banner appears. The
 * bid and retry callbacks hold the banner by shared pointer, so it must be owned by a
 * std::shared_ptr before Start runs.
 */
#include "services/banner.h"

#include <algorithm>

#include "sdk/header_bidding_sdk.h"
#include "sdk/mediation_sdk.h"
#include "services/ads_clock.h"
#include "services/ads_manager.h"
#include "services/plenara_logger.h"
#include "services/plenara_settings.h"

namespace Quorvel {
Banner::Banner() {
  PlenaraLogger::Info("Createing Banner Ad");
  sdk::MediationSdk* sdk = sdk::MediationSdk::Instance();
  if (!sdk) return;
  sdk::FormatEvents& e = sdk->Banners();
  // The handlers capture a plain this, so the connections are kept in the banner and Dispose drops
  // them before anything else.
  subscriptions_.push_back(e.loadFailed.ConnectScoped([this](auto& id, auto& err) { OnAdLoadFailed(id, err); }));
  subscriptions_.push_back(e.loaded.ConnectScoped([this](auto& id, auto& info) { OnAdLoaded(id, info); }));
}

void Banner::Start() {
  if (PlenaraSettings::CurrentAdSettings().HasHeaderBiddingKey(AdType::Banner))
    LoadHeaderBiddingBanner();
  else
    CreateMediationBanner();
}

std::string Banner::_adUnitID() const { return PlenaraSettings::CurrentAdSettings().AOS_BN_AdUnitID; }

void Banner::CreateMediationBanner() { Create(PlenaraSettings::CurrentAdSettings().showBannerOnLoad); }

void Banner::Create(bool showIt) {
  if (disposed_ || !AdsManager::IsAdTypeActive(AdType::Banner)) return;
  sdk::MediationSdk* sdk = sdk::MediationSdk::Instance();
  if (!sdk) {
    PlenaraLogger::Error("The mediation SDK is not running; the banner is not created");
    return;
  }
  sdk->CreateBanner(_adUnitID(), static_cast<int>(PlenaraSettings::CurrentAdSettings().bannerPosition));
  _isBannerCreated = true;
  // _isBannerCreated is already true here, so Show does not call back into Create.
  if (showIt) Show();
}

void Banner::LoadHeaderBiddingBanner() {
  PlenaraLogger::Info("Loading a header-bidding banner");
  sdk::HeaderBiddingSdk* hb = sdk::HeaderBiddingSdk::Instance();
  if (!hb) {
    PlenaraLogger::Warn("The header-bidding SDK is not running; creating the banner without a bid");
    CreateMediationBanner();
    return;
  }
  // Keeps the banner alive until the bid is answered; if it was disposed meanwhile, Create returns
  // early.
  std::shared_ptr<Banner> self = shared_from_this();
  const std::string unit = _adUnitID();
  auto handOver = [self, unit](const char* key, std::string value) {
    if (sdk::MediationSdk* sdk = sdk::MediationSdk::Instance())
      sdk->SetBannerLocalExtraParameter(unit, key, std::move(value));
    // Runs after the parameter is set, so the bid or its error is in place when the banner is
    // created. A failed bid still leads to a banner.
    self->CreateMediationBanner();
  };
  hb->RequestBanner(
      PlenaraSettings::CurrentAdSettings().AOS_HB_BN_SlotID, 320, 50,
      [handOver](const sdk::BidResponse& bid) {
        handOver(sdk::MediationSdk::kHeaderBiddingResponseKey, bid.ToString());
      },
      [handOver](const sdk::BidError& error) {
        handOver(sdk::MediationSdk::kHeaderBiddingErrorKey, error.ToString());
      });
}

bool Banner::Show() {
  PlenaraLogger::Info("Show Banner");
  if (!_isBannerCreated) {
    PlenaraLogger::Info("Banner is not created yet");
    Create(false);
  }
  // Tests the flag again because Create may have returned without creating anything.
  if (sdk::MediationSdk* sdk = sdk::MediationSdk::Instance(); sdk && _isBannerCreated) sdk->ShowBanner(_adUnitID());
  _isBannerDisplayed = true;
  return true;
}

void Banner::Hide() {
  PlenaraLogger::Info("Hide Banner");
  if (sdk::MediationSdk* sdk = sdk::MediationSdk::Instance()) sdk->HideBanner(_adUnitID());
  _isBannerDisplayed = false;
}

// Created again after a growing wait, shown again only if it was displayed by then: an instant
// re-create on every failure floods the network, and would show a banner the game hid.
void Banner::OnAdLoadFailed(const std::string& adUnitId, const sdk::ErrorInfo& error) {
  if (adUnitId != _adUnitID()) return;
  PlenaraLogger::Info("Banner ad failed to load with error code: ", sdk::AdErrorCodeName(error.code),
                      ", and message: ", error.message);
  // One wait at a time: a failure during a pending wait neither starts a second timer nor
  // lengthens the wait.
  if (retryPending_ || disposed_) return;
  // Attempts 1, 2 and 3 wait 25, 50 and 75 s; a fourth gives min(4, 3) = 3, so 75 s again.
  _retryAttempt = std::min(_retryAttempt + 1, MaxRetryCount);
  lastRetryDelay_ = static_cast<float>(_retryAttempt) * RetryInterval;
  retryPending_ = true;
  const bool started = CallAfterRealSeconds(lastRetryDelay_, [self = shared_from_this()] {
    // Cleared before Create, so that a failure of the new banner can start the next wait.
    self->retryPending_ = false;
    self->Create(self->_isBannerDisplayed);
  });
  // Without a running timer nothing would clear the flag, and later failures would be ignored.
  if (!started) retryPending_ = false;
}

void Banner::OnAdLoaded(const std::string& adUnitId, const sdk::AdInfo&) {
  if (adUnitId == _adUnitID()) _retryAttempt = 0;
}

void Banner::Dispose() {
  for (auto& s : subscriptions_) s.Disconnect();
  subscriptions_.clear();
  PlenaraLogger::Info("Disposing Banner Ad");
  Hide();
  if (sdk::MediationSdk* sdk = sdk::MediationSdk::Instance()) sdk->DestroyBanner(_adUnitID());
  // Stops a retry or bid answer that arrives later, since Create checks this flag.
  disposed_ = true;
  _isBannerCreated = false;
}

}  // namespace Quorvel
