#include "ui/hud_layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <limits>
#include <span>
#include <vector>

#include "board/board_bounds.h"
#include "engine/graphics/main_camera.h"
#include "engine/scene.h"
#include "engine/ui/free_screen_rect.h"
#include "engine/ui/root.h"
#include "sdk/test_banner_view.h"

namespace {

namespace ui = engine::ui;

struct Axes {
  glm::vec3 right, up, forward;
};

Axes AxesOf(const engine::Camera& camera) {
  const glm::quat q = camera.Object().Rotation();
  return {q * glm::vec3(1, 0, 0), q * glm::vec3(0, 1, 0), q * glm::vec3(0, 0, 1)};
}

// The interval of lateral eye offsets that keeps every point's view coordinate c_i / z_i inside
// [lo, hi] (in units of the lens's half-extent), or empty (first > second).
std::pair<float, float> OffsetRange(std::span<const glm::vec3> view, int axis, float d, float lo, float hi,
                                    float halfExtent) {
  float from = -std::numeric_limits<float>::max(), to = std::numeric_limits<float>::max();
  for (const glm::vec3& p : view) {
    const float z = (p.z + d) * halfExtent;
    from = std::max(from, p[axis] - hi * z);
    to = std::min(to, p[axis] - lo * z);
  }
  return {from, to};
}

// The lateral eye offset in [from, to] that puts the middle of the points' view coordinates
// (c_i / z_i) at `target`: in perspective that is not the middle of the interval.
float CentringOffset(std::span<const glm::vec3> view, int axis, float d, float from, float to, float target,
                     float halfExtent) {
  const auto middle = [&](float offset) {
    float lo = std::numeric_limits<float>::max(), hi = -lo;
    for (const glm::vec3& p : view) {
      const float at = (p[axis] - offset) / ((p.z + d) * halfExtent);
      lo = std::min(lo, at);
      hi = std::max(hi, at);
    }
    return (lo + hi) * 0.5f;
  };
  // The middle falls as the offset grows.
  for (int i = 0; i < 40; ++i) {
    const float mid = (from + to) * 0.5f;
    (middle(mid) > target ? from : to) = mid;
  }
  return (from + to) * 0.5f;
}

// The board's width over its height on the screen when the camera frames it from `eye`: the
// perspective widens its near edge, so its shape depends on how close the camera comes.
float SeenAspect(const engine::Camera& camera, const std::array<glm::vec3, 8>& corners, glm::vec3 eye) {
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  const glm::mat4 view = engine::ViewMatrix(eye, camera.Object().Rotation());
  for (const glm::vec3& p : corners) {
    const glm::vec2 at(engine::WorldToScreen(camera.lens, view, camera.viewport, p));
    lo = glm::min(lo, at);
    hi = glm::max(hi, at);
  }
  const glm::vec2 size = hi - lo;
  return size.y > 0 ? size.x / size.y : 1.0f;
}

// How far the eye of FramingEye stands from the board's centre: smaller shows it larger.
float FramingDistance(const engine::Camera& camera, const std::array<glm::vec3, 8>& corners, glm::vec3 eye) {
  glm::vec3 centre(0);
  for (const glm::vec3& p : corners) centre += p / 8.0f;
  return glm::dot(centre - eye, AxesOf(camera).forward);
}

// The screen less the bands the ads SDK's banners keep at the top or the bottom edge.
ui::ScreenRect ScreenLessBanner(engine::Scene& scene, glm::vec2 screen) {
  float top = 0, bottom = screen.y;
  for (const sdk::TestBannerView* banner : scene.Components<sdk::TestBannerView>()) {
    if (!banner->IsActiveAndEnabled()) continue;
    const ui::ScreenRect band = banner->Band(screen);
    if (band.height <= 0) continue;
    if (band.y <= 0)
      top = std::max(top, band.height);
    else
      bottom = std::min(bottom, band.y);
  }
  if (bottom - top < screen.y * 0.5f) return {0, 0, screen.x, screen.y};  // too small a screen to give any up
  return {0, top, screen.x, bottom - top};
}

}  // namespace

HudLayout::FramingKey HudLayout::KeyOf(const engine::Camera& camera, const std::array<glm::vec3, 8>& corners,
                                       const ui::ScreenRect& rect) {
  FramingKey key{};
  std::size_t n = 0;
  const auto put = [&](float v) { key.values[n++] = v; };
  const glm::quat q = camera.Object().Rotation();
  const engine::CameraLens& lens = camera.lens;
  // Only an orthographic camera's framing is its own position.
  const glm::vec3 at = lens.orthographic ? camera.Object().Position() : glm::vec3(0);
  for (float v : {q.x, q.y, q.z, q.w, at.x, at.y, at.z}) put(v);
  for (float v :
       {lens.orthographic ? 1.0f : 0.0f, lens.fieldOfViewDegrees, lens.orthographicSize, lens.nearPlane, lens.farPlane,
        camera.viewport.width, camera.viewport.height, rect.x, rect.y, rect.width, rect.height})
    put(v);
  for (const glm::vec3& p : corners)
    for (int i = 0; i < 3; ++i) put(p[i]);
  return key;
}

bool HudLayout::FramingKey::operator==(const FramingKey& o) const {
  return std::memcmp(values.data(), o.values.data(), sizeof values) == 0;
}

const HudLayout::Framing& HudLayout::FramingFor(const engine::Camera& camera, const std::array<glm::vec3, 8>& corners,
                                                const ui::ScreenRect& rect) {
  // The display's pieces rarely move: most frames ask for the framings of the last one.
  const FramingKey key = KeyOf(camera, corners, rect);
  for (const Framing& f : framings_) {
    if (f.valid && f.key == key) return f;
  }
  Framing& f = framings_[nextFraming_];
  nextFraming_ = (nextFraming_ + 1) % framings_.size();
  f.key = key;
  f.eye = FramingEye(camera, corners, rect);
  f.distance = FramingDistance(camera, corners, f.eye);
  f.aspect = SeenAspect(camera, corners, f.eye);
  f.valid = true;
  return f;
}

ui::ScreenRect HudLayout::FreeRectFor(std::size_t arrangement, const ui::ScreenRect& whole, float aspect) {
  // The display's pieces seldom move: the last answer holds while they stand where they stood.
  FreeRoom& room = rooms_[arrangement];
  ui::StandingRects(GetScene(), standing_);
  const auto same = [](const void* a, const void* b, std::size_t n) { return n == 0 || std::memcmp(a, b, n) == 0; };
  if (room.valid && room.taken.size() == standing_.size() &&
      same(room.taken.data(), standing_.data(), standing_.size() * sizeof(ui::ScreenRect)) &&
      same(&room.whole, &whole, sizeof whole) && same(&room.aspect, &aspect, sizeof aspect))
    return room.free;
  room.free = ui::LargestFreeRect(whole, standing_, aspect, freeScratch_);
  room.taken = standing_;
  room.whole = whole;
  room.aspect = aspect;
  room.valid = true;
  return room.free;
}

glm::vec3 FramingEye(const engine::Camera& camera, const std::array<glm::vec3, 8>& points, const ui::ScreenRect& rect) {
  const engine::CameraLens& lens = camera.lens;
  const float w = std::max(camera.viewport.width, 1.0f), h = std::max(camera.viewport.height, 1.0f);
  if (lens.orthographic || rect.width <= 0 || rect.height <= 0) return camera.Object().Position();
  const Axes a = AxesOf(camera);
  glm::vec3 centre(0);
  for (const glm::vec3& p : points) centre += p / static_cast<float>(points.size());
  std::array<glm::vec3, 8> view;
  float nearest = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < points.size(); ++i) {
    const glm::vec3 v = points[i] - centre;
    view[i] = {glm::dot(v, a.right), glm::dot(v, a.up), glm::dot(v, a.forward)};
    nearest = std::min(nearest, view[i].z);
  }
  // The rectangle in the lens's units: -1..1 across the screen, y up.
  const float x0 = 2 * rect.x / w - 1, x1 = 2 * (rect.x + rect.width) / w - 1;
  const float y0 = 1 - 2 * (rect.y + rect.height) / h, y1 = 1 - 2 * rect.y / h;
  const float halfY = std::tan(glm::radians(lens.fieldOfViewDegrees) * 0.5f), halfX = halfY * w / h;
  const auto fits = [&](float d) {
    const auto [ax, bx] = OffsetRange(view, 0, d, x0, x1, halfX);
    const auto [ay, by] = OffsetRange(view, 1, d, y0, y1, halfY);
    return ax <= bx && ay <= by;
  };
  // The depth of every point stays past the near plane; the distance that fits is found by halving.
  float lo = lens.nearPlane - nearest, hi = std::max(lo, 1.0f) * 2;
  for (int i = 0; i < 60 && !fits(hi); ++i) hi *= 2;
  for (int i = 0; i < 50; ++i) {
    const float mid = (lo + hi) * 0.5f;
    (fits(mid) ? hi : lo) = mid;
  }
  const auto [ax, bx] = OffsetRange(view, 0, hi, x0, x1, halfX);
  const auto [ay, by] = OffsetRange(view, 1, hi, y0, y1, halfY);
  const float x = CentringOffset(view, 0, hi, ax, bx, (x0 + x1) * 0.5f, halfX);
  const float y = CentringOffset(view, 1, hi, ay, by, (y0 + y1) * 0.5f, halfY);
  return centre - a.forward * hi + a.right * x + a.up * y;
}

void HudLayout::Arrange() {
  engine::Scene& scene = GetScene();
  engine::Camera* camera = engine::FindMainCamera(scene);
  const BoardBounds* board = nullptr;
  for (const BoardBounds* b : scene.Components<BoardBounds>()) {
    if (b->IsActiveAndEnabled()) board = b;
  }
  std::vector<ui::Root*>& roots = roots_;
  roots.clear();
  for (ui::Root* r : scene.Components<ui::Root>()) {
    if (r->standing && r->space == ui::RootSpace::Screen) roots.push_back(r);
  }
  if (!camera || !board || roots.empty()) return;
  const std::array<glm::vec3, 8> corners = board->WorldCorners();
  // The camera's viewport is the screen: a display built during this frame learns the screen
  // size only before the next, and the board is framed from the start.
  const glm::vec2 screen(camera->viewport.width, camera->viewport.height);
  for (ui::Root* r : roots) r->screenSize = screen;
  const ui::ScreenRect whole = ScreenLessBanner(scene, screen);
  const float aspect = FramingFor(*camera, corners, whole).aspect;
  const float top = whole.y / std::max(screen.y, 1.0f), tall = whole.height / std::max(screen.y, 1.0f);

  // Full screen at the display's own blend of width and height, or a column as wide as its
  // reference width at the height's scale.
  struct Arrangement {
    ui::ScreenRect area;
    float match;
  };
  const glm::vec2 reference = roots.front()->referenceResolution;
  const float columnScale = std::max(kMinScale, whole.height / reference.y);
  const float column = std::min(reference.x * columnScale, screen.x * 0.6f) / std::max(screen.x, 1.0f);
  const Arrangement arrangements[] = {{{0, top, 1, tall}, 0.5f}, {{1 - column, top, column, tall}, 0.0f}};

  const Arrangement* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  ui::ScreenRect bestFree;
  glm::vec3 bestEye{0};
  for (const Arrangement& arrangement : arrangements) {
    for (ui::Root* r : roots) {
      r->area = arrangement.area;
      r->match = arrangement.match;
    }
    if (roots.front()->ScreenScale() < kMinScale * 0.999f && &arrangement != arrangements) continue;
    ui::ScreenRect free = FreeRectFor(static_cast<std::size_t>(&arrangement - arrangements), whole, aspect);
    free = {free.x + kGap, free.y + kGap, free.width - 2 * kGap, free.height - 2 * kGap};
    if (free.width <= 0 || free.height <= 0) continue;
    const Framing& framing = FramingFor(*camera, corners, free);
    const glm::vec3 eye = framing.eye;
    const float distance = framing.distance;
    if (distance < bestDistance) {
      best = &arrangement;
      bestDistance = distance;
      bestFree = free;
      bestEye = eye;
    }
  }
  if (!best) best = arrangements;
  for (ui::Root* r : roots) {
    r->area = best->area;
    r->match = best->match;
  }
  free_ = bestFree;
  if (bestDistance < std::numeric_limits<float>::max()) {
    camera->Object().SetPosition(bestEye);
  }
}
