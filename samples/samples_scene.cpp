/*
 * Builds the stage, the control card, the leaderboard and two levels, and connects them through
 * Cref values. A button or the counter level changes a value or raises an event, and listeners on
 * the card, its labels and the board's holder then update the text or reveal the board. The order
 * of building matters: stage and controls inside one build scope, the board after it, then the
 * reset of score and money, and the counter level last so that it ends up as the current one.
 */
#include "samples/samples_scene.h"

#include <glm/gtc/quaternion.hpp>

#include "core/cref_listener.h"
#include "core/cref_text_updater.h"
#include "core/scene_index.h"
#include "engine/camera.h"
#include "engine/graphics/light.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_list.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/root.h"
#include "samples/counter_level.h"
#include "samples/cref_tester.h"
#include "samples/example_level_manager.h"
#include "samples/sample_values.h"
#include "ui/ad_unit_hider.h"
#include "ui/hud_parts.h"
#include "ui/leaderboard_controller.h"
#include "ui/leaderboard_panel_builder.h"
#include "ui/obstacle_mover.h"

namespace Orvik::Samples {

namespace {

namespace ui = engine::ui;
using engine::SceneObject;
using hud_parts::At;

constexpr glm::vec2 kReference{1080, 1920};
// Wide screens: the controls down the left third, the leaderboard down the right; the stage
// shows between. Tall ones: the controls over the top half, the leaderboard under them, clear
// of the banner's band at the bottom.
constexpr ui::ScreenRect kControlsArea{0, 0, 0.34f, 1};
// 0.66 + 0.34 reaches the right edge, which leaves the middle 0.32 of the width to the stage.
constexpr ui::ScreenRect kLeaderboardArea{0.66f, 0, 0.34f, 1};
constexpr ui::ScreenRect kTallControlsArea{0, 0.03f, 1, 0.5f};
// The controls end at 0.03 + 0.5 = 0.53, just above this area, which ends at 0.54 + 0.36 = 0.9 and
// leaves the bottom tenth free. The side margins are 0.12 each.
constexpr ui::ScreenRect kTallLeaderboardArea{0.12f, 0.54f, 0.76f, 0.36f};

// Puts the two roots where the screen's shape has room for them.
class SamplesLayout : public engine::Component {
 public:
  // Handles rather than pointers, so OnFrame can tell when a root is gone and leave both areas
  // alone.
  engine::Handle<ui::Root> controls, board;
  void OnFrame() override {
    ui::Root* c = controls.Get();
    ui::Root* b = board.Get();
    if (!c || !b) return;
    // The controls root's screen size decides for both, so they always switch together. A square
    // screen counts as wide.
    const bool tall = c->screenSize.x < c->screenSize.y;
    c->area = tall ? kTallControlsArea : kControlsArea;
    b->area = tall ? kTallLeaderboardArea : kLeaderboardArea;
  }
};
constexpr engine::Color kStage{0.30f, 0.33f, 0.40f, 1};
constexpr engine::Color kPost{0.55f, 0.58f, 0.66f, 1};
// Loud on purpose: the stand-in for an advertiser's picture, easy to tell from the cover.
constexpr engine::Color kAdSurface{0.95f, 0.20f, 0.75f, 1};
constexpr engine::Color kAdCover{0.42f, 0.45f, 0.52f, 1};

SceneObject& AddMesh(engine::Scene& scene, const char* name, glm::vec3 position, engine::MeshShape shape,
                     engine::Color color) {
  SceneObject& object = scene.CreateObject(name);
  object.SetPosition(position);
  engine::Material material;
  material.color = color;
  object.AddComponent<engine::MeshRenderer>(shape, material);
  return object;
}

void BuildStage(engine::Scene& scene, SamplesScene& out, bool hideSceneAds) {
  SceneObject& eye = scene.CreateObject("Main Camera");
  eye.SetPosition({0, 3, -9});
  // quatLookAt needs a unit direction and turns local -Z towards it; the half turn about Y makes
  // +Z face that way instead. From (0, 3, -9), the direction (0, -2, 9) aims at (0, 1, 0).
  eye.SetRotation(glm::quatLookAt(glm::normalize(glm::vec3(0, -2, 9)), glm::vec3(0, 1, 0)) *
                  glm::quat(glm::vec3(0, glm::pi<float>(), 0)));
  eye.AddComponent<engine::Camera>();
  SceneObject& light = scene.CreateObject("Light");
  light.SetLocalEulerDegrees({50, -30, 0});
  light.AddComponent<engine::Light>();

  AddMesh(scene, "Stage", {0, -0.1f, 0}, engine::BoxMesh{{10, 0.2f, 6}}, kStage);
  SceneObject& pointA = AddMesh(scene, "PointA", {-3, 0.05f, 0}, engine::DiscMesh{0.6f, 0.1f}, kPost);
  SceneObject& pointB = AddMesh(scene, "PointB", {3, 0.05f, 0}, engine::DiscMesh{0.6f, 0.1f}, kPost);
  pointB.SetLocalEulerDegrees({0, 90, 0});
  SceneObject& obstacle = AddMesh(scene, "Obstacle", {-3, 0.6f, 0}, engine::BoxMesh{{1, 1, 1}}, hud_parts::kWarm);
  auto& mover = scene.CreateObject("ObstacleMover").AddComponent<Orvik::Genericsystems::ObstacleMover>();
  mover.MovingObstacle = obstacle.Self();
  // The points lie on the floor; the obstacle rides half its height above them.
  SceneObject& startAt = scene.CreateObject("ObstacleA", &pointA);
  // 0.05 + 0.55 = 0.6, the height at which the obstacle was created.
  startAt.SetLocalPosition({0, 0.55f, 0});
  SceneObject& endAt = scene.CreateObject("ObstacleB", &pointB);
  // PointB's quarter turn is about the vertical, so this offset still points straight up.
  endAt.SetLocalPosition({0, 0.55f, 0});
  mover.PointA = startAt.Self();
  mover.PointB = endAt.Self();
  out.obstacle = &mover;

  // Once stood up, the box's 3.4 depth becomes its height, so around the centre at 2.6 it spans
  // 0.9 to 4.3, clear of the stage.
  SceneObject& billboard = AddMesh(scene, "AdBillboard", {0, 2.6f, 3.2f}, engine::BoxMesh{{6, 0.2f, 3.4f}}, kAdSurface);
  billboard.SetLocalEulerDegrees({-90, 0, 0});  // meshes lie on the floor; stand it up facing the camera
  // Without hiding, out.adHider stays null and the billboard keeps its loud colour.
  if (hideSceneAds) {
    auto& hider = billboard.AddComponent<AdUnitHider>();
    hider.unit = billboard.Self();
    hider.replacementImage = kAdCover;
    out.adHider = &hider;
  }
}

ui::Button& AddKey(engine::Scene& scene, const char* name, SceneObject& parent, glm::vec2 offset, const char* caption,
                   engine::Color fill, std::function<void()> onClick) {
  ui::Button& key = hud_parts::AddButton(scene, name, parent, At({0.5f, 0}, {300, 110}, offset), caption, fill,
                                         engine::colors::White);
  key.onClick.Add(std::move(onClick));
  return key;
}

void BuildControls(engine::Scene& scene, SamplesScene& out, const SampleValues& values) {
  SceneObject& holder = scene.CreateObject("SamplesUI");
  auto& root = holder.AddComponent<ui::Root>(kReference);
  root.area = kControlsArea;
  root.sortOrder = 2;
  SceneObject& card = ui::CreateNode(scene, "Card", &holder, At({0.5f, 0}, {1000, 1080}, {0, 580}));
  hud_parts::AddCard(card, hud_parts::kCard, 36, true);
  hud_parts::AddLabel(scene, "Title", card, At({0.5f, 0}, {900, 90}, {0, 70}), "Samples", 64);

  // The Cref tester: its value, and the three operations on buttons.
  auto& tester = card.AddComponent<CrefTester>();
  tester.rndVal = values.rndVal;
  hud_parts::AddLabel(scene, "RndCaption", card, At({0.5f, 0}, {900, 50}, {0, 170}), "rndVal", 34, hud_parts::kMuted);
  ui::Label& shown = hud_parts::AddLabel(scene, "RndValue", card, At({0.5f, 0}, {900, 80}, {0, 240}), "", 60);
  tester.text = &shown;
  // The plain reference relies on the tester sitting on the same card as this listener. A listener
  // on another object would need a handle, as the buttons use.
  Orvik::Cref::Helper::CrefListener::Add(card, values.rndVal, [&tester] { tester.UpdateText(); });
  const engine::Handle<CrefTester> t(&tester);
  // Makes a click handler from a CrefTester method. The handle is resolved at each click, so a
  // click after the tester is gone does nothing.
  auto call = [t](void (CrefTester::*op)()) {
    return [t, op] {
      if (CrefTester* live = t.Get()) (live->*op)();
    };
  };
  // Keys 300 wide, 320 apart, leave gaps of 20. Random and Load need no call to UpdateText,
  // because the listener above refreshes the label when the value changes.
  AddKey(scene, "RandomButton", card, {-320, 360}, "Random", hud_parts::kCool, call(&CrefTester::SetRandomValue));
  AddKey(scene, "SaveButton", card, {0, 360}, "Save", hud_parts::kQuiet, call(&CrefTester::SaveValue));
  AddKey(scene, "LoadButton", card, {320, 360}, "Load", hud_parts::kQuiet, call(&CrefTester::LoadValue));
  out.tester = &tester;

  // The counter level's values, and how to drive it.
  hud_parts::AddLabel(scene, "ScoreCaption", card, At({0.25f, 0}, {440, 50}, {0, 480}), "Level score", 34,
                      hud_parts::kMuted);
  hud_parts::AddLabel(scene, "MoneyCaption", card, At({0.75f, 0}, {440, 50}, {0, 480}), "Money", 34, hud_parts::kMuted);
  ui::Label& score = hud_parts::AddLabel(scene, "ScoreValue", card, At({0.25f, 0}, {440, 70}, {0, 545}), "", 52);
  ui::Label& money = hud_parts::AddLabel(scene, "MoneyValue", card, At({0.75f, 0}, {440, 70}, {0, 545}), "", 52);
  Orvik::Cref::Helper::CrefTextUpdater::Add(score.Object(), values.playerInlevelScore, &score);
  Orvik::Cref::Helper::CrefTextUpdater::Add(money.Object(), values.playerMoney, &money);
  // These amounts repeat CounterLevel's constants by hand, so a change there has to be made here
  // too.
  const char* hints[] = {"Tap: +1 press, +300 score", "hold Shift +100, Ctrl +999, Alt +10000",
                         "S: camera back   R: leaderboard"};
  // The 50-high labels sit 60 apart, at 660, 720 and 780, above the status line at 880.
  for (int i = 0; i < 3; ++i) {
    hud_parts::AddLabel(scene, "Hint", card, At({0.5f, 0}, {940, 50}, {0, 660.0f + 60 * i}), hints[i], 34,
                        hud_parts::kMuted);
  }
  // The number comes from the constant that CountPress compares with, so text and rule cannot
  // drift apart. Each build makes a new label, so "Level won" does not carry over to the next
  // visit.
  ui::Label& status =
      hud_parts::AddLabel(scene, "Status", card, At({0.5f, 0}, {900, 70}, {0, 880}),
                          std::to_string(CounterLevel::kPressesToWin) + " presses win the level", 44, hud_parts::kFill);
  const engine::Handle<ui::Label> statusText(&status);
  Orvik::Cref::Helper::CrefListener::Add(status.Object(), values.WinGameEvent, [statusText] {
    if (ui::Label* label = statusText.Get()) label->SetText("Level won");
  });

  // The button belongs to this scene, so the plain pointer is good for as long as the button can
  // be clicked.
  engine::Scene* s = &scene;
  hud_parts::AddButton(scene, "BackButton", holder, At({0.5f, 1}, {520, 130}, {0, -120}), "Back to game",
                       hud_parts::kWarm, hud_parts::kWarmText)
      .onClick.Add([s] {
        if (engine::Status changed = engine::SceneList::Of(*s).Load(scene_index::kGame); !changed.Ok()) {
          engine::LogError("samples: cannot go back to the game: ", changed.ErrorMessage());
        }
      });
}

}  // namespace

SamplesScene BuildSamplesScene(engine::Scene& scene, const Orvik::UI::Leaderboard::LeaderboardContent& leaderboard,
                               bool hideSceneAds) {
  // Fetched once, so the controls, the board and the counter level all work on the same values.
  const SampleValues values = GetSampleValues(leaderboard);
  // Its pointers are borrowed: the scene owns the components, and they are valid only while those
  // exist.
  SamplesScene out;
  {
    // The braces close this scope before the board is built, which has to stay outside it.
    engine::Scene::BuildScope scope(scene);
    BuildStage(scene, out, hideSceneAds);
    BuildControls(scene, out, values);
  }

  // Woken on its own: the board loads its stored values as it wakes.
  SceneObject& boardHolder = scene.CreateObject("LeaderboardUI");
  auto& boardRoot = boardHolder.AddComponent<ui::Root>(kReference);
  boardRoot.area = kLeaderboardArea;
  boardRoot.sortOrder = 1;
  // BuildControls returns nothing, so its root is found by name. If the holder were renamed there
  // alone, no layout would be added and both roots would keep their wide-screen areas.
  if (SceneObject* controls = scene.FindObject("SamplesUI")) {
    auto& layout = controls->AddComponent<SamplesLayout>();
    layout.controls = engine::Handle<ui::Root>(controls->GetComponent<ui::Root>());
    layout.board = engine::Handle<ui::Root>(&boardRoot);
    // Places both roots now rather than at the first frame.
    layout.OnFrame();
  }
  out.leaderboard =
      &Orvik::UI::Leaderboard::BuildLeaderboardPanel(scene, &boardHolder, leaderboard, values.leaderboard);
  const engine::Handle<Orvik::UI::Leaderboard::LeaderboardController> board(out.leaderboard);
  // Completes the path of the R key: the counter level raises this event, and the board shows
  // itself if it still exists.
  Orvik::Cref::Helper::CrefListener::Add(boardHolder, values.revealLeadderBoard, [board] {
    if (auto* live = board.Get()) live->Reveal();
  });

  // Every visit is a new level: its score and money start from nothing.
  values.playerInlevelScore->Init();
  // The board shares the level score and loads stored values as it wakes, so both resets come
  // after it is built; earlier, a stored score could replace the fresh one.
  values.playerMoney->Init();

  SceneObject& example = scene.CreateObject("ExampleLevel");
  out.example = &example.AddComponent<ExampleLevelManager>();
  // Takes the shared LevelManager instance until the counter's InitLevel below. With the two calls
  // swapped, the example would remain the current level.
  out.example->InitLevel();

  SceneObject& level = scene.CreateObject("CounterLevel");
  auto& counter = level.AddComponent<CounterLevel>();
  // All pointers are set before the first frame, since CountPress silently skips null ones and
  // would lose score or money.
  counter.playerInlevelScore = values.playerInlevelScore;
  counter.revealLeadderBoard = values.revealLeadderBoard;
  counter.WinGameEvent = values.WinGameEvent;
  counter.LoseGameEvent = values.LoseGameEvent;
  counter.EndLevelEvent = values.EndLevelEvent;
  counter.playerMoney = values.playerMoney;
  // The counter is the level being played; the example only shows how one sets itself up.
  counter.InitLevel();
  out.counter = &counter;
  return out;
}

}  // namespace Orvik::Samples
