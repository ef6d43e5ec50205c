/*
 * Reports the part level's rises as stages to the event tracker and asks once for a store review.
 * Add hooks a listener on the level value, OnFirstFrame takes the starting level, and from then on
 * Changed compares each new value with the last one seen.
 */
#include "game/part_level_stages.h"

#include "core/cref_listener.h"
#include "engine/log.h"
#include "engine/platform/persistent_data.h"
#include "engine/platform/preferences.h"
#include "engine/scene_object.h"
#include "services/event_tracker.h"
#include "services/review.h"

PartLevelStages& PartLevelStages::Add(engine::SceneObject& object, Orvik::Cref::CrefINT* gearPartLevel,
                                      Orvik::Cref::CrefBOOL* tutorial) {
  auto& self = object.AddComponent<PartLevelStages>();
  self.gearPartLevel = gearPartLevel;
  self.tutorial = tutorial;
  if (gearPartLevel) {
    // The listener holds a handle, not a pointer, so a change that arrives after the component is
    // gone does nothing.
    Orvik::Cref::Helper::CrefListener::Add(object, gearPartLevel, [h = engine::Handle<PartLevelStages>(&self)] {
      if (PartLevelStages* s = h.Get()) s->Changed();
    });
  }
  return self;
}

void PartLevelStages::OnFirstFrame() {
  // Until this is set, Changed ignores every change, so values set while saves load count as no
  // stage.
  following_ = gearPartLevel != nullptr;
  if (gearPartLevel) last_ = gearPartLevel->Value();
}

void PartLevelStages::Changed() {
  if (!following_) return;
  const std::int32_t now = gearPartLevel->Value();
  const std::int32_t before = last_;
  last_ = now;
  // A load or a reset sets the value too; only a rise is a stage.
  if (now <= before) return;
  // From 3 to 4 this clears stage 4 and tries 5; a jump from 2 to 5 clears only 3 and tries 6.
  Quorvel::EventTracker::ClearStage(before + 1, kStageName);
  Quorvel::EventTracker::TryStage(now + 1, kStageName);
  if (now + 1 >= kReviewShownLevel) MaybeAskForReview(now + 1);
}

void PartLevelStages::MaybeAskForReview(std::int32_t shown) {
  if (tutorial && tutorial->Value()) return;
  const std::string file = engine::PersistentDataPath() + "/" + std::string(engine::Preferences::kFileName);
  engine::Preferences prefs = engine::Preferences::Load(file);
  if (prefs.GetInt(kReviewAskedKey, 0) != 0) return;
  // Remembered before asking: a failing flow must not ask again at every rise.
  if (engine::Status saved = prefs.SetInt(kReviewAskedKey, shown); !saved)
    engine::LogWarning("review request not remembered (it may be asked again): ", saved.ErrorMessage());
  Quorvel::Review::RequestReview();
}
