#pragma once
// The ads' settings inside the services' settings asset. Fields in their authored order, with
// the values of a new record; the backup unit ids and the other platform's values are kept but
// not read by the ads code.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/result.h"
#include "services/ad_initialization_order.h"
#include "services/ad_type.h"
#include "services/audio_ad_position.h"

namespace Quorvel {

/// The mediation SDK's banner positions.
enum class BannerPosition {
  TopLeft = 0,
  TopCenter = 1,
  TopRight = 2,
  Centered = 3,
  CenterLeft = 4,
  CenterRight = 5,
  BottomLeft = 6,
  BottomCenter = 7,
  BottomRight = 8
};

struct AdSettings {
  bool initializeOnLoad = true;
  bool showBannerOnLoad = true;
  AdInitializationOrder adInitializationOrder = AdInitializationOrder::Banner_Inter_Reward;
  float adInitializationDelay = 2.0f;
  float interstitialInterval = 30.0f;
  bool resetTimerOnRewarded = true;
  BannerPosition bannerPosition = BannerPosition::BottomCenter;
  std::string AOS_IS_AdUnitID, AOS_RV_AdUnitID, AOS_BN_AdUnitID;
  std::string AOS_IS_Backup_AdUnitID, AOS_RV_Backup_AdUnitID, AOS_BN_Backup_AdUnitID;
  std::string AOS_HB_AppID, AOS_HB_IS_SlotID, AOS_HB_RV_SlotID, AOS_HB_BN_SlotID;
  std::string AOS_AudioAdApiKey;
  std::string AOS_InSceneAdApiKey;
  std::string iOS_IS_AdUnitID, iOS_RV_AdUnitID, iOS_BN_AdUnitID;
  std::string iOS_IS_Backup_AdUnitID, iOS_RV_Backup_AdUnitID, iOS_BN_Backup_AdUnitID;
  std::string iOS_HB_AppID, iOS_HB_IS_SlotID, iOS_HB_RV_SlotID, iOS_HB_BN_SlotID;
  std::string iOS_AudioAdApiKey;
  std::string iOS_storeID;
  std::string iOS_InSceneAdApiKey;
  bool showAudioAdAfterInterstitial = true;
  int audioAdInterstitialCount = 2;
  AudioAdPosition audioAdPosition;
  bool initializeInSceneAdsOnLoad = true;

  /// False without a header-bidding app id; else whether the type's slot id is set (false for
  /// anything but Banner, Interstitial and Rewarded).
  bool HasHeaderBiddingKey(AdType type) const;

  /// Reads the fields present in `json`; `source` begins every error. An adInitializationOrder
  /// outside the six members is not an error: it is logged and the default is used.
  static engine::Result<AdSettings> FromJson(const nlohmann::json& json, std::string_view source);
};

}  // namespace Quorvel
