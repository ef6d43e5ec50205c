/*
 * Turns the trees of interface objects into one flat list of screen rectangles in drawing order,
 * each with its scale, opacity and pointer flags. LayOut sorts the roots, LayoutRoot sets up the
 * units and screen transform of one root, and Walk descends from there, adding a parent before its
 * children. FrameLayout keeps the list in a scene extension until a frame ends or it is
 * invalidated, while LayoutInterface works it out anew. StateOf goes the other way, climbing from
 * an object to its root, and ScreenRectOf uses it to pick the root to lay out.
 */
#include "engine/ui/layout.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/graphics/main_camera.h"
#include "engine/scene.h"
#include "engine/ui/group.h"
#include "engine/ui/node.h"
#include "engine/ui/overlay.h"
#include "engine/ui/root.h"

namespace engine::ui {
namespace {

/// screen = offset + scale * units
struct Frame2D {
  glm::vec2 offset{0};
  glm::vec2 scale{1};
  glm::vec2 Apply(glm::vec2 p) const { return offset + scale * p; }
};

struct WalkState {
  const Root* root;
  std::vector<LayoutItem>* out;
};

const Group* ActiveGroup(const SceneObject& o) {
  const Group* g = o.GetComponent<Group>();
  return g && g->Enabled() ? g : nullptr;
}

/// ActiveGroup, GetComponent<Node> and GetComponent<Overlay> of one object, found in one pass
/// over its components (the overlay only when asked for).
struct LayoutParts {
  const Group* group = nullptr;
  const Node* node = nullptr;
  const Overlay* overlay = nullptr;
};

LayoutParts PartsOf(const SceneObject& o, bool withOverlay) {
  const Group* group = nullptr;
  const Node* node = nullptr;
  const Overlay* overlay = nullptr;
  for (const auto& c : o.Components()) {
    if (!c->IsAlive()) continue;
    const auto [g, n, v] = ComponentCasts<Group, Node, Overlay>(static_cast<const Component*>(c.get()));
    if (!group) group = g;
    if (!node) node = n;
    if (!overlay) overlay = v;
    if (group && node && (overlay || !withOverlay)) break;
  }
  // Enabled is checked after the search, so a disabled first group hides any later one, just as in
  // ActiveGroup.
  return {group && group->Enabled() ? group : nullptr, node, withOverlay ? overlay : nullptr};
}

void Emit(const WalkState& w, const SceneObject& object, const ScreenRect& units, const Frame2D& frame, float opacity,
          bool interactable, bool blocks) {
  glm::vec2 a = frame.Apply(units.Min()), b = frame.Apply(units.Max());
  // A negative scale swaps the corners; sorting them keeps width and height from going negative.
  const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
  LayoutItem item;
  item.object = const_cast<SceneObject*>(&object);
  item.root = const_cast<Root*>(w.root);
  item.rect = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  item.scale = glm::abs(frame.scale).y;
  item.opacity = opacity;
  item.interactable = interactable;
  item.blocksPointer = blocks;
  w.out->push_back(item);
}

// overlayUnits: for a root's children, the units an Overlay child is laid out in instead.
void Walk(const WalkState& w, const SceneObject& object, const ScreenRect& rootUnits, const Frame2D& parentFrame,
          float opacity, bool interactable, bool blocks, const ScreenRect* overlayUnits = nullptr) {
  // Returning here drops the whole subtree, so nothing under an inactive object gets an item.
  if (!object.IsAlive() || !object.ActiveSelf()) return;
  const LayoutParts parts = PartsOf(object, overlayUnits != nullptr);
  // An overlay is looked for only when overlayUnits is set, so the pointer is not null here.
  // Deeper objects get no overlayUnits, and an Overlay there is laid out like any other child.
  const ScreenRect& parentUnits = parts.overlay ? *overlayUnits : rootUnits;
  if (const Group* g = parts.group) {
    // These are by-value parameters, so a group affects its own subtree and not its siblings.
    opacity *= g->opacity;
    interactable = interactable && g->interactable;
    blocks = blocks && g->blocksPointer;
  }
  // The product is tested, not the single group: two nested groups at 0.03 give 0.0009 and are
  // hidden.
  if (opacity < kHiddenOpacity) return;
  static const NodeDef kFill = NodeDef::Fill();
  const Node* node = parts.node;
  const glm::vec3 local = object.LocalPosition();
  glm::vec2 pivot;
  const ScreenRect units = node ? node->Place(parentUnits, {local.x, local.y}, &pivot)
                                : PlaceRect(kFill, parentUnits, {local.x, local.y}, &pivot);
  const glm::vec2 s(object.LocalScale());
  // Scales about the pivot, which must stay where it is: with an unscaled parent, pivot 500 and
  // scale 1.5 the offset is -250, so 500 maps to 500 and 450 to 425.
  const Frame2D frame{parentFrame.offset + parentFrame.scale * pivot * (glm::vec2(1) - s), parentFrame.scale * s};
  Emit(w, object, units, frame, opacity, interactable, blocks);
  for (const SceneObject* child : object.Children()) Walk(w, *child, units, frame, opacity, interactable, blocks);
}

}  // namespace

void LayoutRoot(const Root& root, std::vector<LayoutItem>& out) {
  if (!root.IsActiveAndEnabled()) return;
  const SceneObject& object = root.Object();
  Frame2D frame;
  ScreenRect units;
  ScreenRect screenUnits;  // the whole screen, for overlays
  if (root.space == RootSpace::Screen) {
    const float k = root.ScreenScale();
    const ScreenRect area = root.AreaPixels();
    frame.scale = glm::vec2(k);
    frame.offset = area.Min();
    units = {0, 0, area.width / k, area.height / k};
    // The whole screen seen from inside the area: with the area at pixel 500 and k = 0.5, x starts
    // at -1000 units, which maps back to pixel 0.
    screenUnits = {-area.x / k, -area.y / k, root.screenSize.x / k, root.screenSize.y / k};
  } else {
    const Camera* camera = root.camera.Get();
    if (!camera) camera = FindMainCamera(root.GetScene());
    if (!camera || !camera->IsActiveAndEnabled()) return;
    const glm::vec3 at = object.Position();
    const glm::mat4 view = camera->View();
    const glm::vec3 screen = WorldToScreen(camera->lens, view, camera->viewport, at);
    if (screen.z <= camera->lens.nearPlane) return;  // behind the camera
    // Projecting a second point one world unit along the camera's up direction measures how many
    // pixels a world unit covers at this depth.
    const glm::vec3 side = WorldToScreen(camera->lens, view, camera->viewport, at + camera->Object().Up());
    const float pixelsPerUnit = glm::length(glm::vec2(side) - glm::vec2(screen));
    const glm::vec2 ref = glm::max(root.referenceResolution, glm::vec2(1));
    // worldHeight is spread over the reference height: 100 pixels per world unit, a worldHeight of
    // 2 and 1000 reference units give 0.2 pixels per unit at object scale 1.
    const float k = pixelsPerUnit * root.worldHeight / ref.y * std::abs(object.LossyScale().y);
    units = {0, 0, ref.x, ref.y};
    frame.scale = glm::vec2(k);
    // Puts the middle of the reference rectangle on the projected position of the object.
    frame.offset = glm::vec2(screen) - frame.scale * ref * 0.5f;
    screenUnits = units;
  }
  float opacity = 1;
  bool interactable = true;
  const Group* group = ActiveGroup(object);
  if (group) {
    opacity = group->opacity;
    interactable = group->interactable;
  }
  if (opacity < kHiddenOpacity) return;
  const bool blocks = root.blocksPointer && (!group || group->blocksPointer);
  const WalkState w{&root, &out};
  Emit(w, object, units, frame, opacity, interactable, blocks);
  for (const SceneObject* child : object.Children())
    Walk(w, *child, units, frame, opacity, interactable, blocks, &screenUnits);
}

namespace {

// The roots in drawing order. The order depends only on the scene's list of roots and their keys,
// so it is sorted again only when those change; the vectors are kept for their storage.
struct SortedRoots {
  using Key = std::pair<int, int>;
  std::vector<std::pair<Root*, Key>> listed, sorted;  // the scene's list with keys as last sorted
  std::vector<std::pair<Root*, Key>> asked;           // scratch: the list now
  bool valid = false;
};

struct KeptLayout : SceneExtension {
  std::vector<LayoutItem> items;
  SortedRoots roots;
  std::uint64_t framesEnded = 0;
  // Goes up with each new layout, so a caller can tell whether the items changed since it last
  // looked.
  std::uint64_t stamp = 0;
  bool valid = false;
};

void LayOut(const Scene& scene, SortedRoots& roots, std::vector<LayoutItem>& items) {
  // World roots sit in the scene, so screen roots of the same order draw over them.
  roots.asked.clear();
  for (Root* r : scene.Components<Root>())
    roots.asked.emplace_back(r, SortedRoots::Key(r->sortOrder, r->space == RootSpace::Screen ? 1 : 0));
  if (!roots.valid || roots.asked != roots.listed) {
    // Swapping instead of copying lets both vectors keep their storage for the next call.
    roots.listed.swap(roots.asked);
    // An insertion sort keeps equal keys in scene order without the buffer std::stable_sort
    // allocates; most roots share a key, so it moves few of them.
    std::vector<std::pair<Root*, SortedRoots::Key>>& order = roots.sorted;
    order = roots.listed;
    for (std::size_t i = 1; i < order.size(); ++i) {
      for (std::size_t j = i; j > 0 && order[j].second < order[j - 1].second; --j) std::swap(order[j], order[j - 1]);
    }
    roots.valid = true;
  }
  items.clear();
  // LayoutRoot itself skips disabled roots, so switching one on or off needs no new sort.
  for (const auto& [r, key] : roots.sorted) LayoutRoot(*r, items);
}

}  // namespace

std::vector<LayoutItem> LayoutInterface(const Scene& scene) {
  SortedRoots roots;
  std::vector<LayoutItem> items;
  LayOut(scene, roots, items);
  return items;
}

// Changes made during a frame do not show until it ends or InvalidateFrameLayout is called. The
// returned reference stays the same, but its contents are replaced by the next layout.
const std::vector<LayoutItem>& FrameLayout(const Scene& scene) {
  KeptLayout& kept = scene.Extension<KeptLayout>();
  if (!kept.valid || kept.framesEnded != scene.FramesEnded()) {
    LayOut(scene, kept.roots, kept.items);
    kept.framesEnded = scene.FramesEnded();
    kept.valid = true;
    ++kept.stamp;
  }
  return kept.items;
}

std::uint64_t FrameLayoutStamp(const Scene& scene) {
  // Brings the layout up to date first; otherwise the stamp could belong to an outdated one.
  FrameLayout(scene);
  return scene.Extension<KeptLayout>().stamp;
}

void InvalidateFrameLayout(const Scene& scene) { scene.Extension<KeptLayout>().valid = false; }

bool NodeState::Visible() const { return root && active && opacity >= kHiddenOpacity; }

// Gathers what Walk would pass down, but from the object upwards. Without an active root above it,
// root stays null and the object does not count as visible.
NodeState StateOf(const SceneObject& object) {
  NodeState state;
  state.active = object.IsAlive() && object.ActiveInHierarchy();
  for (const SceneObject* o = &object; o; o = o->Parent()) {
    if (const Group* g = ActiveGroup(*o)) {
      state.opacity *= g->opacity;
      state.interactable = state.interactable && g->interactable;
    }
    // Comes after the group step so that a group on the root itself counts; a disabled root is
    // passed over and the climb goes on.
    if (Root* r = o->GetComponent<Root>(); r && r->IsActiveAndEnabled()) {
      state.root = r;
      break;
    }
  }
  return state;
}

ScreenRect ScreenRectOf(const SceneObject& object) {
  const NodeState state = StateOf(object);
  if (!state.Visible()) return {};
  std::vector<LayoutItem> items;
  // Lays out the whole root to find one rectangle, so the cost grows with the root's tree.
  LayoutRoot(*state.root, items);
  for (const LayoutItem& item : items) {
    if (item.object == &object) return item.rect;
  }
  // Reached when the state looks visible but nothing was laid out, as under a world root behind
  // its camera.
  return {};
}

}  // namespace engine::ui
