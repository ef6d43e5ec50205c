#pragma once
// Meshes are described, not loaded: a shape is a small value that the renderer turns into GPU
// buffers once and shares between every renderer that uses an equal shape. All shapes lie flat
// on the xz-plane (their axis is +y) and are centred on the origin.
#include <cstddef>
#include <glm/vec3.hpp>
#include <variant>

namespace engine {

/// A toothed gear wheel: a disc with teeth round its rim and an optional hole.
struct GearMesh {
  int teeth = 12;            ///< 3..256
  float radius = 1.0f;       ///< to the tips of the teeth
  float toothDepth = 0.18f;  ///< tip radius minus root radius
  float thickness = 0.3f;    ///< along +y
  float holeRadius = 0.0f;   ///< 0: solid
  friend bool operator==(const GearMesh&, const GearMesh&) = default;
};

/// One of `pieces` equal segments of a toothed ring (a gear part): piece `index` spans the angles
/// from index * 360 / pieces to (index + 1) * 360 / pieces degrees, measured from +x towards +z,
/// less half a gap at either end.
struct GearPieceMesh {
  int index = 0;   ///< 0..pieces-1
  int pieces = 6;  ///< 1..64
  int teeth = 2;   ///< teeth on this piece, 0..64
  float innerRadius = 0.45f;
  float radius = 1.0f;  ///< to the tips of the teeth
  float toothDepth = 0.18f;
  float thickness = 0.3f;
  float gapDegrees = 3.0f;  ///< space left between neighbouring pieces
  friend bool operator==(const GearPieceMesh&, const GearPieceMesh&) = default;
};

/// A flat cylinder (placement points, hubs); with a hole it is a ring (hover highlights).
struct DiscMesh {
  float radius = 0.5f;
  float thickness = 0.1f;
  int segments = 48;  ///< 3..512
  float holeRadius = 0.0f;
  friend bool operator==(const DiscMesh&, const DiscMesh&) = default;
};

struct BoxMesh {
  glm::vec3 size{1, 1, 1};
  friend bool operator==(const BoxMesh&, const BoxMesh&) = default;
};

using MeshShape = std::variant<GearMesh, GearPieceMesh, DiscMesh, BoxMesh>;

struct MeshShapeHash {
  std::size_t operator()(const MeshShape& shape) const;
};

}  // namespace engine
