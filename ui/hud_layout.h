#pragma once
// Shares the screen between the heads-up display and the board. Every frame it picks the
// arrangement that shows the board largest: the display over the whole screen (portrait: its
// pieces along the top and bottom edges) or in a column at the right (landscape), never scaled
// below a readable size; then it places the main camera so the board's bounds fill the largest
// rectangle the display's standing pieces leave free. A piece placed under a standing root
// takes part by itself; pop-ups and effects carry an engine::ui::Overlay and take no room.
#include <array>
#include <glm/vec3.hpp>

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/ui/screen_rect.h"

class HudLayout : public engine::Component {
 public:
  /// Pixels per interface unit the display never goes below (its 1080-unit width on a
  /// 405-pixel column): its smallest text, 32 units, stays 12 pixels high.
  static constexpr float kMinScale = 0.375f;
  /// Pixels kept between the board and the display.
  static constexpr float kGap = 8;

  /// The screen rectangle the board is framed in this frame (empty before the board exists).
  engine::ui::ScreenRect FreeRect() const { return free_; }

  void OnCreate() override { Arrange(); }
  void OnAfterFrame() override { Arrange(); }
  /// Arranges the display and frames the board now.
  void Arrange();

 private:
  engine::ui::ScreenRect free_;
};

/// The eye, with the camera's rotation kept, that shows every one of `points` inside `rect` (screen
/// pixels) as large as it can, centred in it; the camera's position when it cannot (orthographic).
glm::vec3 FramingEye(const engine::Camera& camera, const std::array<glm::vec3, 8>& points,
                     const engine::ui::ScreenRect& rect);
