#pragma once
// One ad unit of the audio-logo SDK stand-in: it loads an audio ad after the SDK's start, plays
// it as a small logo for its length (standing still while the SDK is paused), reports an
// impression with its revenue (per thousand, as the SDK gives it) and loads the next one. The
// logo sits at a screen anchor, or inside an interface rectangle once linked to one.
#include <memory>
#include <string>

#include "engine/handle.h"
#include "engine/random.h"
#include "engine/scene_object.h"
#include "engine/signal.h"
#include "sdk/sdk_sim_settings.h"

namespace sdk {

class AudioLogoSdk;

enum class AudioAdUnitType { AudioLogo };
std::string_view AudioAdUnitTypeName(AudioAdUnitType type);

struct AudioImpressionData {
  double revenue = 0;  ///< USD per thousand impressions
  std::string placementId;
  std::string adUnitType;
};

/// The logo's place by screen anchor (TopLeft 0 .. BottomRight 8), in pixels.
struct AudioLogoPlacement {
  int anchor = 0;
  int offsetX = 0, offsetY = 0;
  int size = 0;  ///< 0: the SDK's own size
};

class AudioLogoAdUnit {
 public:
  static constexpr int kDefaultLogoSize = 120;

  AudioLogoAdUnit(AudioLogoSdk& sdk, AudioAdUnitType type, std::string placementId);

  void SetLogoPlacement(int anchor, int offsetX, int offsetY, int size);
  bool IsAdAvailable() const { return available_ && !playing_ && !disposed_; }
  /// Plays the loaded ad; refused (with a warning) when none is available.
  void ShowAd();
  /// Stops the ad that plays, if any.
  void CloseAd();
  /// The logo from now on fills `rectangle` at `position` (the rectangle's anchor point), sized
  /// to the rectangle when `flexibleSize`. The canvas is the interface root above it.
  void LinkLogoToRect(engine::SceneObject* rectangle, engine::SceneObject* canvas, int position, bool flexibleSize);
  void Dispose();

  engine::Signal<const AudioImpressionData&> onAdImpression;

  AudioAdUnitType Type() const { return type_; }
  bool Playing() const { return playing_; }
  bool Disposed() const { return disposed_; }
  /// Seconds played of the ad that plays.
  float Played() const { return played_; }
  float Length() const;
  int Shows() const { return shows_; }
  const AudioLogoPlacement& Placement() const { return placement_; }
  engine::SceneObject* LinkedRect() const { return linkedRect_.Get(); }
  int LinkedPosition() const { return linkedPosition_; }
  bool FlexibleSize() const { return flexibleSize_; }

  /// The SDK's frame step: loads, and the playing ad's progress unless paused.
  void Step(double now, float dt, bool paused);

 private:
  void StartLoad(double now);
  void PlaceLogo();

  AudioLogoSdk& sdk_;
  AudioAdUnitType type_;
  std::string placementId_;
  AudioLogoPlacement placement_;
  engine::Handle<engine::SceneObject> linkedRect_;
  int linkedPosition_ = 0;
  bool flexibleSize_ = false;
  engine::Handle<engine::SceneObject> logo_;
  bool loading_ = false, available_ = false, playing_ = false, disposed_ = false;
  double loadDue_ = 0;
  float played_ = 0;
  int shows_ = 0;
};

}  // namespace sdk
