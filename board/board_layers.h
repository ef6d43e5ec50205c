#pragma once
// The physics layers of the board. Only the parts' teeth report contacts, and only among
// themselves, so a tooth's last contact is always another tooth.
inline constexpr int kGearPartTriggerLayer = 8;
inline constexpr int kGearPartBodyLayer = 9;
inline constexpr int kPlacementPointLayer = 10;
inline constexpr int kGearLayer = 11;
