/*
 * Plays the settings panel through queued Esc keys and clicks by object name, then checks the
 * panel, the settings and the sound board. Each test builds its own rig, with a scratch data
 * folder and a scene of its own, and each key or click is followed by a frame so that its effect
 * is in place before the next check. The money notation and the start-over request live outside
 * the scene, so they outlast a rig unless something resets them.
 */
#include "settings/settings_panel.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/persistent_data.h"
#include "engine/platform/scratch_folder.h"
#include "engine/scene.h"
#include "engine/ui/click_by_name.h"
#include "engine/ui/label.h"
#include "engine/ui/screen_size.h"
#include "sdk/sound_board.h"
#include "services/consent_dialog.h"
#include "settings/settings_manager.h"
#include "settings/start_over.h"
#include "ui/ui_unlock_popup.h"

namespace {

namespace ui = engine::ui;
using Orvik::Genericsystems::MoneyNotation;

// The scene is declared after the folder, so it is destroyed first and the folder outlives it. The
// two raw pointers refer to components in the scene and die with it.
struct PanelRig {
  engine::ScratchFolder folder;
  engine::Scene scene;
  SettingsManager* settings = nullptr;
  SettingsPanel* panel = nullptr;
  PanelRig() {
    // Set before any component exists, so that what they load or store by this path lands in the
    // scratch folder.
    engine::SetPersistentDataPath(folder.Path().string());
    engine::SceneObject& o = scene.CreateObject("Settings");
    o.AddComponent<sdk::SoundBoard>();
    settings = &o.AddComponent<SettingsManager>();
    panel = &SettingsPanel::Build(scene);
    ui::SetScreenSize(scene, {540, 960});
    // One frame up front gets the first-frame hooks out of the way before a test acts.
    Frame();
  }
  // The notation is process-wide and one test switches it; without this, later tests would format
  // money in the switched form.
  ~PanelRig() { Orvik::Genericsystems::SetMoneyNotation(MoneyNotation::Letters); }
  void Frame() { scene.Frame(1.0f / 60); }
  // Press and release get a frame each, so two calls in a row count as two separate presses.
  void Esc() {
    scene.GetInput().QueueKey(engine::keys::Escape, true);
    Frame();
    scene.GetInput().QueueKey(engine::keys::Escape, false);
    Frame();
  }
  // The result is taken before the frame runs, so it tells what the click met, not what came of
  // it.
  ui::ClickResult Click(std::string_view name) {
    const ui::ClickResult r = ui::ClickByName(scene, name);
    Frame();
    return r;
  }
};

TEST(SettingsPanel, EscOpensItThenClosesTheTopmostLayerFirst) {
  PanelRig rig;
  EXPECT_FALSE(rig.panel->IsOpen());
  EXPECT_EQ(rig.Click(SettingsPanel::kVolumeUp), ui::ClickResult::Hidden) << "closed, its rows take no clicks";
  rig.Esc();
  EXPECT_TRUE(rig.panel->IsOpen());
  EXPECT_EQ(rig.Click(SettingsPanel::kStartOver), ui::ClickResult::Clicked);
  EXPECT_TRUE(rig.panel->ConfirmShown());
  rig.Esc();
  EXPECT_FALSE(rig.panel->ConfirmShown()) << "the confirmation goes first";
  EXPECT_TRUE(rig.panel->IsOpen());
  rig.Esc();
  EXPECT_FALSE(rig.panel->IsOpen());
  // Backing out of the confirmation must leave no request behind.
  EXPECT_FALSE(StartOverRequested());
  // Under a test ad Esc does not reach the panel.
  rig.scene.GetInput().BlockKeys(true);
  rig.Esc();
  EXPECT_FALSE(rig.panel->IsOpen());
  rig.scene.GetInput().BlockKeys(false);
  EXPECT_EQ(rig.Click(SettingsPanel::kOpenButton), ui::ClickResult::Clicked);
  EXPECT_TRUE(rig.panel->IsOpen());
  // The consent dialog must be answered: it keeps Esc.
  Quorvel::ConsentDialog& consent = Quorvel::ConsentDialog::Create(rig.scene);
  rig.Frame();
  consent.Show();
  rig.Frame();
  ASSERT_TRUE(consent.IsShowing());
  rig.Esc();
  EXPECT_TRUE(rig.panel->IsOpen());
  EXPECT_TRUE(consent.IsShowing());
  // Once answered, the dialog gives Esc back, and the next press closes the panel.
  consent.Answer(true);
  rig.Frame();
  rig.Esc();
  EXPECT_FALSE(rig.panel->IsOpen());
}

TEST(SettingsPanel, EscClosesAnOpenUnlockPopUpBeforeOpeningThePanel) {
  PanelRig rig;
  engine::SceneObject& holder = rig.scene.CreateObject("UnlockPopup");
  auto& popup = holder.AddComponent<UI_UnlockPopup>();
  popup.root = engine::Handle<engine::SceneObject>(&rig.scene.CreateObject("PopupRoot", &holder));
  popup.Reveal();
  rig.Frame();
  ASSERT_TRUE(popup.IsOpen());
  rig.Esc();
  // A second of frames leaves the pop-up time to finish closing before it is checked.
  rig.scene.StepSeconds(1);
  EXPECT_FALSE(popup.IsOpen()) << "Esc does what the pop-up's button does";
  EXPECT_FALSE(rig.panel->IsOpen());
  rig.Esc();
  EXPECT_TRUE(rig.panel->IsOpen()) << "with the pop-up gone Esc opens the panel";
}

TEST(SettingsPanel, ClicksChangeTheSettingsAndTheRowsShowThem) {
  PanelRig rig;
  rig.Click(SettingsPanel::kOpenButton);
  // Twelve steps of 0.1 are more than the whole range, so the volume has to stop at 1.0; two steps
  // down then give 0.8.
  for (int i = 0; i < 12; ++i) rig.Click(SettingsPanel::kVolumeUp);
  EXPECT_FLOAT_EQ(rig.settings->Current().effectsVolume, 1.0f);
  EXPECT_EQ(rig.panel->volumeText->GetText(), "100%");
  rig.Click(SettingsPanel::kVolumeDown);
  rig.Click(SettingsPanel::kVolumeDown);
  EXPECT_EQ(rig.panel->volumeText->GetText(), "80%");
  EXPECT_FLOAT_EQ(sdk::SoundBoard::instance->Volume(), 0.8f);
  rig.Click(SettingsPanel::kMute);
  EXPECT_TRUE(sdk::SoundBoard::instance->Muted());
  rig.Click(SettingsPanel::kNotation);
  EXPECT_EQ(rig.panel->notationText->GetText(), "1.5e6");
  EXPECT_EQ(Orvik::Genericsystems::ToMoneyString(3000000), "3e6");
  rig.Click(SettingsPanel::kReducedMotion);
  EXPECT_TRUE(rig.settings->Current().reducedMotion);
  rig.Click(SettingsPanel::kStartOver);
  EXPECT_EQ(rig.Click(SettingsPanel::kConfirmStartOver), ui::ClickResult::Clicked);
  EXPECT_TRUE(StartOverRequested());
  // Confirming only sets the request. The test stands in for the program's loop and carries the
  // reset out by hand.
  BeginStartOver();
  ASSERT_TRUE(FinishStartOver(rig.folder.Path()));
  // Loaded anew rather than taken from the manager, so it shows what was stored and not what is in
  // memory.
  const GameSettings kept = GameSettings::Load(GameSettings::OpenPreferences());
  EXPECT_TRUE(kept.muted) << "Start over keeps the settings";
  EXPECT_EQ(kept.notation, MoneyNotation::Scientific);
}

}  // namespace
