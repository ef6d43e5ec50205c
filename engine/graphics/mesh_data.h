#pragma once
// Triangles on the CPU, ready to upload: flat-shaded where edges are sharp, counter-clockwise
// when seen from the side the normal points to.
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/graphics/mesh_shape.h"

namespace engine {

struct MeshVertex {
  glm::vec3 position{0};
  glm::vec3 normal{0, 1, 0};
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  ///< three per triangle
  glm::vec3 boundsMin{0};
  glm::vec3 boundsMax{0};
};

/// Builds the triangles of a shape. Out-of-range numbers are clamped to the ranges in
/// mesh_shape.h: lengths to at least 0.001, tooth depth to 0.8 of the radius, holes and inner
/// radii to 0.9 of the root of the teeth.
MeshData BuildMesh(const MeshShape& shape);

}  // namespace engine
