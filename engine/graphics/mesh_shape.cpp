/*
 * Hashes a mesh description field by field, so that equal shapes get equal hashes and can serve as
 * keys in a hash table.
 */
#include "engine/graphics/mesh_shape.h"

#include <functional>
#include <type_traits>

namespace engine {
namespace {

template <typename T>
void Mix(std::size_t& seed, const T& value) {
  // The shifted seed feeds back in, so the order of the calls counts: swapping two fields' values
  // normally changes the result.
  seed ^= std::hash<T>{}(value) + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

}  // namespace

std::size_t MeshShapeHash::operator()(const MeshShape& shape) const {
  // Starting from the variant's index sets shapes of different types apart even when their fields
  // hold equal numbers.
  std::size_t seed = shape.index();
  std::visit(
      [&](const auto& s) {
        using T = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<T, GearMesh>) {
          Mix(seed, s.teeth);
          Mix(seed, s.radius);
          Mix(seed, s.toothDepth);
          Mix(seed, s.thickness);
          Mix(seed, s.holeRadius);
        } else if constexpr (std::is_same_v<T, GearPieceMesh>) {
          Mix(seed, s.index);
          Mix(seed, s.pieces);
          Mix(seed, s.teeth);
          Mix(seed, s.innerRadius);
          Mix(seed, s.radius);
          Mix(seed, s.toothDepth);
          Mix(seed, s.thickness);
          Mix(seed, s.gapDegrees);
        } else if constexpr (std::is_same_v<T, DiscMesh>) {
          Mix(seed, s.radius);
          Mix(seed, s.thickness);
          Mix(seed, s.segments);
          Mix(seed, s.holeRadius);
        } else {
          // Boxes arrive here by elimination; a new alternative without a `size` would not
          // compile.
          Mix(seed, s.size.x);
          Mix(seed, s.size.y);
          Mix(seed, s.size.z);
        }
      },
      shape);
  return seed;
}

}  // namespace engine
