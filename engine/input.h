#pragma once
// The primary pointer (the mouse stands in for one finger), touch count and keys. Sources (the
// window, or scripted steps in tests and the autoplay bot) queue events between frames; Latch()
// at the start of each frame turns them into this frame's state and edges.
#include <bitset>
#include <glm/vec2.hpp>
#include <vector>

namespace engine {

/// Key codes: printable keys are their lower-case ASCII code; the rest are named here.
namespace keys {
constexpr int Escape = 27, Enter = 13, Tab = 9, Space = 32, Backspace = 8;
constexpr int F1 = 256, F2 = 257, F3 = 258, F4 = 259, F5 = 260, F6 = 261, F7 = 262, F8 = 263, F9 = 264, F10 = 265,
              F11 = 266, F12 = 267, Left = 270, Right = 271, Up = 272, Down = 273, LeftShift = 280, LeftCtrl = 281,
              LeftAlt = 282;
constexpr int Count = 512;
}  // namespace keys

/// What moves the pointer: a finger hides what it touches, a mouse pointer does not.
enum class PointerKind { Touch, Mouse };

class Input {
 public:
  // Sources: positions are in pixels, origin at the top-left corner, y pointing down.
  void QueuePointerMove(glm::vec2 position, PointerKind by = PointerKind::Touch);
  void QueuePointerDown(glm::vec2 position, PointerKind by = PointerKind::Touch);
  void QueuePointerUp(glm::vec2 position, PointerKind by = PointerKind::Touch);
  void QueueKey(int key, bool down);
  /// Set by the interface layer each frame before game code runs.
  void SetPointerOverInterface(bool over, bool overModal = false) {
    overInterface_ = over;
    overModal_ = over && overModal;
  }

  /// Applies queued events; called once at the start of every frame.
  void Latch();

  glm::vec2 PointerPosition() const { return position_; }
  /// Who moved the pointer last: a finger or a mouse.
  PointerKind GetPointerKind() const { return pointerKind_; }
  bool PointerPressed() const { return pressed_; }    ///< went down this frame
  bool PointerHeld() const { return held_; }          ///< is down now
  bool PointerReleased() const { return released_; }  ///< went up this frame
  int TouchCount() const { return held_ || pressed_ ? 1 : 0; }
  bool KeyPressed(int key) const { return !keysBlocked_ && KeyPressedUnblocked(key); }
  bool KeyHeld(int key) const { return !keysBlocked_ && InRange(key) && keyHeld_[key]; }
  /// While blocked (a full-screen ad shows) no key reaches the game; only the layer that blocked
  /// them reads them, through KeyPressedUnblocked.
  void BlockKeys(bool blocked) { keysBlocked_ = blocked; }
  bool KeyPressedUnblocked(int key) const { return InRange(key) && keyPressed_[key]; }
  bool PointerOverInterface() const { return overInterface_; }
  /// Over a modal layer (a dialog, an ad, an overlay): it takes the press, the game sees none.
  bool PointerOverModal() const { return overModal_; }

 private:
  enum class Kind { Move, Down, Up, KeyDown, KeyUp };
  struct Event {
    Kind kind;
    glm::vec2 position;
    int key;
    PointerKind by;
  };
  static bool InRange(int key) { return key >= 0 && key < keys::Count; }

  std::vector<Event> queue_;
  glm::vec2 position_{0, 0};
  PointerKind pointerKind_ = PointerKind::Touch;
  bool pressed_ = false, held_ = false, released_ = false, overInterface_ = false, overModal_ = false,
       keysBlocked_ = false;
  std::bitset<keys::Count> keyHeld_, keyPressed_;
};

}  // namespace engine
