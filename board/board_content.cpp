/*
 * Turns level JSON into checked definitions: BoardDef::FromJson for a board,
 * GearTemplateDef::FromJson for a gear template. The small readers at the top each check one
 * field, Point and Area check one entry on its own, and rules that span entries are checked in
 * BoardDef::FromJson. That method reads points, then multipliers, then areas, then the bin,
 * because later sections refer to earlier ones. The first problem ends the read, and its message
 * starts with the source and names the entry, so a caller gets either a whole definition or an
 * error. Nothing is kept between calls.
 */
#include "board/board_content.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "engine/platform/json_int.h"

namespace {

using engine::Fail;
using nlohmann::json;

std::string Where(std::string_view source, const std::string& what) { return std::string(source) + ": " + what; }

// Only a missing field gives the fallback; a field that is present with the wrong type, null
// included, is an error. The size is checked as a double, before narrowing to float, and the bound
// is inclusive: 1e6 passes, 2e6 fails.
engine::Result<float> Number(const json& object, const char* name, float fallback, const std::string& where) {
  auto it = object.find(name);
  if (it == object.end()) return fallback;
  if (!it->is_number() || !std::isfinite(it->get<double>()) || std::abs(it->get<double>()) > 1e6) {
    return Fail(where + ": \"" + name + "\" must be a finite number");
  }
  return it->get<float>();
}

// Here where must already name the field, since the message only adds the complaint to it; Number,
// IntList, At and Bool add the name themselves. A value written as 3.0 is refused, because the
// JSON library stores it as a floating-point number.
engine::Result<std::int32_t> Int(const json& j, const std::string& where) {
  if (!j.is_number_integer()) return Fail(where + " must be a whole number");
  const std::optional<std::int32_t> v = engine::JsonInt32(j);
  if (!v) return Fail(where + " is out of range");
  return *v;
}

// A missing list and an empty one both come back empty, so callers cannot tell them apart. Order
// and duplicates are kept; callers that forbid repeats check for them.
engine::Result<std::vector<std::int32_t>> IntList(const json& object, const char* name, const std::string& where) {
  std::vector<std::int32_t> out;
  auto it = object.find(name);
  if (it == object.end()) return out;
  if (!it->is_array()) return Fail(where + ": \"" + name + "\" must be a list of whole numbers");
  for (const json& v : *it) {
    auto n = Int(v, where + ": \"" + name + "\"");
    if (!n) return Fail(n.ErrorMessage());
    out.push_back(*n);
  }
  return out;
}

// Unlike the other field readers this one has no fallback: the position is required. The second
// number is the board's z but lands in the vector's y, so [3, -2] becomes x = 3, y = -2.
engine::Result<glm::vec2> At(const json& object, const char* name, const std::string& where) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) {
    return Fail(where + ": \"" + name + "\" must be [x, z]");
  }
  const glm::vec2 v((*it)[0].get<float>(), (*it)[1].get<float>());
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || std::abs(v.x) > 1e4f || std::abs(v.y) > 1e4f) {
    return Fail(where + ": \"" + name + "\" must hold finite numbers");
  }
  return v;
}

engine::Result<bool> Bool(const json& object, const char* name, bool fallback, const std::string& where) {
  auto it = object.find(name);
  if (it == object.end()) return fallback;
  if (!it->is_boolean()) return Fail(where + ": \"" + name + "\" must be true or false");
  return it->get<bool>();
}

// Errors name the point by its list index until the id has been read, and by the id from then on.
// Neighbours and gear are only read here as lists of numbers; their rules are checked in
// BoardDef::FromJson, once the ids of all points are known.
engine::Result<BoardPointDef> Point(const json& j, std::size_t index, std::string_view source) {
  std::string where = Where(source, "point " + std::to_string(index));
  if (!j.is_object()) return Fail(where + " must be an object");
  BoardPointDef p;
  // The contains test has to come first, as indexing a const JSON object with an absent key is not
  // allowed. The failure is wrapped in a Result so that both branches have the same type.
  auto id = j.contains("id") ? Int(j["id"], where + ": \"id\"")
                             : engine::Result<std::int32_t>(Fail(where + ": \"id\" is missing"));
  if (!id) return Fail(id.ErrorMessage());
  p.id = *id;
  where = Where(source, "point " + std::to_string(p.id));
  // A missing type keeps the definition's default. A value that is not a string becomes nullopt
  // and so fails with the same message as an unknown name.
  if (auto it = j.find("type"); it != j.end()) {
    auto type = it->is_string() ? ParsePlacementPointType(it->get<std::string>()) : std::nullopt;
    if (!type) return Fail(where + ": \"type\" must be \"normal\", \"main\" or \"table\"");
    p.type = *type;
  }
  auto at = At(j, "at", where);
  if (!at) return Fail(at.ErrorMessage());
  p.at = *at;
  auto rotate = Number(j, "rotateMultiply", 1, where);
  if (!rotate) return Fail(rotate.ErrorMessage());
  p.rotateMultiply = *rotate;
  auto neighbours = IntList(j, "neighbours", where);
  if (!neighbours) return Fail(neighbours.ErrorMessage());
  p.neighbours = std::move(*neighbours);
  auto gear = IntList(j, "gear", where);
  if (!gear) return Fail(gear.ErrorMessage());
  p.gear = std::move(*gear);
  auto multiplier = Bool(j, "canRotateMultiplier", false, where);
  if (!multiplier) return Fail(multiplier.ErrorMessage());
  p.canRotateMultiplier = *multiplier;
  auto placeable = Bool(j, "placeable", true, where);
  if (!placeable) return Fail(placeable.ErrorMessage());
  p.placeable = *placeable;
  return p;
}

engine::Result<BoardAreaDef> Area(const json& a, const std::string& where) {
  if (!a.is_object()) return Fail(where + " must be an object");
  BoardAreaDef def;
  if (auto it = a.find("price"); it != a.end()) {
    // The JSON parser stores non-negative integers as unsigned, while a document built in code may
    // hold them as signed, hence the second test. Unsigned values skip the signed read, so prices
    // above the int64 range are still accepted.
    if (!it->is_number_unsigned() && !(it->is_number_integer() && it->get<std::int64_t>() >= 0))
      return Fail(where + ": \"price\" must be a whole number of 0 or more");
    def.price = it->get<std::uint64_t>();
  }
  auto advertised = Bool(a, "advertised", false, where);
  if (!advertised) return Fail(advertised.ErrorMessage());
  def.advertised = *advertised;
  auto points = IntList(a, "points", where);
  if (!points) return Fail(points.ErrorMessage());
  def.points = std::move(*points);
  if (auto it = a.find("multiplier"); it != a.end()) {
    auto index = Int(*it, where + ": \"multiplier\"");
    if (!index) return Fail(index.ErrorMessage());
    def.multiplier = *index;
  }
  // Equal sides mean both or neither were given. Points [4] with multiplier 0 compares false with
  // false and fails; multiplier 0 alone compares true with false and passes, since index 0 still
  // counts as given.
  if (def.points.empty() == !def.multiplier) return Fail(where + " must cover either \"points\" or one \"multiplier\"");
  return def;
}

}  // namespace

// The pointer refers into points, so it holds only while that vector is neither changed nor
// destroyed.
const BoardPointDef* BoardDef::Find(std::int32_t id) const {
  for (const BoardPointDef& p : points) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

engine::Result<BoardDef> BoardDef::FromJson(const json& j, std::string_view source) {
  if (!j.is_object()) return Fail(Where(source, "expected an object at the top"));
  BoardDef board;
  auto scale = Number(j, "scale", 1, std::string(source));
  if (!scale) return Fail(scale.ErrorMessage());
  if (*scale <= 0) return Fail(Where(source, "\"scale\" must be above 0"));
  board.scale = *scale;
  auto points = j.find("points");
  if (points == j.end() || !points->is_array() || points->empty()) {
    return Fail(Where(source, "\"points\" must be a list of at least one point"));
  }
  // Collects every point id, first to refuse duplicates, then to check neighbours and the bin's
  // id.
  std::set<std::int32_t> ids;
  for (std::size_t i = 0; i < points->size(); ++i) {
    auto p = Point((*points)[i], i, source);
    if (!p) return Fail(p.ErrorMessage());
    if (!ids.insert(p->id).second) return Fail(Where(source, "two points have the id " + std::to_string(p->id)));
    board.points.push_back(std::move(*p));
  }
  // Needs its own pass, because a point may list a neighbour that comes later in the file. A link
  // is checked from the listing side only: point 1 may name 2 without 2 naming 1.
  for (const BoardPointDef& p : board.points) {
    const std::string where = Where(source, "point " + std::to_string(p.id));
    std::set<std::int32_t> seen;
    for (std::int32_t n : p.neighbours) {
      if (n == p.id) return Fail(where + " lists itself as a neighbour");
      if (!ids.count(n)) return Fail(where + " lists the neighbour " + std::to_string(n) + ", which is no point");
      if (!seen.insert(n).second) return Fail(where + " lists the neighbour " + std::to_string(n) + " twice");
    }
    if (p.gear.size() > 6) return Fail(where + ": a gear holds at most six parts");
    if (!p.gear.empty() && p.type == PlacementPointType::main)
      return Fail(where + ": the main point makes its own gear");
  }
  if (auto list = j.find("multipliers"); list != j.end()) {
    if (!list->is_array()) return Fail(Where(source, "\"multipliers\" must be a list"));
    // Shared by all multipliers, so a point is served at most once on the whole board. It also
    // catches a repeat within one list: [3, 3] fails at the second 3.
    std::set<std::int32_t> served;
    for (std::size_t i = 0; i < list->size(); ++i) {
      const json& m = (*list)[i];
      const std::string where = Where(source, "multiplier " + std::to_string(i));
      if (!m.is_object()) return Fail(where + " must be an object");
      BoardMultiplierDef def;
      auto at = At(m, "at", where);
      if (!at) return Fail(at.ErrorMessage());
      def.at = *at;
      auto factor = Number(m, "multiplier", 2, where);
      if (!factor) return Fail(factor.ErrorMessage());
      if (*factor <= 0) return Fail(where + ": \"multiplier\" must be above 0");
      def.multiplier = *factor;
      // This list hides the outer set of point ids until the end of the loop body, so existence is
      // tested through board.Find instead.
      auto ids = IntList(m, "points", where);
      if (!ids) return Fail(ids.ErrorMessage());
      if (ids->empty()) return Fail(where + ": \"points\" must name at least one point");
      for (std::int32_t id : *ids) {
        const BoardPointDef* p = board.Find(id);
        const std::string point = "point " + std::to_string(id);
        if (!p) return Fail(where + " serves " + point + ", which does not exist");
        if (p->type != PlacementPointType::normal) return Fail(where + " serves " + point + ", which is not normal");
        if (!served.insert(id).second) return Fail(where + ": " + point + " is served twice");
      }
      def.points = std::move(*ids);
      board.multipliers.push_back(std::move(def));
    }
  }
  if (auto list = j.find("areas"); list != j.end()) {
    if (!list->is_array()) return Fail(Where(source, "\"areas\" must be a list"));
    // Keeps the area's index along with the point so the message can name the earlier claim: if
    // areas 0 and 2 both list point 5, area 2 fails and area 0 is named.
    std::map<std::int32_t, std::size_t> covered;  // point id -> area
    std::set<std::int32_t> guarded;               // multiplier indices
    for (std::size_t i = 0; i < list->size(); ++i) {
      const std::string where = Where(source, "area " + std::to_string(i));
      auto area = Area((*list)[i], where);
      if (!area) return Fail(area.ErrorMessage());
      for (std::int32_t id : area->points) {
        const BoardPointDef* p = board.Find(id);
        const std::string point = "point " + std::to_string(id);
        if (!p) return Fail(where + " covers " + point + ", which does not exist");
        if (p->type != PlacementPointType::normal)
          return Fail(where + " covers " + point + ", which is a " +
                      (p->type == PlacementPointType::main ? "main" : "table") +
                      " point; areas cover normal points only");
        if (auto [it, added] = covered.emplace(id, i); !added)
          return Fail(where + " covers " + point + ", which area " + std::to_string(it->second) + " covers already");
      }
      // The value is a zero-based position in board.multipliers, which must therefore be complete
      // by now. With two multipliers, 0 and 1 are valid and 2 fails.
      if (area->multiplier) {
        const std::int32_t m = *area->multiplier;
        if (m < 0 || static_cast<std::size_t>(m) >= board.multipliers.size())
          return Fail(where + " guards multiplier " + std::to_string(m) + ", which does not exist");
        if (!guarded.insert(m).second)
          return Fail(where + " guards multiplier " + std::to_string(m) + ", which another area guards already");
      }
      board.areas.push_back(std::move(*area));
    }
  }
  if (auto bin = j.find("thrashBin"); bin != j.end()) {
    const std::string where = Where(source, "thrashBin");
    if (!bin->is_object()) return Fail(where + " must be an object");
    auto at = At(*bin, "at", where);
    if (!at) return Fail(at.ErrorMessage());
    board.thrashBin = *at;
    if (bin->contains("id")) {
      auto id = Int((*bin)["id"], where + ": \"id\"");
      if (!id) return Fail(id.ErrorMessage());
      board.thrashBinId = *id;
    }
    // Runs whether or not the file gave an id, so the default bin id must be free as well. Without
    // a thrashBin section the check is skipped.
    if (ids.count(board.thrashBinId)) {
      return Fail(where + ": the id " + std::to_string(board.thrashBinId) + " is taken by a point");
    }
  }
  return board;
}

engine::Result<GearTemplateDef> GearTemplateDef::FromJson(const json& j, std::string_view source) {
  if (!j.is_object()) return Fail(Where(source, "expected an object at the top"));
  GearTemplateDef def;
  const std::string where(source);
  struct Field {
    const char* name;
    float* value;
    float min, max;
  };
  // Each row points into def, whose current value serves as the fallback and is then overwritten.
  // Both bounds are inclusive, and a default has to pass them too.
  const Field fields[] = {
      {"radius", &def.radius, 0.1f, 10},
      {"innerRadius", &def.innerRadius, 0, 10},
      {"thickness", &def.thickness, 0.01f, 5},
      {"toothDepth", &def.toothDepth, 0, 2},
      {"teethDistance", &def.teethDistance, 0, 10},
      {"teethRadius", &def.teethRadius, 0.01f, 5},
  };
  for (const Field& f : fields) {
    auto v = Number(j, f.name, *f.value, where);
    if (!v) return Fail(v.ErrorMessage());
    if (*v < f.min || *v > f.max) return Fail(where + ": \"" + f.name + "\" is out of range");
    *f.value = *v;
  }
  // Waits until the loop is done because either radius may come from the file or from the
  // defaults; setting just one of them can break the rule. Equal radii fail.
  if (def.innerRadius >= def.radius) return Fail(where + ": \"innerRadius\" must be below \"radius\"");
  if (auto it = j.find("teethPerPart"); it != j.end()) {
    if (!it->is_number_integer() || it->get<int>() < 0 || it->get<int>() > 16) {
      return Fail(where + ": \"teethPerPart\" must be a whole number from 0 to 16");
    }
    def.teethPerPart = it->get<int>();
  }
  if (auto it = j.find("requiredRoundsForMoneyGain"); it != j.end()) {
    if (!it->is_number_integer() || it->get<int>() < 1 || it->get<int>() > 1000) {
      return Fail(where + ": \"requiredRoundsForMoneyGain\" must be a whole number from 1 to 1000");
    }
    def.requiredRoundsForMoneyGain = it->get<int>();
  }
  if (auto it = j.find("partPointAngles"); it != j.end()) {
    if (!it->is_array() || it->size() != 6) return Fail(where + ": \"partPointAngles\" must list six angles");
    // The file's list replaces the default one as a whole; without the clear, the six new angles
    // would be appended to whatever it held.
    def.partPointAngles.clear();
    for (const json& a : *it) {
      if (!a.is_number() || !std::isfinite(a.get<double>()))
        return Fail(where + ": \"partPointAngles\" must be numbers");
      def.partPointAngles.push_back(a.get<float>());
    }
  }
  // Pairs each field name with the colour it fills, so both share one check. A missing field
  // leaves its default colour in place.
  for (const auto& [name, color] :
       {std::pair{"hubColor", &def.hubColor}, std::pair{"mainHubColor", &def.mainHubColor}}) {
    if (auto it = j.find(name); it != j.end()) {
      auto c = it->is_string() ? engine::ParseColor(it->get<std::string>()) : std::nullopt;
      if (!c) return Fail(where + ": \"" + name + "\" must be a colour such as \"#8a8f99\"");
      *color = *c;
    }
  }
  return def;
}
