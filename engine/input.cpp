/*
 * Collects pointer and key events between frames, then replays them in arrival order in Latch to
 * update the held state and this frame's edges.
 */
#include "engine/input.h"

namespace engine {

void Input::QueuePointerMove(glm::vec2 p, PointerKind by) { queue_.push_back({Kind::Move, p, 0, by}); }
void Input::QueuePointerDown(glm::vec2 p, PointerKind by) { queue_.push_back({Kind::Down, p, 0, by}); }
void Input::QueuePointerUp(glm::vec2 p, PointerKind by) { queue_.push_back({Kind::Up, p, 0, by}); }
void Input::QueueKey(int key, bool down) { queue_.push_back({down ? Kind::KeyDown : Kind::KeyUp, {}, key, {}}); }

void Input::Latch() {
  // Edges last one frame, while held states carry over.
  pressed_ = released_ = false;
  keyPressed_.reset();
  for (const Event& e : queue_) {
    switch (e.kind) {
      case Kind::Move:
        position_ = e.position;
        pointerKind_ = e.by;
        break;
      case Kind::Down:
        position_ = e.position;
        pointerKind_ = e.by;
        // A down and up in one batch set both edges and leave held_ false, so a quick tap still
        // counts.
        if (!held_) pressed_ = true;
        held_ = true;
        break;
      case Kind::Up:
        position_ = e.position;
        pointerKind_ = e.by;
        if (held_) released_ = true;
        held_ = false;
        break;
      case Kind::KeyDown:
        if (InRange(e.key)) {
          // Repeated downs of a held key give no new edge.
          if (!keyHeld_[e.key]) keyPressed_[e.key] = true;
          keyHeld_[e.key] = true;
        }
        break;
      case Kind::KeyUp:
        if (InRange(e.key)) keyHeld_[e.key] = false;
        break;
    }
  }
  queue_.clear();
}

}  // namespace engine
