#pragma once
// The player's input tools, built onto the player's object: the per-frame input reader, the ray
// casts and the drag driver with its drag point and probe, wired to the board they act on.
#include "engine/handle.h"

struct Board;
class DragHandler;
class InputHandler;
class PlacementChecker;
class RaycastController;
namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

struct InputTools {
  engine::Handle<InputHandler> inputHandler;
  engine::Handle<RaycastController> raycastController;
  engine::Handle<DragHandler> dragHandler;
  engine::Handle<PlacementChecker> checker;
};

/// Adds the tools to `player`. Lifting stays off until the rays are switched on and the drag
/// handler is initialised (the player's start-up does both).
InputTools BuildInputTools(engine::Scene& scene, engine::SceneObject& player, const Board& board);
