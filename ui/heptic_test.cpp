/*
 * Checks that the haptic helper is made once for a scene, on a root object, and that a pulse
 * reaches the haptics provider with its kind unchanged and the vibration fallback off. A recording
 * provider takes the place of the real one for the second test.
 */
#include "ui/heptic.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/scene.h"

namespace Orvik::Genericsystems {
namespace {

struct RecordingHaptics final : sdk::Haptics {
  std::vector<std::pair<sdk::HapticTypes, bool>> pulses;
  void Haptic(sdk::HapticTypes type, bool fallBackToVibration) override {
    pulses.emplace_back(type, fallBackToVibration);
  }
};

TEST(Heptic, InstanceIsMadeOnceOnARootObjectNamedHeptic) {
  engine::Scene scene;
  Heptic& first = Heptic::Instance(scene);
  EXPECT_EQ(first.Object().Name(), "Heptic");
  EXPECT_EQ(first.Object().Parent(), nullptr);
  EXPECT_EQ(&Heptic::Instance(scene), &first);
  scene.Step(3);
  EXPECT_EQ(&Heptic::Instance(scene), &first);
  std::vector<Heptic*> all;
  scene.FindComponents(all);
  EXPECT_EQ(all.size(), 1u);

  // The first scene is still alive, so this shows that a live helper of another scene is not
  // handed out.
  engine::Scene other;
  Heptic& second = Heptic::Instance(other);
  EXPECT_EQ(&second.GetScene(), &other);
}

TEST(Heptic, PlayHepticAsksForOnePulseWithoutVibrationFallback) {
  RecordingHaptics recorder;
  sdk::Haptics* previous = sdk::ProvideHaptics(&recorder);
  Heptic::PlayHeptic(sdk::HapticTypes::LightImpact);
  Heptic::PlayHeptic(sdk::HapticTypes::Failure);
  // The recorder is a local object, so the earlier provider has to be back in place before the
  // test returns.
  sdk::ProvideHaptics(previous);
  using P = std::pair<sdk::HapticTypes, bool>;
  EXPECT_EQ(recorder.pulses,
            (std::vector<P>{{sdk::HapticTypes::LightImpact, false}, {sdk::HapticTypes::Failure, false}}));
}

}  // namespace
}  // namespace Orvik::Genericsystems
