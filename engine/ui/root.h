#pragma once
// The top of an interface tree. Its objects are laid out in interface units: the reference
// resolution is scaled to the screen (blending the width and height ratios by `match`, in log
// space, so a portrait layout keeps its proportions on other screens). A world root instead
// hangs its tree at its object's world position, seen through a camera (money texts, level
// labels over gears). Roots draw over the 3D view in rising sortOrder.
//
// The root also turns pointer presses and releases into clicks during its OnFrame: a click is a
// press and a release on the same control. Typed text reaches the text field being edited.
#include <array>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/ui/control.h"
#include "engine/ui/screen_rect.h"

namespace engine::ui {

class DropDown;
class TextField;

enum class RootSpace { Screen, World };

class Root : public Component {
 public:
  Root() = default;
  explicit Root(glm::vec2 reference, float matchHeight = 0.5f) : referenceResolution(reference), match(matchHeight) {}

  glm::vec2 referenceResolution{1080, 1920};
  float match = 0.5f;  ///< 0: scale by width, 1: by height
  int sortOrder = 0;
  RootSpace space = RootSpace::Screen;
  float worldHeight = 1.0f;  ///< world units covered by referenceResolution.y (world roots)
  Handle<Camera> camera;     ///< world roots: the camera that sees them (empty: the main camera)
  bool blocksPointer = true;
  /// A modal layer (dialog, ad, full-screen overlay): a press on it is its own; the game under it
  /// neither speeds up nor lifts (Input::PointerOverModal).
  bool modal = false;
  glm::vec2 screenSize{1280, 720};  ///< pixels; kept up to date by SetScreenSize
  /// Screen roots: the part of the screen the tree is laid out in, as fractions of the screen
  /// (0,0 top-left .. 1,1 bottom-right), so a display can stand beside the 3D view. Children
  /// with an Overlay still cover the whole screen.
  ScreenRect area{0, 0, 1, 1};
  /// A display that stays on the screen while playing (not a pop-up layer): the 3D view is
  /// framed in the space its children, Overlays aside, leave free.
  bool standing = false;

  /// Pixels per interface unit on the screen (screen roots), for the size of `area`.
  float ScreenScale() const;
  /// `area` in pixels.
  ScreenRect AreaPixels() const;

  /// Typed text and editing keys (keys::Backspace, keys::Enter, keys::Escape) from the window;
  /// applied to the text field being edited during the next OnFrame.
  void QueueText(std::string utf8);
  void QueueEditKey(int key);

  /// The control held down by the pointer (drawn pressed), or nullptr.
  Control* PressedControl() const { return pressed_.Get(); }

  void OnFrame() override;
  void OnDisable() override;

 private:
  struct Edit {
    std::string text;
    int key = 0;
  };
  std::vector<Edit> edits_;
  std::vector<DropDown*> dropDowns_;  // scratch, kept for its storage
  std::vector<TextField*> fields_;
  Handle<Control> pressed_;
  int pressedOption_ = -1;
  // The last ScreenScale and what it came from, bit for bit: the layout asks for it every frame.
  mutable std::array<float, 5> scaleKey_{};
  mutable float scale_ = 0;
  mutable bool scaleKnown_ = false;
};

}  // namespace engine::ui
