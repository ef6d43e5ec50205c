/*
 * Builds the board as scene objects from the loaded assets and returns a Board of handles to its
 * main pieces. That Board is also the working state: each builder stores handles in it that later
 * ones look up, so managers come first, then points, then the multipliers, areas and bin around
 * them. Gears and parts are not created during the build; it registers template functions that the
 * managers spawn them from. Initialisation is a separate step, InitBoard, run on the finished
 * board.
 */
#include "board/board_builder.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "board/board_assets.h"
#include "board/board_bounds.h"
#include "board/board_layers.h"
#include "board/draggable.h"
#include "board/gear.h"
#include "board/gear_controller.h"
#include "board/gear_level_ui.h"
#include "board/gear_manager.h"
#include "board/gear_rotator.h"
#include "board/ghost_gear.h"
#include "board/money_gainer.h"
#include "board/multiplier_gear.h"
#include "board/multiplier_gear_manager.h"
#include "board/placement_point.h"
#include "board/placement_point_manager.h"
#include "board/placement_point_save_handler.h"
#include "board/rotation_speed_handler.h"
#include "board/thrash_bin.h"
#include "core/cref_fallback.h"
#include "economy/unlocker_handler.h"
#include "economy/unlocker_placement_point.h"
#include "economy/unlocker_save_load.h"
#include "engine/graphics/light.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/cylinder_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/template_registry.h"
#include "engine/ui/label.h"
#include "engine/ui/node.h"
#include "engine/ui/panel.h"
#include "engine/ui/root.h"
#include "parts/gear_merge_handler.h"
#include "parts/gear_part.h"
#include "parts/gear_part_manager.h"
#include "parts/gear_part_point.h"
#include "parts/gear_part_trigger.h"
#include "parts/merge_manager.h"

namespace {

using engine::Color;
using engine::Material;
using engine::MeshRenderer;
using engine::SceneObject;

// These names are both the registry keys and what the gear manager is told to spawn, so the two
// uses must stay the same.
constexpr const char* kGearTemplate = "Gear";
constexpr const char* kMainGearTemplate = "MainGear";

// Registration and the part manager's list both get their names here, which keeps them matched:
// level 3 is "GearPart3" in both.
std::string PartTemplateName(int level) { return "GearPart" + std::to_string(level); }

// In glm a positive angle about +y carries +x towards -z: 90 degrees takes (1, 0, 0) to (0, 0,
// -1). Code whose angles run from +x towards +z therefore passes them negated.
glm::quat TurnY(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }

// A part point at `degrees` holds piece 0 of the ring turned there (pieces run from +x towards +z).
glm::quat PartPointRotation(float degrees) { return TurnY(-degrees); }

Material PartMaterial(const GearPartLook& look, const std::string& name) {
  Material m{name, look.color};
  m.emission = 0.2f;
  m.gloss = 0.35f;
  return m;
}

// Lays the marks in an arc over the middle of the part, which spans 0 to 60 degrees, so the row is
// centred on 30. They are children of the part and move with it.
void AddMarks(engine::Scene& scene, SceneObject& part, const GearPartLook& look, const GearTemplateDef& def) {
  if (look.markCount <= 0) return;
  Material material{"mark", look.markColor};
  material.unlit = true;
  // Halfway between the inner edge and the foot of the teeth, so marks stay on the solid ring.
  // With inner radius 0.4, radius 1 and tooth depth 0.2 this gives 0.6.
  const float radius = (def.innerRadius + def.radius - def.toothDepth) * 0.5f;
  const float y = def.thickness * 0.5f + 0.012f;
  constexpr float kSpacingDegrees = 13.0f;
  for (int i = 0; i < look.markCount; ++i) {
    // Subtracting half of the count less one centres the row for odd and even counts: three marks
    // fall at 17, 30 and 43 degrees, two at 23.5 and 36.5.
    const float a = 30.0f + (static_cast<float>(i) - static_cast<float>(look.markCount - 1) * 0.5f) * kSpacingDegrees;
    SceneObject& mark = scene.CreateObject("Mark", &part);
    mark.SetLocalPosition({radius * std::cos(glm::radians(a)), y, radius * std::sin(glm::radians(a))});
    // Turns the mark's x axis to point away from the gear's centre, so a bar lies along the radius
    // whatever its angle.
    mark.SetLocalRotation(TurnY(-a));
    engine::MeshShape shape;
    switch (look.markShape) {
      case PartMarkShape::Dot:
        shape = engine::DiscMesh{0.055f, 0.02f, 24};
        break;
      case PartMarkShape::Square:
        shape = engine::BoxMesh{{0.1f, 0.02f, 0.1f}};
        break;
      case PartMarkShape::Bar:
        shape = engine::BoxMesh{{0.17f, 0.02f, 0.05f}};
        break;
      case PartMarkShape::Ring:
        shape = engine::DiscMesh{0.065f, 0.02f, 32, 0.03f};
        break;
    }
    mark.AddComponent<MeshRenderer>(shape, material);
  }
}

// One part: its piece of the toothed ring, its body, its teeth and its level mark.
GearPart& BuildPart(engine::Scene& scene, SceneObject* parent, int level, const GearPartData* data,
                    const GearPartLook& look, const GearTemplateDef& def) {
  // A negative level stands for the main gear's part, which gets a fixed name and material name in
  // place of numbered ones.
  SceneObject& object = scene.CreateObject(level >= 0 ? PartTemplateName(level) : "MainGearPart", parent);
  object.SetLayer(kGearPartBodyLayer);
  auto& part = object.AddComponent<GearPart>();
  part.level = level;
  // Borrowed from the assets. The template functions hold the shared pointer to those, so the data
  // lives as long as the templates do.
  part.gearPartData = data;
  engine::GearPieceMesh piece;
  // Every part is built as the first of six pieces, covering 0 to 60 degrees; the object it hangs
  // on supplies the turn. That is why the body, the teeth and the marks below are all placed
  // around 30 degrees. On a point at 120 degrees, the middle of the part ends up at 150.
  piece.index = 0;
  piece.pieces = 6;
  piece.teeth = def.teethPerPart;
  piece.innerRadius = def.innerRadius;
  piece.radius = def.radius;
  piece.toothDepth = def.toothDepth;
  piece.thickness = def.thickness;
  object.AddComponent<MeshRenderer>(piece, PartMaterial(look, level >= 0 ? "level" + std::to_string(level) : "main"));
  // The middle of the ring's width, used both to place the body box and to size it. With inner
  // radius 0.4 and radius 1 it is 0.7, which puts the box's centre at about (0.61, 0, 0.35).
  const float mid = (def.innerRadius + def.radius) * 0.5f;
  auto& body =
      object.AddComponent<engine::BoxCollider>(glm::vec3(def.radius - def.innerRadius, def.thickness, mid * 0.9f));
  body.center = glm::vec3(mid * std::cos(glm::radians(30.0f)), 0, mid * std::sin(glm::radians(30.0f)));
  part.meshCollider = engine::Handle<engine::Collider>(&body);

  // The teeth need an object of their own because a layer is set per object: the body stays on the
  // body layer while this volume goes on the trigger layer.
  SceneObject& teeth = scene.CreateObject("Teeth", &object);
  teeth.SetLayer(kGearPartTriggerLayer);
  teeth.SetLocalPosition(
      {def.teethDistance * std::cos(glm::radians(30.0f)), 0, def.teethDistance * std::sin(glm::radians(30.0f))});
  auto& volume = teeth.AddComponent<engine::SphereCollider>(def.teethRadius);
  volume.isTrigger = true;
  // The trigger sits on the child, so it needs this handle to lead from a tooth contact back to
  // the part.
  teeth.AddComponent<GearPartTrigger>().gearPart = engine::Handle<GearPart>(&part);
  AddMarks(scene, object, look, def);
  return part;
}

// The parts of both gear templates; the main gear's have no level of their own.
struct GearBody {
  // Both pointers are borrowed from the scene and meant for use while a template function is still
  // assembling the gear.
  Gear* gear;
  // The child that carries the hub and the parts, not the gear's own object.
  SceneObject* root;
};

GearBody BuildGearBody(engine::Scene& scene, SceneObject* parent, const char* name, const GearTemplateDef& def,
                       const BoardValues& values, Color hub) {
  SceneObject& object = scene.CreateObject(name, parent);
  object.SetLayer(kGearLayer);
  // The gear and its helpers refer to each other, so each component is added first and its handles
  // are filled in afterwards. Parts and part points are left to the template functions, since the
  // two kinds of gear differ there.
  auto& gear = object.AddComponent<Gear>();
  auto& handler = object.AddComponent<GearMergeHandler>();
  handler.ownerGear = engine::Handle<Gear>(&gear);
  gear.mergeHandler = engine::Handle<GearMergeHandler>(&handler);
  gear.moneyGainer = engine::Handle<MoneyGainer>(&object.AddComponent<MoneyGainer>());
  gear.draggableCollider =
      engine::Handle<engine::Collider>(&object.AddComponent<engine::CylinderCollider>(def.radius, 0.4f));
  auto& draggable = object.AddComponent<Draggable>();
  // Dragging is given the whole gear object, not the "Root" child, so the label and the money
  // spawn point move along with it.
  draggable.root = object.Self();
  // The same collider the gear holds, so both components act on one shape.
  draggable.collider = gear.draggableCollider;
  draggable.gear = engine::Handle<Gear>(&gear);
  gear.draggable = engine::Handle<Draggable>(&draggable);
  // The gear refers to the board's shared value, not to a number copied at spawn time.
  gear.incomeUpgrade = values.incomeUpgrade;
  gear.requiredRoundsForMoneyGain = def.requiredRoundsForMoneyGain;
  gear.starParticle.count = 30;
  gear.starParticle.startColor = {1.0f, 0.9f, 0.35f, 1};
  gear.starParticle.endColor = {1.0f, 0.7f, 0.2f, 0};
  gear.starParticle.coneDegrees = 180;

  // Hub and parts hang below this child, while the money spawn point and the level label stay on
  // the gear object. A turn or scale applied to "Root" thus leaves those two alone.
  SceneObject& root = scene.CreateObject("Root", &object);
  gear.root = root.Self();
  SceneObject& cylinder = scene.CreateObject("Cylinder", &root);
  // Slightly narrower than the hole in the ring, which leaves a gap of 0.02, and 15 percent
  // thicker than the parts, so the hub stands out above them.
  cylinder.AddComponent<MeshRenderer>(engine::DiscMesh{def.innerRadius - 0.02f, def.thickness * 1.15f, 40},
                                      Material{"hub", hub});
  gear.cylinder = cylinder.Self();

  SceneObject& money = scene.CreateObject("MoneySpawn", &object);
  money.SetLocalPosition({0, 0.8f, 0});
  gear.moneyGainer->spawnPos = money.Self();
  return {&gear, &root};
}

void BuildLevelLabel(engine::Scene& scene, Gear& gear, const GearTemplateDef& def) {
  // The label hangs on the gear object beside "Root", so turning the parts does not turn the
  // number.
  SceneObject& label = scene.CreateObject("LevelLabel", &gear.Object());
  // High enough to clear the hub, which is thicker than the parts: at thickness 0.3 the hub
  // reaches 0.1725 from its middle and the label lies at 0.23.
  label.SetLocalPosition({0, def.thickness * 0.6f + 0.05f, 0});
  auto& root = label.AddComponent<engine::ui::Root>(glm::vec2(100, 100));
  root.space = engine::ui::RootSpace::World;
  // Tied to the inner radius so the label fits the hub at any gear size: with 0.5 it is 0.8 high,
  // against a hub 0.96 across.
  root.worldHeight = def.innerRadius * 1.6f;
  // The label covers the middle of the gear, and taking the pointer there would keep drags from
  // reaching the gear.
  root.blocksPointer = false;
  SceneObject& badge = engine::ui::CreateNode(scene, "Badge", &label, engine::ui::NodeDef::Fill(6));
  badge.AddComponent<engine::ui::Panel>(Color{0.08f, 0.09f, 0.12f, 0.9f}, 44.0f).pointerTarget = false;
  SceneObject& text = engine::ui::CreateNode(scene, "Level", &label, engine::ui::NodeDef::Fill());
  auto& levelText = text.AddComponent<engine::ui::Label>(" ", 62.0f, engine::colors::White);
  levelText.wrap = false;
  auto& ui = gear.Object().AddComponent<GearLevelUI>();
  ui.root = label.Self();
  ui.leveltext = engine::Handle<engine::ui::Label>(&levelText);
  gear.levelUI = engine::Handle<GearLevelUI>(&ui);
  // Starts hidden; the handles set above let the level component show it later.
  label.SetActive(false);
}

void RegisterTemplates(engine::TemplateRegistry& templates, std::shared_ptr<const BoardAssets> assets,
                       const BoardValues& values) {
  // These functions run after this one has returned, so they capture the shared pointer and the
  // values by copy. References to the parameters would dangle by then.
  templates.Register(kGearTemplate, [assets, values](engine::Scene& scene, SceneObject* parent) -> SceneObject& {
    const GearTemplateDef& def = assets->gear;
    GearBody body = BuildGearBody(scene, parent, kGearTemplate, def, values, def.hubColor);
    // The points start out empty. They are added in the order of the authored angles, so index i
    // in the gear's list is angle i in the content.
    for (std::size_t i = 0; i < def.partPointAngles.size(); ++i) {
      SceneObject& pointObject = scene.CreateObject("PartPoint" + std::to_string(i), body.root);
      pointObject.SetLocalRotation(PartPointRotation(def.partPointAngles[i]));
      auto& point = pointObject.AddComponent<GearPartPoint>();
      point.SetParentGear(body.gear);
      body.gear->partPoints.emplace_back(&point);
    }
    // Gears of this template alone get a level label and part points; the main gear comes with its
    // parts already fixed.
    BuildLevelLabel(scene, *body.gear, def);
    return body.gear->Object();
  });
  templates.Register(kMainGearTemplate, [assets, values](engine::Scene& scene, SceneObject* parent) -> SceneObject& {
    const GearTemplateDef& def = assets->gear;
    GearBody body = BuildGearBody(scene, parent, kMainGearTemplate, def, values, def.mainHubColor);
    // Each part rests unturned on a holder that carries its angle, as on a gear's part points: a
    // punch ends by turning the part back to no rotation, which would stack the teeth otherwise.
    for (std::size_t i = 0; i < def.partPointAngles.size(); ++i) {
      SceneObject& holder = scene.CreateObject("MainPartPoint" + std::to_string(i), body.root);
      holder.SetLocalRotation(PartPointRotation(def.partPointAngles[i]));
      // Level -1 keeps these parts apart from the numbered ones; they take the main data and the
      // main look, which carries no marks.
      BuildPart(scene, &holder, -1, assets->mainPartData.get(), assets->mainLook, def);
    }
    return body.gear->Object();
  });
  for (int level = 0; level < assets->LevelCount(); ++level) {
    // The level is captured by value, so each template remembers its own number after the loop has
    // moved on.
    templates.Register(
        PartTemplateName(level), [assets, level](engine::Scene& scene, SceneObject* parent) -> SceneObject& {
          const auto l = static_cast<std::size_t>(level);
          return BuildPart(scene, parent, level, assets->partDatas[l].get(), assets->looks[l], assets->gear).Object();
        });
  }
}

Color PointColor(PlacementPointType type) {
  switch (type) {
    case PlacementPointType::main:
      return {0.36f, 0.33f, 0.26f, 1};
    case PlacementPointType::table:
      return {0.22f, 0.29f, 0.38f, 1};
    default:
      return {0.25f, 0.26f, 0.30f, 1};
  }
}

PlacementPoint& BuildPoint(engine::Scene& scene, SceneObject& parent, const BoardPointDef& def, float radius,
                           const char* name) {
  // Creates one point with its probe, its disc and its hover ring, but links no neighbours, since
  // those may not exist yet. The trash bin uses this function too, so whatever is added here also
  // appears on the bin.
  SceneObject& object = scene.CreateObject(name, &parent);
  // Board content is flat: its second coordinate becomes z, and y stays free for height.
  object.SetLocalPosition({def.at.x, 0, def.at.y});
  object.SetLayer(kPlacementPointLayer);
  auto& point = object.AddComponent<PlacementPoint>();
  point.id = def.id;
  point.pointType = def.type;
  point.rotateMultiply = def.rotateMultiply;
  point.canRotateMultiplier = def.canRotateMultiplier;
  point.isPlaceable = def.placeable;
  // Placed when the board initialises, once it knows whether the save has the point.
  point.authoredGear = def.gear;
  // The probe lies below the plane of the board, at the height of the disc, and matches the gear's
  // radius.
  auto& probe = object.AddComponent<engine::CylinderCollider>(radius, 0.1f);
  probe.center = {0, -0.22f, 0};
  SceneObject& disc = scene.CreateObject("Disc", &object);
  disc.SetLocalPosition({0, -0.24f, 0});
  disc.AddComponent<MeshRenderer>(engine::DiscMesh{radius * 1.03f, 0.06f, 48}, Material{"point", PointColor(def.type)});
  SceneObject& hover = scene.CreateObject("Hover", &object);
  // The ring's centre is 0.05 above the disc's. Half of each thickness adds up to 0.045, so the
  // two do not overlap or flicker.
  hover.SetLocalPosition({0, -0.19f, 0});
  Material glow{"hover", {0.95f, 0.95f, 0.85f, 0.9f}};
  glow.unlit = true;
  hover.AddComponent<MeshRenderer>(engine::DiscMesh{radius * 1.1f, 0.03f, 64, radius * 0.92f}, glow);
  hover.SetActive(false);
  point.hoverObject = hover.Self();
  return point;
}

// A multiplier gear: a big gear turning beside its points, with its factor written over it. Its
// points learn which multiplier serves them; the first turns it.
MultiplierGear& BuildMultiplier(engine::Scene& scene, SceneObject& parent, const BoardMultiplierDef& def,
                                const GearTemplateDef& gearDef, const Board& board) {
  // Builds the gear closed: grey and scaled to nothing. The factor label and the particle settings
  // are prepared beside it, and the points it serves are linked last. The points must exist by
  // now, because they are found by id through the board.
  SceneObject& object = scene.CreateObject("MultiplierGear", &parent);
  object.SetLocalPosition({def.at.x, 0, def.at.y});
  auto& multiplier = object.AddComponent<MultiplierGear>();
  multiplier.multiplier = def.multiplier;
  SceneObject& body = scene.CreateObject("Body", &object);
  Material gold{"multiplier", {0.95f, 0.74f, 0.2f, 1}};
  gold.emission = 0.25f;
  gold.gloss = 0.6f;
  auto& renderer = body.AddComponent<MeshRenderer>(
      engine::GearMesh{16, gearDef.radius * 1.3f, gearDef.toothDepth * 1.3f, gearDef.thickness, gearDef.innerRadius},
      gold);
  multiplier.gear = body.Self();
  multiplier.meshRenderer = engine::Handle<MeshRenderer>(&renderer);
  multiplier.colormaterials.materials = {gold};
  // Derived from the coloured set, so a change to the gold carries over to the closed look. The
  // renderer starts with the grey, and the coloured set is kept for when the gear opens.
  multiplier.greymaterials = multiplier.colormaterials.Greyed();
  renderer.material = multiplier.greymaterials.materials.front();
  // Shrinks the body alone. The label is a child of the outer object, so its size is not affected.
  body.SetLocalScale(glm::vec3(0));

  SceneObject& label = scene.CreateObject("Factor", &object);
  label.SetLocalPosition({0, gearDef.thickness + 0.3f, 0});
  // Lays the canvas flat: its up direction, +y, becomes +z, so the factor can be read from above.
  label.SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
  auto& root = label.AddComponent<engine::ui::Root>(glm::vec2(200, 100));
  root.space = engine::ui::RootSpace::World;
  root.worldHeight = 0.8f;
  root.blocksPointer = false;
  SceneObject& text = engine::ui::CreateNode(scene, "Text", &label, engine::ui::NodeDef::Fill());
  auto& factor = text.AddComponent<engine::ui::Label>(" ", 80.0f, engine::colors::White);
  factor.wrap = false;
  multiplier.text = engine::Handle<engine::ui::Label>(&factor);

  engine::ParticleBurstDef burst;
  burst.count = 30;
  burst.coneDegrees = 50;
  burst.startColor = {1.0f, 0.85f, 0.3f, 1};
  burst.endColor = {1.0f, 0.6f, 0.1f, 0};
  burst.destroyObjectWhenDone = true;
  multiplier.blast = burst;
  // A copy of the blast, so it shares the colours, the count and the clean-up flag; just the
  // spread and the speed are then changed.
  multiplier.whirlwind = burst;
  multiplier.whirlwind.coneDegrees = 180;
  multiplier.whirlwind.speed = 1.5f;
  for (std::int32_t id : def.points) {
    PlacementPoint* point = board.Point(id);
    // An id without a point is skipped: the list 4, 99, 5 on a board without 99 links 4 and 5, in
    // that order.
    if (!point) continue;
    // The link runs both ways. A point named by two multipliers keeps the one built last, although
    // both of them list it.
    point->MultiplierGear = engine::Handle<MultiplierGear>(&multiplier);
    multiplier.placementPoints.emplace_back(point);
  }
  return multiplier;
}

// Gives each manager an object of its own below the parent. The returned reference is to a
// component the scene holds, so callers store a handle to it, not the reference.
template <typename T>
T& Manager(engine::Scene& scene, SceneObject& parent, const char* name) {
  return scene.CreateObject(name, &parent).AddComponent<T>();
}

// Teeth report contacts only with teeth: a tooth's last contact must be another gear's tooth.
void KeepTeethAmongThemselves(engine::PhysicsWorld& physics) {
  // Goes through all 32 layers and leaves just the pair of teeth with teeth switched on. The
  // setting belongs to the scene's physics world, so it holds for everything in that scene, not
  // just for this board.
  for (int layer = 0; layer < 32; ++layer)
    physics.SetLayerCollision(kGearPartTriggerLayer, layer, layer == kGearPartTriggerLayer);
}

}  // namespace

// Collects the shared values the board reads, each looked up by its key. The last argument is the
// value to start from when none is found: part level 0, tutorial on, no income upgrade and the
// default speed. A null brain is accepted.
BoardValues BoardValues::From(const Orvik::Cref::CrefBrain* brain) {
  BoardValues v;
  v.gearPartLevel = Orvik::Cref::FindOrOwnValue<Orvik::Cref::CrefINT>(brain, kGearPartLevel, "board", 0);
  v.loseEvent = Orvik::Cref::FindOrOwnValue<Orvik::Cref::CrefEvent>(brain, kLoseEvent, "board");
  v.tutorial = Orvik::Cref::FindOrOwnValue<Orvik::Cref::CrefBOOL>(brain, kTutorial, "board", true);
  v.incomeUpgrade = Orvik::Cref::FindOrOwnValue<Orvik::Cref::CrefINT>(brain, kIncomeUpgrade, "board", 0);
  v.boardSpeed = Orvik::Cref::FindOrOwnValue<Orvik::Cref::CrefFLOAT>(brain, kBoardSpeed, "board", kDefaultBoardSpeed);
  return v;
}

// A linear search that passes over handles whose point is gone. It returns the first match, or
// null for an unknown id, which callers use to skip stale references in the content. It sees
// nothing until BuildPoints has filled the list.
PlacementPoint* Board::Point(std::int32_t id) const {
  for (const auto& h : points) {
    if (PlacementPoint* p = h.Get(); p && p->id == id) return p;
  }
  return nullptr;
}

namespace {

// The managers, not initialised, and the gear and part templates they spawn from; returns the
// object that holds them.
SceneObject& BuildManagers(engine::Scene& scene, SceneObject* parent, std::shared_ptr<const BoardAssets> assets,
                           const BoardValues& values, Board& out) {
  KeepTeethAmongThemselves(scene.Physics());
  // One registry serves both the gear manager and the part manager. Its functions hold the assets,
  // so sharing it also keeps the assets alive for as long as either manager exists.
  auto templates = std::make_shared<engine::TemplateRegistry>();
  RegisterTemplates(*templates, assets, values);
  SceneObject& managers = scene.CreateObject("BoardManagers", parent);
  out.mergeManager = engine::Handle<MergeManager>(&Manager<MergeManager>(scene, managers, "MergeManager"));
  auto& gears = Manager<GearManager>(scene, managers, "GearManager");
  gears.gearsToSpawn = {kGearTemplate};
  gears.mainGearTemplate = kMainGearTemplate;
  gears.tutorialBool = values.tutorial;
  gears.templates = templates;
  out.gearManager = engine::Handle<GearManager>(&gears);
  auto& parts = Manager<GearPartManager>(scene, managers, "GearPartManager");
  // Names and data are pushed in step, so the index in both lists is the part level.
  for (int level = 0; level < assets->LevelCount(); ++level) {
    parts.gearParts.push_back(PartTemplateName(level));
    // A raw pointer, valid because this manager also holds the templates and, through them, the
    // assets.
    parts.gearPartDatas.push_back(assets->partDatas[static_cast<std::size_t>(level)].get());
  }
  parts.gearPartLevel = values.gearPartLevel;
  parts.templates = templates;
  out.gearPartManager = engine::Handle<GearPartManager>(&parts);
  out.multiplierGearManager =
      engine::Handle<MultiplierGearManager>(&Manager<MultiplierGearManager>(scene, managers, "MultiplierGearManager"));
  return managers;
}

// The board's light, then the board with its save handler and its points, linked to their neighbours.
void BuildPoints(engine::Scene& scene, SceneObject* parent, const BoardAssets& assets, const BoardValues& values,
                 Board& out) {
  SceneObject& light = scene.CreateObject("BoardLight", parent);
  // The direction is normalised because the look rotation expects a unit vector. The light points
  // mostly downwards, so +z serves as the up hint: it lies further from that direction than +y
  // does.
  light.SetRotation(glm::quatLookAtLH(glm::normalize(glm::vec3(0.35f, -1.0f, 0.55f)), glm::vec3(0, 0, 1)));
  light.AddComponent<engine::Light>();

  const BoardDef& def = assets.board;
  SceneObject& boardObject = scene.CreateObject("Board", parent);
  // Points keep their authored positions and the scale is applied to their parent. The extras use
  // the same factor, so lids and multipliers stay aligned with the points.
  boardObject.SetLocalScale(glm::vec3(def.scale));
  // The box is measured in unscaled board units; the object's transform applies the scale when the
  // world corners are asked for.
  boardObject.AddComponent<BoardBounds>().Fit(def, assets.gear);
  auto& board = boardObject.AddComponent<PlacementPointManager>();
  auto& save = boardObject.AddComponent<PlacementPointSaveHandler>();
  // The manager and its save handler refer to each other, so both are created before either is
  // wired.
  save.placementPointManager = engine::Handle<PlacementPointManager>(&board);
  save.tutorial = values.tutorial;
  board.saveHandler = engine::Handle<PlacementPointSaveHandler>(&save);
  board.loseEvent = values.loseEvent;
  // Creates every point before any is linked, because a point can name one that comes later. On
  // the full 6 by 10 board, point 0 lists 1 and 6, and neither exists while 0 is being built.
  for (const BoardPointDef& p : def.points) {
    PlacementPoint& point =
        BuildPoint(scene, boardObject, p, assets.gear.radius, ("Point" + std::to_string(p.id)).c_str());
    board.placementPoints.emplace_back(&point);
  }
  // Must come before the linking, which searches this list by id.
  out.points = board.placementPoints;
  for (std::size_t i = 0; i < def.points.size(); ++i) {
    for (std::int32_t n : def.points[i].neighbours) {
      // Indexing by i works because the loop above made exactly one point per definition, in the
      // same order. A neighbour that is not found is left out.
      if (PlacementPoint* neighbour = out.Point(n)) out.points[i]->neighbours.emplace_back(neighbour);
    }
  }
  out.root = boardObject.Self();
  out.placementPointManager = engine::Handle<PlacementPointManager>(&board);
  out.saveHandler = engine::Handle<PlacementPointSaveHandler>(&save);
}

// The rotation driver with the tap speed-up, beside the other managers.
void BuildRotation(engine::Scene& scene, SceneObject& managers, const BoardValues& values, Board& out) {
  // Runs after the points are built: the rotator takes the placement point manager's handle from
  // the board, and before that step it would be empty.
  auto& rotator = Manager<GearRotator>(scene, managers, "GearRotator");
  rotator.placementPointManager = out.placementPointManager;
  rotator.rotateAmount = values.boardSpeed;
  auto& controller = rotator.Object().AddComponent<GearController>();
  controller.gearRotator = engine::Handle<GearRotator>(&rotator);
  auto& speedUp = Manager<RotationSpeedHandler>(scene, managers, "RotationSpeedHandler");
  // The same value the rotator reads, so a speed set by the tap handler reaches the rotation
  // without a link between the two.
  speedUp.speed = values.boardSpeed;
  out.gearRotator = engine::Handle<GearRotator>(&rotator);
  out.gearController = engine::Handle<GearController>(&controller);
  out.rotationSpeedHandler = engine::Handle<RotationSpeedHandler>(&speedUp);
}

GhostGear& BuildGhost(engine::Scene& scene, SceneObject& extras, const GearTemplateDef& gear) {
  SceneObject& ghost = scene.CreateObject("GhostGear", &extras);
  // The component sits on the outer object, which stays active, and just the child below is
  // hidden. Hiding the outer object instead would take the component with it.
  auto& ghostGear = ghost.AddComponent<GhostGear>();
  SceneObject& preview = scene.CreateObject("Preview", &ghost);
  Material see{"ghost", {0.95f, 0.97f, 1.0f, 0.38f}};
  see.unlit = true;
  // A little larger than a real gear in radius and thickness, so the see-through shape shows
  // around the gear it is drawn over.
  preview.AddComponent<MeshRenderer>(engine::GearMesh{12, gear.radius * 1.08f, 0.2f, gear.thickness * 1.3f, 0}, see);
  preview.SetActive(false);
  ghostGear.root = preview.Self();
  return ghostGear;
}

ThrashBin& BuildThrashBin(engine::Scene& scene, SceneObject& extras, const BoardDef& def, float radius) {
  // The bin reuses the ordinary point, so a definition is made up for it with just an id and a
  // position; the other fields keep their defaults.
  BoardPointDef binDef;
  binDef.id = def.thrashBinId;
  // The content may have no bin, and reading an empty optional here would be undefined; the caller
  // checks for it first.
  binDef.at = *def.thrashBin;
  // This point is not added to the board's list or to the placement point manager, so a search by
  // id does not find it there.
  PlacementPoint& binPoint = BuildPoint(scene, extras, binDef, radius, "ThrashBinPoint");
  SceneObject& look = scene.CreateObject("Bin", &binPoint.Object());
  look.SetLocalPosition({0, -0.2f, 0});
  look.AddComponent<MeshRenderer>(engine::DiscMesh{radius * 0.95f, 0.1f, 48, radius * 0.7f},
                                  Material{"bin", {0.62f, 0.18f, 0.16f, 1}});
  SceneObject& cross = scene.CreateObject("BinMark", &binPoint.Object());
  cross.SetLocalPosition({0, -0.18f, 0});
  cross.SetLocalRotation(TurnY(45));
  cross.AddComponent<MeshRenderer>(engine::BoxMesh{{radius * 1.1f, 0.04f, 0.16f}},
                                   Material{"bin", {0.85f, 0.3f, 0.25f, 1}});
  auto& bin = binPoint.Object().AddComponent<ThrashBin>();
  bin.point = engine::Handle<PlacementPoint>(&binPoint);
  bin.puffParticle.count = 40;
  bin.puffParticle.coneDegrees = 180;
  bin.puffParticle.startColor = {0.85f, 0.85f, 0.85f, 1};
  bin.puffParticle.endColor = {0.5f, 0.5f, 0.5f, 0};
  return bin;
}

// The area's badge, lying on the lid: its price, or "FREE" with an ad mark. It never takes the
// pointer, so a tap on it reaches the lid below.
void BuildBadge(engine::Scene& scene, SceneObject& lid, UnlockerPlacementPoint& unlocker, float top) {
  SceneObject& badge = scene.CreateObject("Badge", &lid);
  // The caller passes half the lid's height, so the badge floats 0.02 above the lid: with a lid
  // 0.5 high, at 0.27.
  badge.SetLocalPosition({0, top + 0.02f, 0});
  badge.SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
  auto& root = badge.AddComponent<engine::ui::Root>(glm::vec2(260, 110));
  root.space = engine::ui::RootSpace::World;
  root.worldHeight = 0.75f;
  root.blocksPointer = false;
  // The badge is a child of the lid and disappears along with it.
  unlocker.priceRoot = badge.Self();
  struct Face {
    const char* name;
    Color fill;
    const char* text;
  };
  const Face faces[] = {{"PriceImage", {0.96f, 0.75f, 0.2f, 1}, " "}, {"FreeImage", {0.3f, 0.75f, 0.4f, 1}, "FREE AD"}};
  for (const Face& f : faces) {
    SceneObject& face = engine::ui::CreateNode(scene, f.name, &badge, engine::ui::NodeDef::Fill());
    face.AddComponent<engine::ui::Panel>(f.fill, 40.0f).pointerTarget = false;
    SceneObject& text = engine::ui::CreateNode(scene, "Text", &face, engine::ui::NodeDef::Fill(8));
    auto& label = text.AddComponent<engine::ui::Label>(f.text, 70.0f, Color{0.1f, 0.08f, 0.05f, 1});
    label.wrap = false;
    // Both faces start hidden, so neither a price nor an offer shows until the unlocker picks one.
    face.SetActive(false);
    // Compares addresses, not text. The loop variable is a reference into the same array, so for
    // the first face both sides are one pointer. That face's label is kept because its price is
    // filled in later, while the other text is fixed.
    if (f.name == faces[0].name) {
      unlocker.priceImage = face.Self();
      unlocker.priceText = engine::Handle<engine::ui::Label>(&label);
    } else {
      unlocker.freeImage = face.Self();
    }
  }
}

// A locked area: a lid over its points (or its multiplier gear) that the tap ray hits, and its
// badge. Points under a lid are built placeable; the handler locks them at start-up.
UnlockerPlacementPoint& BuildArea(engine::Scene& scene, SceneObject& parent, const BoardAreaDef& def, std::size_t index,
                                  const BoardDef& board, const GearTemplateDef& gear, const Board& out) {
  // The corners start inverted, so the first piece found sets both of them and later ones widen
  // the box.
  glm::vec2 lo(1e9f), hi(-1e9f);
  // Short of half the spacing of points, so neighbouring lids show a gap between them.
  float margin = gear.radius - 0.07f;
  for (std::int32_t id : def.points) {
    if (const BoardPointDef* p = board.Find(id)) {
      lo = glm::min(lo, p->at);
      hi = glm::max(hi, p->at);
    }
  }
  if (def.multiplier) {
    // The multiplier is an index into the content's list, not an id, and here it is used without a
    // range check.
    const glm::vec2 at = board.multipliers[static_cast<std::size_t>(*def.multiplier)].at;
    lo = glm::min(lo, at);
    hi = glm::max(hi, at);
    // The multiplier gear is 1.3 times as large, so its lid needs more room: at gear radius 1 the
    // margin is 1.4, which covers the gear with 0.1 to spare.
    margin = gear.radius * 1.3f + 0.1f;
  }
  SceneObject& object = scene.CreateObject("Area" + std::to_string(index), &parent);
  auto& unlocker = object.AddComponent<UnlockerPlacementPoint>();
  unlocker.isAdvertable = def.advertised;
  unlocker.openPrice = def.price;
  unlocker.type = def.multiplier ? UnlockerPlacementPoint::UnlockerType::multiplierPoint
                                 : UnlockerPlacementPoint::UnlockerType::placementPoint;
  for (std::int32_t id : def.points) {
    if (PlacementPoint* p = out.Point(id)) unlocker.hidingPlacementPoint.emplace_back(p);
  }
  // The same index serves for the built gears, which works because they were made in the content's
  // order, and before the areas.
  if (def.multiplier) unlocker.multiplierGear = out.multiplierGears[static_cast<std::size_t>(*def.multiplier)];

  constexpr float kHeight = 0.5f;
  // Example with gear radius 1, so a margin of 0.93: points at x 0 and 2 give a middle of 1 and a
  // width of 3.86. A lid over a single point is 1.86 wide, and two such lids side by side leave a
  // gap of 0.14.
  const glm::vec2 mid = (lo + hi) * 0.5f;
  const glm::vec3 size(hi.x - lo.x + 2 * margin, kHeight, hi.y - lo.y + 2 * margin);
  // A multiplier's lid sits a little higher, so where it meets a neighbouring lid it stays on top.
  object.SetLocalPosition({mid.x, def.multiplier ? 0.09f : 0.05f, mid.y});
  object.SetLayer(kGearLayer);
  // The tap ray hands over the object its collider is on: the unlocker's own.
  unlocker.collider = engine::Handle<engine::Collider>(&object.AddComponent<engine::BoxCollider>(size));
  // The visible lid is a child, apart from the object with the collider and the unlocker, so it
  // can be hidden or animated while the unlocker stays active.
  SceneObject& lid = scene.CreateObject("Lid", &object);
  Material slate{"area", def.advertised ? Color{0.24f, 0.33f, 0.3f, 1} : Color{0.2f, 0.22f, 0.28f, 1}};
  slate.gloss = 0.2f;
  lid.AddComponent<MeshRenderer>(engine::BoxMesh{size}, slate);
  SceneObject& edge = scene.CreateObject("Edge", &lid);
  // As tall as the lid but 0.23 lower and 0.06 wider on each side, it shows as a dark rim around
  // the lid's lower half. Two rims take 0.12 of the 0.14 between neighbouring lids at gear radius
  // 1.
  edge.SetLocalPosition({0, -kHeight * 0.5f + 0.02f, 0});
  edge.AddComponent<MeshRenderer>(engine::BoxMesh{size + glm::vec3(0.12f, 0, 0.12f)},
                                  Material{"areaEdge", {0.12f, 0.13f, 0.16f, 1}});
  unlocker.root = lid.Self();
  BuildBadge(scene, lid, unlocker, kHeight * 0.5f);

  unlocker.unlockBlast.count = 60;
  unlocker.unlockBlast.coneDegrees = 180;
  unlocker.unlockBlast.speed = 5;
  // Follows the shorter side, so the burst starts within the lid even when that is long and
  // narrow: 1.86 by 3.86 gives a radius of about 0.74.
  unlocker.unlockBlast.emitRadius = std::min(size.x, size.z) * 0.4f;
  unlocker.unlockBlast.startColor = {0.75f, 0.78f, 0.9f, 1};
  unlocker.unlockBlast.endColor = {0.95f, 0.8f, 0.3f, 0};
  // Completes the link in both directions. An area over plain points has an empty handle here and
  // skips this.
  if (MultiplierGear* m = unlocker.multiplierGear.Get())
    m->unlocker = engine::Handle<UnlockerPlacementPoint>(&unlocker);
  return unlocker;
}

// The handler beside the managers and the areas over the board, each in its own list in the
// content's order.
void BuildAreas(engine::Scene& scene, SceneObject& managers, SceneObject& extras, const BoardAssets& assets,
                Board& out) {
  auto& handler = Manager<UnlockerHandler>(scene, managers, "UnlockerHandler");
  out.unlockerHandler = engine::Handle<UnlockerHandler>(&handler);
  const BoardDef& def = assets.board;
  for (std::size_t i = 0; i < def.areas.size(); ++i) {
    UnlockerPlacementPoint& u = BuildArea(scene, extras, def.areas[i], i, def, assets.gear, out);
    // The board's list holds all areas in the content's order, so its index matches the content's,
    // while the handler's two lists are each numbered on their own.
    out.unlockers.emplace_back(&u);
    auto& list = u.type == UnlockerPlacementPoint::UnlockerType::multiplierPoint ? handler.multiplierPoints
                                                                                 : handler.unlockerPlacementPoints;
    list.emplace_back(&u);
  }
}

// What turns and sits around the points: the rotation driver, the merge preview, the multiplier
// gears, the locked areas and the trash bin.
void BuildExtras(engine::Scene& scene, SceneObject* parent, SceneObject& managers, const BoardAssets& assets,
                 const BoardValues& values, Board& out) {
  // The order inside matters: the multipliers look up points, and the areas in turn look up both
  // points and multipliers.
  BuildRotation(scene, managers, values, out);
  const BoardDef& def = assets.board;
  SceneObject& extras = scene.CreateObject("BoardExtras", parent);
  // Must equal the scale of the board object, because lids, multipliers and the bin use the same
  // authored coordinates as the points.
  extras.SetLocalScale(glm::vec3(def.scale));
  out.ghostGear = engine::Handle<GhostGear>(&BuildGhost(scene, extras, assets.gear));
  for (const BoardMultiplierDef& m : def.multipliers) {
    MultiplierGear& multiplier = BuildMultiplier(scene, extras, m, assets.gear, out);
    // Goes through the handle in the board, so the managers must have been built already.
    out.multiplierGearManager->multiplierGears.emplace_back(&multiplier);
    out.multiplierGears.emplace_back(&multiplier);
  }
  BuildAreas(scene, managers, extras, assets, out);
  if (def.thrashBin) out.thrashBin = engine::Handle<ThrashBin>(&BuildThrashBin(scene, extras, def, assets.gear.radius));
}

}  // namespace

Board BuildBoard(engine::Scene& scene, SceneObject* parent, std::shared_ptr<const BoardAssets> assets,
                 const BoardValues& values) {
  // Stays open while all three steps below run and ends on return, which comes before InitBoard is
  // called.
  engine::Scene::BuildScope scope(scene);
  Board out;
  // Takes the shared pointer itself, because the templates outlive this call; the two steps after
  // it just read the assets and get a reference.
  SceneObject& managers = BuildManagers(scene, parent, assets, values, out);
  BuildPoints(scene, parent, *assets, values, out);
  BuildExtras(scene, parent, managers, *assets, values, out);
  return out;
}

// Starts the managers in a fixed order, with the points after the gear and part managers that
// supply what is placed on them. A handle that is empty or whose manager is gone is skipped, so a
// partly filled board can be passed.
void InitBoard(const Board& board) {
  if (MergeManager* m = board.mergeManager.Get()) m->Init();
  if (GearManager* g = board.gearManager.Get()) g->Init();
  if (GearPartManager* p = board.gearPartManager.Get()) p->Init();
  if (MultiplierGearManager* m = board.multiplierGearManager.Get()) m->Init();
  if (PlacementPointManager* p = board.placementPointManager.Get()) p->Init();
  if (UnlockerHandler* u = board.unlockerHandler.Get()) {
    // The saved unlocks are loaded before the handler starts, so they are there when it decides
    // which areas to lock. It comes last because it locks points that the point manager has set up
    // by then.
    UnlockerSaveLoad::Load();
    u->Init();
  }
}
