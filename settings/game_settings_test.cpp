/*
 * Tests the settings from the stored file up to the running scene. Each test works in a scratch
 * data folder, so the file it loads is one it wrote itself or none at all. The first two read
 * GameSettings alone; the others build a scene with a SettingsManager, drive it through its
 * setters or the keyboard, and then look at both the live effect and what was stored.
 */
#include "settings/game_settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/log.h"
#include "engine/platform/persistent_data.h"
#include "engine/platform/scratch_folder.h"
#include "engine/scene.h"
#include "engine/tween_runner.h"
#include "sdk/sound_board.h"
#include "settings/settings_manager.h"

namespace {

using Orvik::Genericsystems::MoneyNotation;

// Points the data path at a fresh folder for as long as it lives. The money notation is shared by
// the whole process, so the destructor puts letters back for the tests that follow. It must be
// made before a GameRig, which reads its settings from that folder.
struct SettingsRig {
  engine::ScratchFolder folder;
  SettingsRig() { engine::SetPersistentDataPath(folder.Path().string()); }
  ~SettingsRig() { Orvik::Genericsystems::SetMoneyNotation(MoneyNotation::Letters); }
  void Write(const std::string& json) const { std::ofstream(folder / "preferences.json") << json; }
};

// A scene with the sound board and the settings, as the game builds them.
struct GameRig {
  // Members are built in this order: the scene first, then the sound board, whose object the
  // settings manager joins.
  engine::Scene scene;
  sdk::SoundBoard& sounds = scene.CreateObject("Settings").AddComponent<sdk::SoundBoard>();
  SettingsManager& settings = sounds.Object().AddComponent<SettingsManager>();
};

TEST(GameSettings, DefaultsWithoutAFileAndQuietly) {
  SettingsRig rig;
  engine::LogCapture log;
  const GameSettings s = GameSettings::Load(GameSettings::OpenPreferences());
  EXPECT_FLOAT_EQ(s.effectsVolume, 0.8f);
  EXPECT_FALSE(s.muted);
  EXPECT_FALSE(s.reducedMotion);
  EXPECT_EQ(s.notation, MoneyNotation::Letters);
  EXPECT_FALSE(s.fullScreen);
  EXPECT_FALSE(s.window.Known());
  EXPECT_EQ(log.Count("warning"), 0) << log.Text();
}

TEST(GameSettings, ADamagedOrOutOfRangeValueFallsBackWithOneWarningAndTheRestLoad) {
  struct Case {
    const char* json;
    const char* warning;
  };
  // Every row also holds a good "muted" of 1. Its default is false, so reading true shows that the
  // bad neighbour did not stop the load.
  const Case cases[] = {
      {R"({"settings.effectsVolume": 1.5, "settings.muted": 1})", "settings.effectsVolume is 1.5"},
      {R"({"settings.effectsVolume": "loud", "settings.muted": 1})", "settings.effectsVolume is not a number"},
      {R"({"settings.muted": 1, "settings.reducedMotion": 7})", "settings.reducedMotion is 7, outside 0 to 1"},
      {R"({"settings.muted": 1, "settings.moneyNotation": "roman"})", "settings.moneyNotation is not"},
      {R"({"settings.muted": 1, "settings.fullScreen": "yes"})", "settings.fullScreen is not a whole number"},
      {R"({"settings.muted": 1, "window.width": -40})", "window.width is -40"},
  };
  for (const Case& c : cases) {
    // A new rig for each row, so no row sees the file of the one before.
    SettingsRig rig;
    rig.Write(c.json);
    engine::LogCapture log;
    const GameSettings s = GameSettings::Load(GameSettings::OpenPreferences());
    EXPECT_EQ(log.Count("warning"), 1) << c.json << "\n" << log.Text();
    EXPECT_TRUE(log.Contains(c.warning)) << log.Text();
    EXPECT_TRUE(s.muted) << "the good value still loads: " << c.json;
    EXPECT_FLOAT_EQ(s.effectsVolume, 0.8f);
    EXPECT_FALSE(s.reducedMotion);
    EXPECT_EQ(s.notation, MoneyNotation::Letters);
    EXPECT_FALSE(s.fullScreen);
    // A width of -40 falls back to 0, which leaves the placement unknown.
    EXPECT_FALSE(s.window.Known());
  }
}

TEST(SettingsManager, EachChangeAppliesAtOnceAndARestartKeepsItBesideOtherKeys) {
  SettingsRig rig;
  // A key the settings do not own, to show that saving rewrites the file without losing it.
  rig.Write(R"({"IABTCF_gdprApplies": 1})");
  {
    // The inner scope ends the first game before the second starts, as a restart would.
    GameRig game;
    game.scene.Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(game.sounds.Volume(), 0.8f);
    game.settings.SetEffectsVolume(0.3f);
    game.settings.SetMuted(true);
    game.settings.SetReducedMotion(true);
    game.settings.SetNotation(MoneyNotation::Scientific);
    game.settings.RememberWindow({10, 20, 600, 900});
    EXPECT_FLOAT_EQ(game.sounds.Volume(), 0.3f);
    EXPECT_TRUE(game.sounds.Muted());
    EXPECT_TRUE(game.scene.Tweens().ReducedMotion());
    EXPECT_EQ(Orvik::Genericsystems::ToMoneyString(2500000), "2.5e6");
  }
  // Back to letters by hand; otherwise the "2.5e6" below could be left over from the first game
  // instead of coming from the file.
  Orvik::Genericsystems::SetMoneyNotation(MoneyNotation::Letters);
  GameRig restarted;
  restarted.scene.Frame(1.0f / 60);
  const GameSettings& s = restarted.settings.Current();
  EXPECT_FLOAT_EQ(s.effectsVolume, 0.3f);
  EXPECT_TRUE(s.muted);
  EXPECT_TRUE(restarted.sounds.Muted());
  EXPECT_TRUE(restarted.scene.Tweens().ReducedMotion());
  EXPECT_EQ(Orvik::Genericsystems::ToMoneyString(2500000), "2.5e6");
  EXPECT_EQ(s.window.width, 600);
  EXPECT_EQ(s.window.y, 20);
  EXPECT_EQ(GameSettings::OpenPreferences().GetInt("IABTCF_gdprApplies", 0), 1) << "other keys stay";
}

TEST(SettingsManager, F11TogglesFullScreenAndTellsTheWindow) {
  SettingsRig rig;
  GameRig game;
  // Declared before the subscription, so it outlives the handler that writes to it.
  std::vector<bool> told;
  const engine::ScopedSubscription sub =
      game.settings.fullScreenChanged.ConnectScoped([&](bool on) { told.push_back(on); });
  game.scene.Frame(1.0f / 60);
  // Each pass is one press and one release with a frame after each, so two passes switch full
  // screen on and off again.
  for (int i = 0; i < 2; ++i) {
    game.scene.GetInput().QueueKey(engine::keys::F11, true);
    game.scene.Frame(1.0f / 60);
    game.scene.GetInput().QueueKey(engine::keys::F11, false);
    game.scene.Frame(1.0f / 60);
  }
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
  game.scene.GetInput().BlockKeys(true);
  game.scene.GetInput().QueueKey(engine::keys::F11, true);
  game.scene.Frame(1.0f / 60);
  EXPECT_EQ(told.size(), 2u) << "no key reaches the game under an ad";
  // The second toggle stored false, and the blocked press has not changed it.
  EXPECT_FALSE(GameSettings::Load(GameSettings::OpenPreferences()).fullScreen);
}

}  // namespace
