#pragma once
// The simulated store's rating dialog: a card over the game (above every game root) with the
// game's name, five stars, "Not now" and a link to the store page. A star rates and closes it;
// "Not now" and Esc close it. While it shows, its backdrop takes the pointer and no key reaches
// the game (so Esc closes this dialog before anything behind it). StoreReviewSdk creates it.
#include "engine/component.h"

namespace sdk {

class StoreReviewDialog : public engine::Component {
 public:
  static constexpr int kSortOrder = 9000;  ///< over the game, under a test ad
  static constexpr const char* kNotNowButton = "ReviewNotNow";
  static constexpr const char* kStorePageButton = "ReviewStorePage";
  /// The stars are "ReviewStar1" to "ReviewStar5".
  static constexpr const char* kStarPrefix = "ReviewStar";
  static constexpr const char* kStarPicture = "sdk/review_star.png";

  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;
};

}  // namespace sdk
