#pragma once
// The game's board seen through a camera like the game's, with the player's money and input
// tools, played through the real input path: pointer events queued as the window queues them,
// the pointer-over-interface answer, then frames. Header-only, for the input tests.
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "board/board_builder.h"
#include "board/drag_handler.h"
#include "board/gear.h"
#include "board/input_handler.h"
#include "board/input_tools.h"
#include "board/placement_checker.h"
#include "board/placement_point.h"
#include "board/player_controller.h"
#include "board/raycast_controller.h"
#include "board/rotation_speed_handler.h"
#include "board/test_board.h"
#include "core/cref_value.h"
#include "economy/money_component.h"
#include "engine/camera.h"
#include "engine/scene.h"
#include "engine/ui/pointer_hit.h"
#include "engine/ui/screen_size.h"

namespace input_test {

/// A frame length that is exact in binary, so hold times add up without rounding.
inline constexpr float kFrame = 1.0f / 64;
inline constexpr glm::vec2 kScreen{540, 960};

class InputBoard {
 public:
  /// With openAreas the game's locked areas are opened first, so every point takes gears.
  explicit InputBoard(const std::string& boardJson = {}, bool openAreas = true) : t(boardJson) {
    engine::Scene& s = t.scene;
    {
      engine::Scene::BuildScope scope(s);
      engine::SceneObject& eye = s.CreateObject("Main Camera");
      eye.SetPosition({0, 12, -9});
      eye.SetRotation(glm::quatLookAt(glm::normalize(glm::vec3(0, -12, 9)), glm::vec3(0, 1, 0)) *
                      glm::quat(glm::vec3(0, glm::pi<float>(), 0)));
      camera = &eye.AddComponent<engine::Camera>();
      engine::SceneObject& playerObject = s.CreateObject("Player");
      player = &playerObject.AddComponent<PlayerController>();
      account = &playerObject.AddComponent<MoneyComponent>();
      account->money = &money;
      account->money2 = &money2;
      player->moneyComponent = engine::Handle<MoneyComponent>(account);
      tools = BuildInputTools(s, playerObject, t.board);
      player->raycastController = tools.raycastController;
      player->dragHandler = tools.dragHandler;
    }
    engine::ui::SetScreenSize(s, kScreen);
    player->Init();
    // The areas listen to the tap ray, which exists only now.
    if (UnlockerHandler* areas = t.board.unlockerHandler.Get()) areas->Init();
    if (openAreas) t.OpenAreas();
    t.scene.Step(1);  // the opened lids' shrink starts
  }

  bool Ok() const { return t.Ok(); }
  PlacementPoint& P(int id) const { return t.P(id); }
  InputHandler& Input() const { return *tools.inputHandler.Get(); }
  DragHandler& Drag() const { return *tools.dragHandler.Get(); }
  PlacementChecker& Checker() const { return *tools.checker.Get(); }

  /// Where a world position shows on the screen.
  glm::vec2 ScreenAt(glm::vec3 world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }
  /// Where a point's gear shows on the screen.
  glm::vec2 Screen(const PlacementPoint& p) const { return ScreenAt(p.Object().Position()); }
  glm::vec2 Screen(int id) const { return Screen(P(id)); }
  /// The pointer position at which a lifted gear hangs over the point (above a finger it floats 25
  /// pixels up).
  glm::vec2 Over(const PlacementPoint& p) const {
    return Screen(p) + glm::vec2(0, DragHandler::RaisePixels(pointerKind));
  }
  glm::vec2 Over(int id) const { return Over(P(id)); }
  PlacementPoint& Bin() const { return *t.board.thrashBin->point.Get(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine::ui::UpdatePointerOverInterface(t.scene, pointer_);
      t.scene.Step(1, kFrame);
    }
  }
  void Down(glm::vec2 at) {
    pointer_ = at;
    t.scene.GetInput().QueuePointerDown(at, pointerKind);
    Frames(1);
  }
  void MoveTo(glm::vec2 at, int frames = 8) {
    pointer_ = at;
    t.scene.GetInput().QueuePointerMove(at, pointerKind);
    Frames(frames);
  }
  void Up() {
    t.scene.GetInput().QueuePointerUp(pointer_, pointerKind);
    Frames(1);
  }
  /// Presses on the point's gear and holds well past the hold time.
  void Lift(int id) {
    Down(Screen(id));
    Frames(10);
  }
  /// Lifts the gear from one point, hangs it over another and lets go.
  void DragTo(int from, int to) {
    Lift(from);
    MoveTo(Over(to));
    Up();
  }
  bool Dragging() const { return Drag().IsDragging(); }

  /// What the queued pointer events come from.
  engine::PointerKind pointerKind = engine::PointerKind::Touch;
  // Declared before the board so they outlive its scene.
  Orvik::Cref::CrefULONG money{"money", 0};
  Orvik::Cref::CrefFLOAT money2{"money2", 0};
  board_test::TestBoard t;
  engine::Camera* camera = nullptr;
  PlayerController* player = nullptr;
  MoneyComponent* account = nullptr;
  InputTools tools;

 private:
  glm::vec2 pointer_{0, 0};
};

}  // namespace input_test
