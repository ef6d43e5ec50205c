#pragma once
// Shares the screen between the heads-up display and the board. Every frame it picks the
// arrangement that shows the board largest: the display over the whole screen (portrait: its
// pieces along the top and bottom edges) or in a column at the right (landscape), never scaled
// below a readable size; then it places the main camera so the board's bounds fill the largest
// rectangle the display's standing pieces leave free. A piece placed under a standing root
// takes part by itself; pop-ups and effects carry an engine::ui::Overlay and take no room.
#include <array>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/ui/free_screen_rect.h"
#include "engine/ui/screen_rect.h"

namespace engine::ui {
class Root;
}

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
  // Everything a framing is worked out from, bit for bit.
  struct FramingKey {
    std::array<float, 42> values;
    bool operator==(const FramingKey& o) const;
  };
  struct Framing {
    FramingKey key{};
    glm::vec3 eye{0};
    float distance = 0;
    float aspect = 1;
    bool valid = false;
  };
  static FramingKey KeyOf(const engine::Camera& camera, const std::array<glm::vec3, 8>& corners,
                          const engine::ui::ScreenRect& rect);
  /// The eye that frames the corners in rect, how far it stands, and the board's shape seen from it.
  const Framing& FramingFor(const engine::Camera& camera, const std::array<glm::vec3, 8>& corners,
                            const engine::ui::ScreenRect& rect);

  struct FreeRoom {
    std::vector<engine::ui::ScreenRect> taken;
    engine::ui::ScreenRect whole, free;
    float aspect = 0;
    bool valid = false;
  };
  /// The free rectangle beside the standing pieces for arrangement 0 or 1, the roots placed for it.
  engine::ui::ScreenRect FreeRectFor(std::size_t arrangement, const engine::ui::ScreenRect& whole, float aspect);

  engine::ui::ScreenRect free_;
  std::array<FreeRoom, 2> rooms_{};
  // Kept across frames for their storage and their answers.
  std::vector<engine::ui::Root*> roots_;
  std::vector<engine::ui::ScreenRect> standing_;
  engine::ui::FreeRectScratch freeScratch_;
  std::array<Framing, 3> framings_{};
  std::size_t nextFraming_ = 0;
};

/// The eye, with the camera's rotation kept, that shows every one of `points` inside `rect` (screen
/// pixels) as large as it can, centred in it; the camera's position when it cannot (orthographic).
glm::vec3 FramingEye(const engine::Camera& camera, const std::array<glm::vec3, 8>& points,
                     const engine::ui::ScreenRect& rect);
