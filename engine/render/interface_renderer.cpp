/*
 * Turns a scene's laid-out interface into ImGui draw commands. Draw walks the layout items in
 * order and picks a drawing function by the type of each live, enabled component on the item's
 * object. Positions and sizes stay in framebuffer pixels until they are converted to window points
 * for the draw list, mostly by Canvas. Lists of open drop-downs are set aside during the walk and
 * drawn in a second pass.
 */
#include "engine/render/interface_renderer.h"

#include <imgui.h>

#include <algorithm>
#include <vector>

#include "engine/graphics/color.h"
#include "engine/render/imgui_layer.h"
#include "engine/render/texture_cache.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/drop_down.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/panel.h"
#include "engine/ui/root.h"
#include "engine/ui/switch.h"
#include "engine/ui/text_field.h"

namespace engine {
namespace {

using ui::LayoutItem;
using ui::ScreenRect;

/// Draw-list coordinates are window points; layouts are framebuffer pixels.
struct Canvas {
  ImDrawList* list;
  ImGuiLayer& gui;
  // Below 1 where the framebuffer is denser than the window: at a display scale of 2 it is 0.5, so
  // pixel 300 lands on point 150.
  glm::vec2 pointsPerPixel;

  ImVec2 P(glm::vec2 pixels) const { return {pixels.x * pointsPerPixel.x, pixels.y * pointsPerPixel.y}; }
  // Item opacity multiplies the colour's own alpha: 0.5 over an alpha of 0.5 leaves 0.25.
  static ImU32 C(Color c, float opacity) {
    c.a *= opacity;
    return PackRgba(c);
  }
  // Takes the rounding in pixels, like the rectangle; callers must not convert it first.
  void Fill(const ScreenRect& r, Color c, float opacity, float rounding = 0) const {
    if (c.a * opacity <= 0) return;
    list->AddRectFilled(P(r.Min()), P(r.Max()), C(c, opacity), rounding * pointsPerPixel.y);
  }
  // The baked font is chosen by pixel height but drawn at a size in points. At a display scale of
  // 2, 36-pixel text uses the 36 font at 18 points, so the glyphs are not stretched on screen.
  void Text(glm::vec2 at, float pixels, Color c, float opacity, const std::string& text) const {
    if (text.empty() || c.a * opacity <= 0 || pixels <= 0.5f) return;
    const float points = pixels * pointsPerPixel.y;
    list->AddText(gui.FontFor(pixels), points, P(at), C(c, opacity), text.data(), text.data() + text.size());
  }
  /// Plain text vertically centred in a box, from its left edge plus a margin.
  void BoxText(const ScreenRect& box, float pixels, Color c, float opacity, const std::string& text,
               float margin) const {
    Text({box.x + margin, box.y + (box.height - pixels) * 0.5f}, pixels, c, opacity, text);
  }
};

Color Tint(Color c, Color tint) { return c * tint; }

/// The tint a button gives the look of its own object.
Color ButtonTint(const LayoutItem& item) {
  // Disabled wins over pressed, and either the button's own flag or the item's is enough to
  // disable it.
  const auto* button = item.object->GetComponent<ui::Button>();
  if (!button || !button->Enabled()) return colors::White;
  if (!button->interactable || !item.interactable) return button->disabledTint;
  if (item.root && item.root->PressedControl() == button) return button->pressedTint;
  return colors::White;
}

// An image without a path becomes a plain filled rectangle, while one whose texture did not load
// draws nothing.
void DrawImage(const Canvas& canvas, TextureCache& textures, const LayoutItem& item, const ui::Image& image,
               Color tint) {
  ScreenRect r = item.rect;
  const Texture* texture = nullptr;
  if (!image.path.empty()) {
    texture = &textures.Get(image.path);
    if (!texture->Ok()) return;
    if (image.preserveAspect && texture->size.x > 0 && texture->size.y > 0) {
      // Fits the texture inside the box and centres it. A 200 by 100 texture in a 100 by 100 box
      // has aspect 2, so w is min(100, 200) = 100, h is 50 and the picture moves down by 25.
      const float aspect = static_cast<float>(texture->size.x) / static_cast<float>(texture->size.y);
      const float w = std::min(r.width, r.height * aspect), h = w / aspect;
      r = {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
    }
  }
  const float f = std::clamp(image.fill, 0.0f, 1.0f);
  if (f <= 0) return;
  glm::vec2 uv0(0), uv1(1);
  ScreenRect shown = r;
  // The rectangle and the texture coordinates are cut by the same share, so a partial fill crops
  // the picture instead of squeezing it. Filling a 200-pixel-wide box from the right at 0.25 shows
  // x from 150 to 200 with u from 0.75 to 1.
  switch (image.fillFrom) {
    case ui::FillFrom::Left:
      shown.width *= f;
      uv1.x = f;
      break;
    case ui::FillFrom::Right:
      shown.x += r.width * (1 - f);
      shown.width *= f;
      uv0.x = 1 - f;
      break;
    case ui::FillFrom::Top:
      shown.height *= f;
      uv1.y = f;
      break;
    case ui::FillFrom::Bottom:
      shown.y += r.height * (1 - f);
      shown.height *= f;
      uv0.y = 1 - f;
      break;
  }
  const Color c = Tint(image.color, tint);
  // Corner rounding applies only to this untextured case; AddImage draws square corners.
  if (!texture) {
    canvas.Fill(shown, c, item.opacity, image.cornerRadius * item.scale);
    return;
  }
  canvas.list->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture->id)), canvas.P(shown.Min()),
                        canvas.P(shown.Max()), {uv0.x, uv0.y}, {uv1.x, uv1.y}, Canvas::C(c, item.opacity));
}

void DrawLabel(const Canvas& canvas, const LayoutItem& item, const ui::Label& label) {
  // The scale test also protects the division on the next line.
  if (label.text.empty() || item.scale <= 0) return;
  // Layout works in the label's unscaled units and the result is scaled back up. At scale 2, an
  // item 400 pixels wide is laid out 200 wide, and a piece at x 30 is drawn 60 pixels from the
  // left edge.
  const ui::TextBlock block = label.Layout(item.rect.Size() / item.scale);
  const float pixels = block.fontSize * item.scale;
  for (const ui::TextLine& line : block.lines) {
    for (const ui::TextPiece& piece : line.pieces) {
      canvas.Text(item.rect.Min() + glm::vec2(piece.x, line.y) * item.scale, pixels, piece.color, item.opacity,
                  piece.text);
    }
  }
}

void DrawSwitch(const Canvas& canvas, const LayoutItem& item, const ui::Switch& s) {
  const ScreenRect& r = item.rect;
  const float radius = r.height * 0.5f;
  Color track = s.isOn ? s.onColor : s.offColor;
  if (!s.interactable || !item.interactable) track = Tint(track, {0.6f, 0.6f, 0.6f, 0.7f});
  canvas.Fill(r, track, item.opacity, radius);
  const float knob = radius * 0.8f;
  // The knob's centre stays one radius from the end it rests at. An 80 by 40 switch has radius 20,
  // so the centre is 60 from the left when on and 20 when off, and the knob's radius of 16 leaves
  // a 4-pixel rim.
  const glm::vec2 centre(s.isOn ? r.x + r.width - radius : r.x + radius, r.y + radius);
  canvas.list->AddCircleFilled(canvas.P(centre), knob * canvas.pointsPerPixel.y, Canvas::C(s.knobColor, item.opacity),
                               32);
}

void DrawDropDownBox(const Canvas& canvas, const LayoutItem& item, const ui::DropDown& d) {
  const ScreenRect& r = item.rect;
  const float rounding = 6 * item.scale;
  Color box = d.boxColor;
  if (!d.interactable || !item.interactable) box = Tint(box, {0.6f, 0.6f, 0.6f, 0.7f});
  canvas.Fill(r, box, item.opacity, rounding);
  const float pixels = d.fontSize * item.scale;
  canvas.BoxText(r, pixels, d.textColor, item.opacity, d.SelectedText(), 12 * item.scale);
  // A small arrow at the right end.
  const float a = std::min(r.height * 0.18f, 14 * item.scale);
  const glm::vec2 c(r.x + r.width - r.height * 0.5f, r.y + r.height * 0.5f);
  // Since y grows downwards, a closed box has the arrow's base above its tip and points down; an
  // open one is mirrored to point up.
  const glm::vec2 p0 = d.IsOpen() ? glm::vec2(c.x - a, c.y + a * 0.5f) : glm::vec2(c.x - a, c.y - a * 0.5f);
  const glm::vec2 p1 = d.IsOpen() ? glm::vec2(c.x + a, c.y + a * 0.5f) : glm::vec2(c.x + a, c.y - a * 0.5f);
  const glm::vec2 p2 = d.IsOpen() ? glm::vec2(c.x, c.y - a * 0.5f) : glm::vec2(c.x, c.y + a * 0.5f);
  canvas.list->AddTriangleFilled(canvas.P(p0), canvas.P(p1), canvas.P(p2), Canvas::C(d.textColor, item.opacity));
}

void DrawDropDownList(const Canvas& canvas, const LayoutItem& item, const ui::DropDown& d, glm::vec2 pointer) {
  const float pixels = d.fontSize * item.scale;
  for (int i = 0; i < static_cast<int>(d.options.size()); ++i) {
    const ScreenRect row = ui::DropDown::OptionRect(item.rect, i);
    // The selected entry stays highlighted wherever the pointer is, so two rows can be lit at
    // once.
    const bool hot = row.Contains(pointer) || i == d.value;
    canvas.Fill(row, hot ? d.highlightColor : d.listColor, item.opacity);
    canvas.BoxText(row, pixels, d.textColor, item.opacity, d.options[static_cast<std::size_t>(i)], 12 * item.scale);
  }
}

void DrawTextField(const Canvas& canvas, const LayoutItem& item, const ui::TextField& f) {
  const ScreenRect& r = item.rect;
  canvas.Fill(r, f.boxColor, item.opacity, 6 * item.scale);
  if (f.IsEditing()) {
    canvas.list->AddRect(canvas.P(r.Min()), canvas.P(r.Max()), Canvas::C({0.45f, 0.6f, 1.0f, 1}, item.opacity),
                         6 * item.scale * canvas.pointsPerPixel.y, 0, 2);
  }
  const float pixels = f.fontSize * item.scale;
  const bool empty = f.text.empty();
  std::string shown = empty ? f.placeholder : f.text;
  // A blinking caret while editing, on real time.
  if (f.IsEditing() && static_cast<int>(ImGui::GetTime() * 2) % 2 == 0) shown = empty ? "|" : f.text + "|";
  canvas.BoxText(r, pixels, empty && !f.IsEditing() ? f.placeholderColor : f.textColor, item.opacity, shown,
                 12 * item.scale);
}

}  // namespace

void InterfaceRenderer::Draw(const Scene& scene, glm::vec2 pointer) {
  const ImGuiIO& io = ImGui::GetIO();
  // A scale of zero or less counts as 1, which avoids dividing by zero.
  const glm::vec2 scale(io.DisplayFramebufferScale.x > 0 ? 1 / io.DisplayFramebufferScale.x : 1,
                        io.DisplayFramebufferScale.y > 0 ? 1 / io.DisplayFramebufferScale.y : 1);
  const Canvas canvas{ImGui::GetBackgroundDrawList(), gui_, scale};
  const std::vector<LayoutItem>& items = ui::FrameLayout(scene);
  // These point into the layout vector, so it must not be rebuilt before the last loop ends.
  std::vector<const LayoutItem*> openLists;
  for (const LayoutItem& item : items) {
    // A button's state colours the panels and images on its own object; labels and other controls
    // do not take this tint.
    const Color tint = ButtonTint(item);
    for (const auto& c : item.object->Components()) {
      if (!c->IsAlive() || !c->Enabled()) continue;
      const Component* component = c.get();
      if (const auto* panel = dynamic_cast<const ui::Panel*>(component)) {
        // Still in pixels: Fill converts it, while the direct AddRect call has to multiply by
        // scale.y itself.
        const float rounding = panel->cornerRadius * item.scale;
        canvas.Fill(item.rect, Tint(panel->color, tint), item.opacity, rounding);
        if (panel->outlineWidth > 0 && panel->outlineColor.a > 0) {
          canvas.list->AddRect(canvas.P(item.rect.Min()), canvas.P(item.rect.Max()),
                               Canvas::C(panel->outlineColor, item.opacity), rounding * scale.y, 0,
                               panel->outlineWidth * item.scale * scale.y);
        }
      } else if (const auto* image = dynamic_cast<const ui::Image*>(component)) {
        DrawImage(canvas, textures_, item, *image, tint);
      } else if (const auto* label = dynamic_cast<const ui::Label*>(component)) {
        DrawLabel(canvas, item, *label);
      } else if (const auto* sw = dynamic_cast<const ui::Switch*>(component)) {
        DrawSwitch(canvas, item, *sw);
      } else if (const auto* dd = dynamic_cast<const ui::DropDown*>(component)) {
        DrawDropDownBox(canvas, item, *dd);
        if (dd->IsOpen()) openLists.push_back(&item);
      } else if (const auto* field = dynamic_cast<const ui::TextField*>(component)) {
        DrawTextField(canvas, item, *field);
      }
    }
  }
  // Open lists lie over everything else.
  for (const LayoutItem* item : openLists) {
    DrawDropDownList(canvas, *item, *item->object->GetComponent<ui::DropDown>(), pointer);
  }
}

}  // namespace engine
