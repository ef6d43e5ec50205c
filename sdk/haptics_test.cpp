/*
 * Checks the text NullHaptics logs for a pulse, and the swapping of the library in use. The first
 * test reads captured log lines; the second counts pulses on a recorder of its own and then puts
 * the initial library back.
 */
#include "sdk/haptics.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"
#include "sdk/null_haptics.h"

namespace sdk {
namespace {

TEST(NullHaptics, LogsTheKindOfEveryPulseInsteadOfVibrating) {
  struct Case {
    HapticTypes type;
    const char* line;
  };
  const Case cases[] = {
      {HapticTypes::Selection, "haptic pulse: selection"},
      {HapticTypes::Success, "haptic pulse: success"},
      {HapticTypes::Warning, "haptic pulse: warning"},
      {HapticTypes::Failure, "haptic pulse: failure"},
      {HapticTypes::LightImpact, "haptic pulse: light impact"},
      {HapticTypes::MediumImpact, "haptic pulse: medium impact"},
      {HapticTypes::HeavyImpact, "haptic pulse: heavy impact"},
      {HapticTypes::None, "haptic pulse: none"},
      {static_cast<HapticTypes>(42), "haptic pulse: unknown"},
  };
  NullHaptics haptics;
  for (const Case& c : cases) {
    // A fresh capture for each case, so the count of one covers that pulse alone.
    engine::LogCapture log;
    haptics.Haptic(c.type, false);
    EXPECT_EQ(log.Count(c.line), 1) << c.line << " in: " << log.Text();
    EXPECT_FALSE(log.Contains("fallback")) << log.Text();
  }
  engine::LogCapture log;
  haptics.Haptic(HapticTypes::Success, true);
  EXPECT_TRUE(log.Contains("haptic pulse: success (vibration fallback allowed)")) << log.Text();
}

TEST(HapticsInUse, NullUntilProvidedAndRestoredByNull) {
  struct Recorder final : Haptics {
    int pulses = 0;
    void Haptic(HapticTypes, bool) override { ++pulses; }
  } recorder;
  // Expects the built-in library, so a test that ran earlier must have restored it.
  Haptics& initial = GetHaptics();
  EXPECT_NE(dynamic_cast<NullHaptics*>(&initial), nullptr);

  Haptics* previous = ProvideHaptics(&recorder);
  EXPECT_EQ(previous, &initial);
  GetHaptics().Haptic(HapticTypes::LightImpact, false);
  EXPECT_EQ(recorder.pulses, 1);

  // The recorder is local to this test and has to be out of use before the test ends.
  EXPECT_EQ(ProvideHaptics(nullptr), &recorder);
  EXPECT_EQ(&GetHaptics(), &initial);
  GetHaptics().Haptic(HapticTypes::LightImpact, false);
  // Still one: the pulse after the restore went to the initial library.
  EXPECT_EQ(recorder.pulses, 1);
}

}  // namespace
}  // namespace sdk
