#pragma once
// The developers' debug panel, built only with debug tools on: Tab shows and hides it. Its
// buttons spawn gears, give money, start the game over, hide the display for clean captures,
// export the data tables and open the sample and ad test scenes. Every outcome, and every
// refusal, is told on the panel's message line.
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/scene_object.h"

namespace engine::ui {
class DropDown;
class Label;
class TextField;
}  // namespace engine::ui

class UI_HackUI : public engine::Component {
 public:
  /// Names of the panel's controls, for ClickByName.
  static constexpr std::string_view kGearLevel = "HackGearLevel";
  static constexpr std::string_view kSpawnGear = "HackSpawnGear";
  static constexpr std::string_view kPartAmount = "HackPartAmount";
  static constexpr std::string_view kPartLevel = "HackPartLevel";
  static constexpr std::string_view kSpawnIncompleteGear = "HackSpawnIncompleteGear";
  static constexpr std::string_view kMoneyInput = "HackMoneyInput";
  static constexpr std::string_view kGetMoney = "HackGetMoney";
  static constexpr std::string_view kResetGame = "HackResetGame";
  static constexpr std::string_view kToggleUI = "HackToggleUI";
  static constexpr std::string_view kExportData = "HackExportData";
  static constexpr std::string_view kSamples = "HackSamples";
  static constexpr std::string_view kAdTest = "HackAdTest";
  static constexpr std::string_view kWidth = "HackWidth";
  static constexpr std::string_view kHeight = "HackHeight";
  static constexpr std::string_view kFullScreen = "HackFullScreen";
  static constexpr std::string_view kChangeResolution = "HackChangeResolution";
  static constexpr std::string_view kClose = "HackClose";

  engine::Handle<engine::SceneObject> hackUIRoot;
  engine::Handle<engine::ui::DropDown> gearSpawnDropdown;
  engine::Handle<engine::ui::TextField> inputField;
  engine::Handle<engine::ui::DropDown> incompleteGearPartAmountDropdown;
  engine::Handle<engine::ui::DropDown> incompleteGearPartLevelDropdown;
  bool uiState = true;
  engine::Handle<engine::ui::Label> message;

  /// Tab shows or hides the panel.
  void OnFrame() override;
  bool IsShown() const;
  void SetShown(bool shown);

  /// A complete gear of the chosen level on the first free point; nothing without one.
  void SpawnGear();
  /// A gear of (chosen amount) parts of the chosen level on the first free point; nothing without one.
  void SpawnIncompleteGear();
  /// Gives the typed amount: the whole text as a finite number of 0 or more, read the same in
  /// every locale; anything else changes nothing.
  void GetMoney();
  /// The safe start over: the program stops saving, removes the game's files and starts afresh.
  void ResetGame();
  /// Hides the display when it shows, shows it when hidden.
  void ToggleUI();
  /// Shows a line on the panel.
  void Tell(const std::string& text) const;

 private:
  void PlaceGear(bool complete);
};
