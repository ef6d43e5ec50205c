#pragma once
// Draws the 3D scene: every camera in rising depth (overlay cameras keep the colour below and
// clear only depth), each drawing the mesh renderers and particle bursts on the layers its
// CameraCulling allows. Opaque surfaces first, then see-through ones far to near, then
// particles. One soft directional light with a sky/ground ambient (engine/graphics/light.h).
// Budget: once its scratch lists have grown to the scene, a frame allocates nothing
// (bench/render_bench, BM_SceneDraw).
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/graphics/color.h"
#include "engine/render/mesh_cache.h"
#include "engine/render/shader_program.h"
#include "engine/result.h"

namespace engine {

class Camera;
class CameraCulling;
class Light;
class MeshRenderer;
class ParticleBurst;
class Scene;
class SceneObject;

struct RenderStats {
  int cameras = 0;
  int meshDraws = 0;  ///< draw calls; equal opaque meshes share one
  int meshes = 0;     ///< renderers drawn
  int particles = 0;
};

class SceneRenderer {
 public:
  static Result<std::unique_ptr<SceneRenderer>> Create();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  /// Draws into the current framebuffer of `size` pixels. Without a camera the screen is
  /// cleared to `emptyColor`.
  void Draw(const Scene& scene, glm::ivec2 size);
  const RenderStats& Stats() const { return stats_; }
  Color emptyColor{0.07f, 0.08f, 0.10f, 1};

  /// What one renderer gives its instance of a batched draw.
  struct Instance {
    float model[16];
    float normal[9];
    float color[4];
    float surface[3];  ///< emission, gloss, unlit
  };

 private:
  struct Batched {
    const GpuMesh* mesh;
    bool mirrored;
    float depth;
    std::uint32_t order;  // arrival, so see-through ones at equal depth keep scene order
    Instance instance;
  };
  /// What one camera sees, worked out once and read by each step of its draw.
  struct View {
    glm::mat4 view;
    glm::mat4 viewProjection;
    glm::vec3 eye;
    const CameraCulling* culling;
    bool Draws(const SceneObject& object) const;
  };

  SceneRenderer() = default;
  void DrawCamera(const Scene& scene, const Camera& camera, bool first);
  // The steps of one camera, in this order.
  void CollectMeshes(const Scene& scene, const View& view);
  void UploadInstances();
  void DrawMeshes(const Scene& scene, const View& view);
  void DrawParticles(const Scene& scene, const View& view);
  void DrawRun(const Batched& first, std::size_t base, std::size_t count);
  void PointInstances(std::size_t first);

  ShaderProgram lit_;
  ShaderProgram sprites_;
  MeshCache meshes_;
  unsigned spriteArray_ = 0, spriteBuffer_ = 0;
  std::vector<float> spriteVertices_;
  RenderStats stats_;
  struct Uniforms {
    int viewProjection, lightDirection, lightColor, sky, ground, eye;
  } u_{};
  unsigned instanceBuffer_ = 0;
  std::size_t instanceCapacity_ = 0;
  // Scratch lists, refilled every frame and kept so their storage is reused.
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<MeshRenderer*> renderers_;
  std::vector<ParticleBurst*> bursts_;
  std::vector<Batched> opaque_, clear_;
  std::vector<Instance> instances_;
  int spriteViewProjection_ = -1;
};

}  // namespace engine
