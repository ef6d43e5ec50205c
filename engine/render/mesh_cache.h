#pragma once
// GPU buffers of generated meshes, built on first use and shared by every renderer whose shape
// is equal. Lives as long as the GL context.
#include <unordered_map>

#include "engine/graphics/mesh_shape.h"

namespace engine {

struct GpuMesh {
  unsigned vertexArray = 0;
  unsigned vertexBuffer = 0;
  unsigned indexBuffer = 0;
  int indexCount = 0;
};

class MeshCache {
 public:
  MeshCache() = default;
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;
  ~MeshCache();

  const GpuMesh& Get(const MeshShape& shape);
  std::size_t Count() const { return meshes_.size(); }

 private:
  std::unordered_map<MeshShape, GpuMesh, MeshShapeHash> meshes_;
};

}  // namespace engine
