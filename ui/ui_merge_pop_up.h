#pragma once
// The offer after a notable join: a complete gear of the joined level for a rewarded ad.
#include <cstdint>

#include "ui/ui_pop_up.h"

class UI_ImageChanger;

class UI_MergePopUp : public UI_PopUp {
 public:
  engine::Handle<UI_ImageChanger> imageChanger;

  /// Shows the gear of level `gearIndexToGive`, then opens.
  void Open(std::int32_t gearIndexToGive);
  using UI_PopUp::Open;
};
