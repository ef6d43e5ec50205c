#pragma once
// The ad test screen's workings: a row per simulated ad type with the state the ads manager and
// the SDK stand-ins report and the last event seen (with the scene's real time), and what its
// buttons do. It drives the same ads manager and SDKs the game uses, which live for the whole run;
// a reward earned here is only written on the screen, never granted to the game.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/handle.h"
#include "services/atomic_event.h"

namespace engine::ui {
class Label;
}

namespace sdk {
class AudioLogoAdUnit;
}

enum class AdTestKind { Interstitial, Rewarded, Banner, AudioLogo };
inline constexpr AdTestKind kAdTestKinds[] = {AdTestKind::Interstitial, AdTestKind::Rewarded, AdTestKind::Banner,
                                              AdTestKind::AudioLogo};
/// "Interstitial", "Rewarded", "Banner", "AudioLogo": the rows' object names begin with it.
const char* AdTestKindName(AdTestKind kind);

class AdTestScreen : public engine::Component {
 public:
  struct Row {
    engine::Handle<engine::ui::Label> state;
    engine::Handle<engine::ui::Label> event;
    std::string lastEvent = "none";
    double lastEventTime = -1;  ///< real seconds; -1 before the first event
  };

  engine::Handle<engine::ui::Label> adsStatus;       ///< whether the ads manager was started
  engine::Handle<engine::ui::Label> servicesStatus;  ///< what the review and event buttons did

  void Load(AdTestKind kind);
  /// Shows the ad; a rewarded ad shown here rewards nothing but this screen's count.
  void Show(AdTestKind kind);
  void HideBanner();
  void InitializeAds();
  void RequestReview();
  void ClearStage10();
  void LogCustomEvent();
  void BackToGame();

  /// What the ads manager and the SDK report of the type now ("ready", "loading", ...).
  std::string State(AdTestKind kind) const;
  /// Why a show was refused, for its row.
  std::string RefusalReason(AdTestKind kind) const;
  /// The last event and its time, as its row shows it.
  std::string EventText(AdTestKind kind) const;
  const Row& RowOf(AdTestKind kind) const { return rows_[static_cast<std::size_t>(kind)]; }
  Row& RowOf(AdTestKind kind) { return rows_[static_cast<std::size_t>(kind)]; }
  int RewardsEarned() const { return rewardsEarned_; }

  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  void Note(AdTestKind kind, std::string event);
  void NoteService(std::string what);
  void ListenToMediation();
  void ListenToAudio();
  void Refresh();

  std::array<Row, 4> rows_;
  int rewardsEarned_ = 0;
  int notes_ = 0;
  Quorvel::EventToken initialized_ = 0;
  std::weak_ptr<sdk::AudioLogoAdUnit> audioUnit_;  // the unit listened to; it comes after the SDK starts
  bool listeningToMediation_ = false;
};
