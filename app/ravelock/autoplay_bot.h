#pragma once
// A player made of code: it looks at the board between frames and plays through the same input a
// person uses (press, hold, drag, release, taps). It closes the unlock pop-up, joins equal complete
// gears, sells when the board fills up, buys the cheapest locked area it can afford, throws its
// poorest gear in the bin when the board is nearly full, places table gears where their parts
// best match the neighbours', buys new gears with the add card when the table is empty, and buys
// income when nothing else is worth buying (keeping the add card's price in reserve). It leaves
// the rewarded card alone but for ads: now and then (by its seed) it watches a rewarded ad, from a
// ready boost button whose boost is off or from the rewarded card, and closes the test ad as a
// player would. It answers every offer pop-up once its no-thanks shows, with get or no-thanks by
// its seed, answers the store's rating dialog and now and then taps the cross-promotion tile.
#include <cstdint>
#include <deque>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/handle.h"
#include "engine/random.h"
#include "engine/signal.h"

class UI_SellAll;
class UnlockerPlacementPoint;

namespace engine {
class Scene;
}
class Gear;
class PlacementPoint;
namespace Orvik::Cref {
class CrefEvent;
}

struct AutoplaySummary {
  double seconds = 0;
  std::uint64_t money = 0;
  int partLevel = 0;
  int gearsJoined = 0;
  int gearsSold = 0;
  bool lost = false;
  std::vector<double> areasOpened;  ///< game seconds at which each bought area opened
  int refillsBought = 0;
  int incomeBought = 0;
  int fewestMainGearParts = -1;  ///< the fewest parts the main gear showed on any frame, -1: no main gear seen
  /// Game seconds at which the tutorial ended; below 0 while it has not (or never ran).
  double tutorialEndedAt = -1;
  int interstitialsShown = 0;
  int rewardedShown = 0;
  int rewardsGranted = 0;
  int popUpsAnswered = 0;
  int popUpsTaken = 0;  ///< of those, answered with get
  int timesAway = 0;    ///< times the bot left the game and came back
  /// The fewest game seconds from the bot's last ad request (or interstitial) to an interstitial;
  /// below 0 while none was shown.
  double shortestInterstitialGap = -1;
};

class AutoplayBot {
 public:
  AutoplayBot(engine::Scene& scene, std::uint64_t seed);
  ~AutoplayBot();
  AutoplayBot(const AutoplayBot&) = delete;
  AutoplayBot& operator=(const AutoplayBot&) = delete;

  /// Queues this frame's input; call before every frame.
  void BeforeFrame();
  AutoplaySummary Summary() const;
  /// One line: "autoplay: 600 s, money 1234, part level 3, gears joined 4, gears sold 9, refills bought 5,
  /// income bought 2, lost no, main gear parts 6, areas opened 2 (at 95 210 s), tutorial done at 21.5 s"
  /// (main gear parts: the fewest the main gear showed on any frame; the tutorial part only once the
  /// bot has played it), then ", ads shown: interstitial 3, rewarded 2 (rewards 2), interstitials at
  /// least 31 s after the last ad" (the last part once an interstitial was shown), then ", pop-ups
  /// answered 3 (get 2)" and ", left the game 2 times" once it has.
  std::string SummaryLine() const;

 private:
  enum class StepKind { Down, Move, Up };
  struct Step {
    int waitFrames;  // frames to let pass before this step
    StepKind kind;
    glm::vec2 at;
  };

  void Plan();
  /// While the tutorial runs: does what its hand shows; true while the tutorial runs.
  bool PlanTutorial();
  bool PlanConsent();
  bool PlanStart();
  bool PlanTestAd();
  bool PlanReviewDialog();
  bool PlanCrossPromo();
  /// Now and then taps a rewarded ad's button: a ready boost whose boost is off, or the card.
  bool PlanRewardedAd();
  void WatchAds();
  bool PlanClosePopup();
  /// The topmost open offer pop-up, answered once its no-thanks button shows.
  bool PlanAnswerPopUp();
  bool PlanJoin();
  /// Puts the best complete gear beside the main gear, moving a poorer one aside first.
  bool PlanFeedMain();
  bool PlanSell();
  bool PlanArea();
  bool PlanTrash();
  bool PlanPlacement();
  bool PlanAddCard();
  bool PlanIncomeCard();
  /// Taps card `index`'s button and checks at the next plan whether its level rose.
  void PressCard(int index);
  void CountPurchase();
  void PlanTap();
  void Drag(glm::vec2 from, glm::vec2 to);
  void Tap(glm::vec2 at);
  glm::vec2 ScreenOf(const PlacementPoint& point) const;
  void WatchLoss();
  void WatchMainGear();
  /// Now and then leaves the game for a while, as players do: the game loses focus and gets it
  /// back. True while away.
  bool StayAway();

  engine::Scene& scene_;
  engine::Random random_;
  std::deque<Step> steps_;
  int settleFrames_ = 0;
  int joined_ = 0;
  int sold_ = 0;
  bool lost_ = false;
  int fewestMainGearParts_ = -1;
  Orvik::Cref::CrefEvent* loss_ = nullptr;
  engine::Handle<UI_SellAll> sellPressed_;             // read once the tap has gone through
  engine::Handle<UnlockerPlacementPoint> areaTapped_;  // likewise
  std::vector<double> areasOpened_;
  int pressesBeforeSell_ = 0;
  glm::vec2 pointer_{0, 0};
  engine::Random adRandom_;    // the rewarded ads' own draws, so they leave the play's draws alone
  double nextRewardedAt_ = 0;  // game seconds
  int testAdRewards_ = 0;
  engine::Random answerRandom_;  // get or no-thanks, apart from the play's draws
  int popUpsAnswered_ = 0, popUpsTaken_ = 0;
  int interstitials_ = 0, rewarded_ = 0;
  double lastAdRequestAt_ = 0;  // game seconds
  double shortestInterstitialGap_ = -1;
  bool watchingAds_ = false;
  engine::ScopedSubscription interstitialShown_, rewardedShown_, rewardGranted_;
  int pressedCard_ = -1;  // the card tapped last, read once the tap has gone through
  int levelBeforePress_ = 0;
  int refills_ = 0;
  int incomes_ = 0;
  bool tutorialSeen_ = false;
  double tutorialEndedAt_ = -1;
  std::uint64_t consentSeed_ = 0;  // set from the seed; the consent answer's own draw
  engine::Random awayRandom_;      // when and how long it leaves, apart from the play's draws
  double nextAwayAt_ = -1;         // real seconds; -1: not drawn yet
  double backAt_ = -1;             // real seconds; -1: not away
  int timesAway_ = 0;
  static constexpr float kRefuseShare = 0.3f;
  engine::Random promoRandom_;  // the review dialog's and the tile's own draws
  double nextPromoTapAt_ = -1;  // game seconds; below 0 until drawn
};
