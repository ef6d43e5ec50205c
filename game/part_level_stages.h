#pragma once
// Follows the part level: each rise clears the stage of the level shown before (its number as
// the labels show it, from 1) and tries the new one, and the first time the level shows 4 outside
// the tutorial the store review is asked for, once per install (a preference remembers it).
#include <cstdint>
#include <string_view>

#include "core/cref_value.h"
#include "engine/component.h"

class PartLevelStages : public engine::Component {
 public:
  static constexpr const char* kStageName = "PartLevel";
  static constexpr std::string_view kReviewAskedKey = "reviewRequested";
  static constexpr std::int32_t kReviewShownLevel = 4;

  /// Adds the follower to `object`; it follows from its first frame, after the level has loaded
  /// its saved values (a load is no rise).
  static PartLevelStages& Add(engine::SceneObject& object, Orvik::Cref::CrefINT* gearPartLevel,
                              Orvik::Cref::CrefBOOL* tutorial);

  void OnFirstFrame() override;
  void Changed();

  Orvik::Cref::CrefINT* gearPartLevel = nullptr;
  Orvik::Cref::CrefBOOL* tutorial = nullptr;

 private:
  void MaybeAskForReview(std::int32_t shown);

  bool following_ = false;
  std::int32_t last_ = 0;
};
