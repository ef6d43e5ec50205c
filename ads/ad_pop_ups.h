#pragma once
// The pop-ups that offer a rewarded ad: the merge pop-up (a free gear after a notable merge) and
// the gear-area pop-up (an advertised locked area). The ads handler opens them through this.
#include <cstdint>

namespace OrvikAds {

class AdPopUps {
 public:
  virtual ~AdPopUps() = default;
  /// Offers a complete gear of `gearIndexToGive` for a rewarded ad.
  virtual void OpenMergePopUp(std::int32_t gearIndexToGive) = 0;
  /// Offers the advertised area last tapped for a rewarded ad.
  virtual void OpenGearAreaPopUp() = 0;
};

}  // namespace OrvikAds
