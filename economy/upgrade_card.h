#pragma once
// One card of the upgrade panel: a name, a level and the price of the next level. Pressing it
// spends the price, raises the level by one (saved), performs the card's effect and asks for an
// interstitial ad. Prices come from the card's table; card 0 keeps growing by a fixed step beyond
// its table's end, any other card costs 0 there (its table's maximum should stop it first).
//
// The card's look follows the balance: a change of money marks it (a listener the panel's builder
// wires), and it is rebuilt once at the end of the frame, however many gears paid in it.
#include <cstdint>
#include <string>

#include "core/cref_value.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/signal.h"
#include "ui/sprite.h"

class SO_Upgrade;
namespace engine::ui {
class Image;
class Label;
}  // namespace engine::ui

class UpgradeCard : public engine::Component {
 public:
  /// Font size of the cost text while the card shows as maxed.
  static constexpr float kMaxedFontSize = 50;
  /// Seconds after the first frame before the card's look is built again.
  static constexpr float kRankUpdateDelay = 0.2f;

  /// Raised when the plain or the add card is bought.
  engine::Signal<> onSucces;
  std::int32_t cardIndex = 0;
  Sprite cardSprite;
  Sprite cardGreySprite;
  /// The card's level; loaded when the card is created, saved on every purchase.
  Orvik::Cref::CrefINT* cardCrefInt = nullptr;
  std::string cardName;
  const SO_Upgrade* data = nullptr;
  engine::Handle<engine::ui::Label> costText;
  engine::Handle<engine::ui::Label> levelText;
  engine::Handle<engine::ui::Label> nameText;
  engine::Handle<engine::ui::Image> buttonImage;
  Orvik::Cref::CrefULONG* playerMoney = nullptr;
  /// Indexes the table's maxLevelPerRoute; a route outside that list has no display cap.
  Orvik::Cref::CrefINT* routeUpgrade = nullptr;
  bool canPressAgain = true;
  std::string textOnCard = "Max";

  std::int32_t GetID() const { return cardIndex; }

  /// Loads the level (a saved level below 0 reads as 0, logged).
  void OnCreate() override;
  /// The set-up: UpdateUpgradeByRank, then BuildUI.
  void OnFirstFrame() override;
  /// Rebuilds the look once per frame when something it shows has changed.
  void OnAfterFrame() override;

  virtual void OnPressed();
  virtual void OnSucces();
  virtual bool isCardMaxed();

  /// BuildUI once more after kRankUpdateDelay seconds.
  void UpdateUpgradeByRank();
  void BuildUI();
  /// The price of the next level.
  std::uint64_t GetCurrentCost() const;
  void PressAnim();
  void CantPressAnim();

  /// The level in use (0 without a value).
  std::int32_t Level() const;
  /// Asks for BuildUI at the end of this frame.
  void MarkDirty() { _dirty = true; }

 protected:
  /// The maxed look with this cost text.
  void ShowMaxed(const std::string& text);
  void SetButtonSprite(const Sprite& sprite);

 private:
  bool _dirty = false;
};
