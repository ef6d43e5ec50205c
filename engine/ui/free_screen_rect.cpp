/*
 * Finds the pixels that standing roots take and the largest room left beside such rectangles.
 * StandingRects places the direct children of each standing root, and its result can serve as the
 * taken list of LargestFreeRect. That function clips the list to the screen, tries each pair of
 * vertical edges as the sides of a candidate, and looks for gaps between the blocked heights. The
 * overloads without caller storage run the same code on temporary vectors.
 */
#include "engine/ui/free_screen_rect.h"

#include <algorithm>
#include <utility>

#include "engine/scene.h"
#include "engine/ui/node.h"
#include "engine/ui/overlay.h"
#include "engine/ui/root.h"

namespace engine::ui {

std::vector<ScreenRect> StandingRects(const Scene& scene) {
  std::vector<ScreenRect> out;
  StandingRects(scene, out);
  return out;
}

void StandingRects(const Scene& scene, std::vector<ScreenRect>& out) {
  out.clear();
  for (const Root* root : scene.Components<Root>()) {
    if (!root->standing || root->space != RootSpace::Screen || !root->IsActiveAndEnabled()) continue;
    const float k = root->ScreenScale();
    const ScreenRect area = root->AreaPixels();
    // Placement works in interface units, hence the division by the scale; the result is
    // multiplied back into pixels below.
    const ScreenRect units{0, 0, area.width / k, area.height / k};
    for (const SceneObject* child : root->Object().Children()) {
      if (!child->IsAlive()) continue;
      // Its first Overlay and first Node, in one pass over its components.
      const Overlay* overlay = nullptr;
      const Node* node = nullptr;
      for (const auto& c : child->Components()) {
        if (!c->IsAlive()) continue;
        const auto [v, n] = ComponentCasts<Overlay, Node>(static_cast<const Component*>(c.get()));
        if (!overlay) overlay = v;
        if (!node) node = n;
        // Finding the node is no reason to stop, as an Overlay may still follow it; an Overlay is,
        // because the child is then skipped.
        if (overlay) break;
      }
      if (overlay) continue;
      const glm::vec2 at(child->LocalPosition());
      const ScreenRect r = node ? node->Place(units, at) : PlaceRect(NodeDef::Fill(), units, at);
      if (r.width <= 0 || r.height <= 0) continue;
      out.push_back({area.x + k * r.x, area.y + k * r.y, k * r.width, k * r.height});
    }
  }
}

ScreenRect LargestFreeRect(const ScreenRect& screen, const std::vector<ScreenRect>& taken, float aspect) {
  FreeRectScratch scratch;
  return LargestFreeRect(screen, taken, aspect, scratch);
}

ScreenRect LargestFreeRect(const ScreenRect& screen, const std::vector<ScreenRect>& taken, float aspect,
                           FreeRectScratch& scratch) {
  const float a = aspect > 0 ? aspect : 1;
  std::vector<ScreenRect>& inside = scratch.inside;
  std::vector<float>& xs = scratch.xs;
  inside.clear();
  xs.assign({screen.x, screen.x + screen.width});
  for (const ScreenRect& t : taken) {
    const float x0 = std::max(t.x, screen.x), x1 = std::min(t.x + t.width, screen.x + screen.width);
    const float y0 = std::max(t.y, screen.y), y1 = std::min(t.y + t.height, screen.y + screen.height);
    // Pieces off the screen or merely touching it have no overlap, and their edges would only add
    // useless spans.
    if (x1 <= x0 || y1 <= y0) continue;
    inside.push_back({x0, y0, x1 - x0, y1 - y0});
    xs.push_back(x0);
    xs.push_back(x1);
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());

  ScreenRect best;
  float bestFit = 0, bestArea = 0;
  std::vector<std::pair<float, float>>& blocked = scratch.blocked;
  // Every free rectangle worth having spans between two edges in x; in that span, the gaps
  // between the blocked heights are its candidates.
  for (std::size_t i = 0; i < xs.size(); ++i) {
    for (std::size_t j = i + 1; j < xs.size(); ++j) {
      const float x0 = xs[i], x1 = xs[j];
      blocked.clear();
      for (const ScreenRect& t : inside) {
        // Strict comparisons: a piece that only touches the side of the span does not block it.
        if (t.x < x1 && t.x + t.width > x0) blocked.emplace_back(t.y, t.y + t.height);
      }
      std::sort(blocked.begin(), blocked.end());
      float top = screen.y;
      const auto consider = [&](float y0, float y1) {
        const float w = x1 - x0, h = y1 - y0;
        if (h <= 0) return;
        // The fit is the height of the largest picture of this aspect: for aspect 0.2, a 300 x
        // 1000 gap gives min(1500, 1000) = 1000.
        const float fit = std::min(w / a, h), area = w * h;
        if (fit > bestFit || (fit == bestFit && area > bestArea)) {
          best = {x0, y0, w, h};
          bestFit = fit;
          bestArea = area;
        }
      };
      for (const auto& [y0, y1] : blocked) {
        consider(top, y0);
        // A piece can end above one that started earlier: after 0..400, a piece at 100..200 must
        // leave top at 400.
        top = std::max(top, y1);
      }
      consider(top, screen.y + screen.height);
    }
  }
  return best;
}

}  // namespace engine::ui
