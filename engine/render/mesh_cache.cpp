/*
 * Uploads a shape's generated mesh to GL on the first request and returns the stored entry after
 * that. A first Get and the destructor both call GL, so the context must be current for them.
 */
#include "engine/render/mesh_cache.h"

#include <GL/glew.h>

#include <cstddef>

#include "engine/graphics/mesh_data.h"

namespace engine {

const GpuMesh& MeshCache::Get(const MeshShape& shape) {
  auto it = meshes_.find(shape);
  if (it != meshes_.end()) return it->second;
  const MeshData data = BuildMesh(shape);
  GpuMesh gpu;
  glGenVertexArrays(1, &gpu.vertexArray);
  glBindVertexArray(gpu.vertexArray);
  glGenBuffers(1, &gpu.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &gpu.indexBuffer);
  // The vertex array records this binding, so it has to be made while that array is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
               data.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  // Unbound so that later index buffer bindings cannot change this array.
  glBindVertexArray(0);
  gpu.indexCount = static_cast<int>(data.indices.size());
  // References into an unordered_map survive later insertions, so a returned mesh stays valid as
  // long as the cache.
  return meshes_.emplace(shape, gpu).first->second;
}

MeshCache::~MeshCache() {
  for (auto& [shape, gpu] : meshes_) {
    glDeleteBuffers(1, &gpu.vertexBuffer);
    glDeleteBuffers(1, &gpu.indexBuffer);
    glDeleteVertexArrays(1, &gpu.vertexArray);
  }
}

}  // namespace engine
