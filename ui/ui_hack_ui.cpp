/*
 * Carries out the debug panel's actions on the running scene. Both spawn buttons share one path
 * that finds a point, makes the gear, ties the two together and moves the gear there. The board,
 * player and display are looked up through their static instances at each press, so a scene
 * without them gets a refusal on the message line. Typed money passes a strict parser before it
 * reaches the player's balance.
 */
#include "ui/ui_hack_ui.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "board/gear.h"
#include "board/gear_manager.h"
#include "board/placement_point.h"
#include "board/placement_point_manager.h"
#include "board/player_controller.h"
#include "economy/money_component.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/ui/drop_down.h"
#include "engine/ui/label.h"
#include "engine/ui/text_field.h"
#include "settings/start_over.h"
#include "ui/ui_toggle.h"

namespace {

// The typed amount: the whole text in the C locale's form ("1e3", "0.5"; never "1,5"), a finite
// float of 0 or more. Read as a double first, so "1e39" is too large rather than infinite.
engine::Result<float> ParseAmount(const std::string& text) {
  double value = 0;
  const char* end = text.data() + text.size();
  // from_chars ignores the locale and skips no leading spaces. It stops at the first character it
  // can't use, so "5x" and "1,5" end before the text does and are refused below, while "inf" and
  // "nan" parse and need the finite check.
  const auto [at, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (text.empty() || error != std::errc() || at != end) return engine::Fail("\"" + text + "\" is not a number");
  if (!std::isfinite(value)) return engine::Fail("\"" + text + "\" is not a finite amount");
  if (value < 0) return engine::Fail("\"" + text + "\" is below 0");
  if (value > std::numeric_limits<float>::max()) return engine::Fail("\"" + text + "\" is too large");
  return static_cast<float>(value);
}

// The index of the chosen option, or 0, the first option, when there is no drop-down.
int Chosen(const engine::Handle<engine::ui::DropDown>& dropDown) {
  const engine::ui::DropDown* d = dropDown.Get();
  return d ? d->GetValue() : 0;
}

}  // namespace

void UI_HackUI::OnFrame() {
  if (GetScene().GetInput().KeyPressed(engine::keys::Tab)) SetShown(!IsShown());
}

// The root's active flag is the panel's state; uiState tracks the display that ToggleUI hides
// instead.
bool UI_HackUI::IsShown() const {
  const engine::SceneObject* root = hackUIRoot.Get();
  return root && root->ActiveSelf();
}

void UI_HackUI::SetShown(bool shown) {
  if (engine::SceneObject* root = hackUIRoot.Get()) root->SetActive(shown);
}

void UI_HackUI::SpawnGear() { PlaceGear(true); }

void UI_HackUI::SpawnIncompleteGear() { PlaceGear(false); }

void UI_HackUI::PlaceGear(bool complete) {
  GearManager* gears = GearManager::instance.Get();
  const PlacementPointManager* board = PlacementPointManager::instance.Get();
  if (!gears || !board) return Tell("No board to spawn on");
  PlacementPoint* point = board->GetRandomPlacementPoint();
  if (!point) return Tell("No free point");
  // The option index is the zero-based level; the messages add 1 to match the number players see.
  const std::int32_t level = Chosen(complete ? gearSpawnDropdown : incompleteGearPartLevelDropdown);
  Gear* gear = nullptr;
  if (complete) {
    gear = gears->SpawnGearWithFullParts(&point->Object(), level, true);
  } else {
    // Option 0 stands for one part, hence the + 1: option 5 with level 1 gives six parts of level
    // 1.
    const std::vector<std::int32_t> parts(static_cast<std::size_t>(Chosen(incompleteGearPartAmountDropdown) + 1),
                                          level);
    gear = gears->SpawnGearWithParts(&point->Object(), parts);
  }
  if (!gear) return Tell("No gear of level " + std::to_string(level + 1));
  // MoveToPlacementPoint takes no point, so the gear is tied to its point first.
  point->Occupy(*gear, false);
  gear->MoveToPlacementPoint();
  Tell("Gear of level " + std::to_string(level + 1) + " on point " + std::to_string(point->ID()));
}

void UI_HackUI::GetMoney() {
  const engine::ui::TextField* field = inputField.Get();
  // A missing field reads as empty text, which the parser refuses, so field is not null once the
  // amount is accepted.
  const engine::Result<float> amount = ParseAmount(field ? field->GetText() : std::string());
  if (!amount) return Tell("No money given: " + amount.ErrorMessage());
  const PlayerController* player = PlayerController::instance.Get();
  MoneyComponent* money = player ? player->GetMoneyComp() : nullptr;
  if (!money) return Tell("No money given: no player in this scene");
  if (engine::Status gained = money->GainMoney(*amount); !gained)
    return Tell("No money given: " + gained.ErrorMessage());
  Tell("Gave " + field->GetText());
}

void UI_HackUI::ResetGame() {
  // This only files the request; no file is removed here.
  RequestStartOver();
  Tell("Starting over");
}

void UI_HackUI::ToggleUI() {
  // uiState starts true, so the first press closes the display.
  const bool wasShown = uiState;
  uiState = !uiState;
  UIToggle* toggle = UIToggle::instance.Get();
  if (!toggle) return Tell("No display to hide");
  if (wasShown) {
    toggle->CloseUI();
  } else {
    toggle->OpenUI();
  }
}

void UI_HackUI::Tell(const std::string& text) const {
  if (engine::ui::Label* m = message.Get()) m->SetText(text);
}
