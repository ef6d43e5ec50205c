/*
 * Draws a scene's meshes and particles with OpenGL, once per active camera in rising depth. For
 * each camera, the shown meshes are split into opaque and see-through lists, their instance data
 * goes up in one buffer in that same order, and runs of it are drawn by index; particles follow as
 * blended quads. These steps share member lists and GL state, so their order matters: the sprites
 * rely on the blending and depth mask left by the mesh pass. A current GL context is needed
 * throughout.
 */
#include "engine/render/scene_renderer.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstddef>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <utility>

#include "engine/camera.h"
#include "engine/graphics/camera_culling.h"
#include "engine/graphics/light.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/particle_burst.h"
#include "engine/scene.h"

namespace engine {
namespace {

// Instanced: one draw per mesh shape, the transform and surface of each renderer per instance.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec3 iNormal0;
layout(location = 7) in vec3 iNormal1;
layout(location = 8) in vec3 iNormal2;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec3 iSurface;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec3 vWorld;
flat out vec4 vColor;
flat out vec3 vSurface;
void main() {
  vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
  vColor = iColor;
  vSurface = iSurface;
  gl_Position = uViewProjection * world;
}
)";

// Half-Lambert diffuse and a sky/ground ambient keep the shadow side readable; a weak, wide
// highlight and rim give the teeth some shape without glare.
const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
flat in vec4 vColor;
flat in vec3 vSurface;  // emission, gloss, unlit
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
  vec4 uColor = vColor;
  float uEmission = vSurface.x, uGloss = vSurface.y;
  if (vSurface.z > 0.5) { fragColor = uColor; return; }
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 l = -normalize(uLightDirection);
  vec3 v = normalize(uEye - vWorld);
  float wrap = clamp(dot(n, l) * 0.5 + 0.5, 0.0, 1.0);
  vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
  vec3 h = normalize(l + v);
  float highlight = pow(max(dot(n, h), 0.0), 24.0) * uGloss * 0.5;
  float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.12;
  vec3 c = uColor.rgb * (ambient + uLightColor * wrap * wrap) + uLightColor * highlight + uSky * rim;
  c = mix(c, uColor.rgb, clamp(uEmission, 0.0, 1.0));
  fragColor = vec4(c, uColor.a);
}
)";

// Positions arrive already turned towards the camera in world space; the corner, from -1 to 1 on
// each axis, is passed on to shape the disc.
const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vCorner = aCorner;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Turns the quad into a soft disc: full alpha up to 0.6 of the radius, half at 0.8 and none from
// 1.0 on. Pixels with less alpha than one 8-bit step are discarded.
const char* kSpriteFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float d = length(vCorner);
  float a = vColor.a * (1.0 - smoothstep(0.6, 1.0, d));
  if (a <= 0.003) discard;
  fragColor = vec4(vColor.rgb, a);
}
)";

// Has to agree with the attribute offsets set in Create and with the values DrawParticles appends
// for each vertex.
constexpr int kSpriteFloats = 9;  // position 3, corner 2, colour 4

}  // namespace

// 16 floats of model matrix, 9 of normal matrix, 4 of colour and 3 of surface make 32, or 128
// bytes. Instances are uploaded as raw bytes, so padding would shift what the shader reads.
static_assert(sizeof(SceneRenderer::Instance) == 32 * sizeof(float));

// Builds both shader programs first and passes on the build error if either fails; buffers and the
// sprite vertex array are made only after that.
Result<std::unique_ptr<SceneRenderer>> SceneRenderer::Create() {
  std::unique_ptr<SceneRenderer> r(new SceneRenderer());
  auto lit = ShaderProgram::Build("lit", kLitVertex, kLitFragment);
  if (!lit) return Fail(lit.ErrorMessage());
  auto sprites = ShaderProgram::Build("sprites", kSpriteVertex, kSpriteFragment);
  if (!sprites) return Fail(sprites.ErrorMessage());
  r->lit_ = std::move(*lit);
  r->sprites_ = std::move(*sprites);
  const ShaderProgram& p = r->lit_;
  // Filled by position, so the order here must follow the order of the fields in u_.
  r->u_ = {p.Uniform("uViewProjection"), p.Uniform("uLightDirection"),
           p.Uniform("uLightColor"),     p.Uniform("uSky"),
           p.Uniform("uGround"),         p.Uniform("uEye")};
  glGenBuffers(1, &r->instanceBuffer_);
  r->spriteViewProjection_ = r->sprites_.Uniform("uViewProjection");
  glGenVertexArrays(1, &r->spriteArray_);
  glGenBuffers(1, &r->spriteBuffer_);
  // The vertex array remembers the buffer and layout set here, at byte offsets 0, 12 and 20 of a
  // 36-byte vertex, so drawing sprites later only needs to bind it. Instance attributes differ:
  // they are set again for every run.
  glBindVertexArray(r->spriteArray_);
  glBindBuffer(GL_ARRAY_BUFFER, r->spriteBuffer_);
  const GLsizei stride = kSpriteFloats * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
  glBindVertexArray(0);
  return r;
}

// The deletes act on the current GL context, so it must still be there when this runs.
SceneRenderer::~SceneRenderer() {
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
  if (spriteBuffer_) glDeleteBuffers(1, &spriteBuffer_);
  if (spriteArray_) glDeleteVertexArrays(1, &spriteArray_);
}

void SceneRenderer::Draw(const Scene& scene, glm::ivec2 size) {
  // Reset once per frame, not per camera: an object seen by two cameras counts twice.
  stats_ = {};
  glViewport(0, 0, size.x, size.y);
  cameras_.clear();
  for (Camera* c : scene.Components<Camera>()) {
    if (c->IsActiveAndEnabled()) cameras_.push_back(c);
  }
  // Rising depth, equal depths in scene order. There are few cameras: an insertion sort keeps
  // that order without the buffer std::stable_sort allocates.
  for (std::size_t i = 1; i < cameras_.size(); ++i) {
    // The strict comparison stops at an equal depth, which keeps scene order: depths 1, 0a, 0b
    // become 0a, 1, 0b and then 0a, 0b, 1.
    for (std::size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j) {
      std::swap(cameras_[j], cameras_[j - 1]);
    }
  }
  bool first = true;
  for (const Camera* c : cameras_) {
    DrawCamera(scene, *c, first);
    first = false;
  }
  // With no active camera nothing else would clear the buffer, and the previous picture could show
  // through.
  if (cameras_.empty()) {
    glClearColor(emptyColor.r, emptyColor.g, emptyColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // Puts back plain GL state, so that whatever draws next doesn't inherit the culling, blending or
  // winding of the last batch.
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glDepthMask(GL_TRUE);
}

// A camera with no culling component, or a disabled one, draws every layer.
bool SceneRenderer::View::Draws(const SceneObject& object) const {
  return !culling || !culling->IsActiveAndEnabled() || culling->Draws(object.Layer());
}

// Draws one camera's view over what is already there. Collecting, uploading and drawing must stay
// in this order, as each step reads the lists the one before it filled.
void SceneRenderer::DrawCamera(const Scene& scene, const Camera& camera, bool first) {
  ++stats_.cameras;
  // The lowest camera always clears colour, so an overlay alone still starts from a clean screen.
  if (!camera.overlay || first) {
    glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else {
    // Keeps the colours of earlier cameras but drops their depth, so the overlay's meshes can't be
    // hidden by theirs.
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  View view;
  view.view = camera.View();
  view.viewProjection = camera.Projection() * view.view;
  view.eye = camera.Object().Position();
  view.culling = camera.Object().GetComponent<CameraCulling>();

  CollectMeshes(scene, view);
  UploadInstances();
  DrawMeshes(scene, view);
  DrawParticles(scene, view);
  // The mesh pass turns depth writes off for see-through meshes, and glClear obeys that mask.
  // Without this line the next camera's depth clear would do nothing.
  glDepthMask(GL_TRUE);
}

// Sorts each shown mesh into the opaque or see-through list, with everything its draw needs worked
// out in advance.
void SceneRenderer::CollectMeshes(const Scene& scene, const View& view) {
  renderers_.clear();
  scene.FindComponents<MeshRenderer>(renderers_);
  opaque_.clear();
  clear_.clear();
  for (const MeshRenderer* r : renderers_) {
    if (!r->IsShown() || !view.Draws(r->Object())) continue;
    const glm::mat4 model = r->Object().WorldMatrix();
    Batched item;
    // The address is kept until this camera has been drawn, so meshes must stay in place while
    // further shapes are fetched.
    item.mesh = &meshes_.Get(r->shape);
    // A negative determinant means the triangles' winding appears reversed. A scale of (-1, 1, 1)
    // does that, while (-1, -1, 1) turns it round twice and leaves it alone.
    item.mirrored = glm::determinant(glm::mat3(view.view * model)) < 0;
    // The camera looks down negative z in view space, so an object 5 units ahead has z = -5 and
    // depth 5. Only the object's origin is measured, not its extent.
    item.depth = -(view.view * model[3]).z;
    Instance& in = item.instance;
    // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
    // halves a normal's x. Lengths change too, which is why the fragment shader normalizes. A
    // scale of zero has no inverse.
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    // glm stores matrices by column, so these 16 floats are the four columns the shader reads as
    // iModel0 to iModel3.
    std::copy_n(glm::value_ptr(model), 16, in.model);
    std::copy_n(glm::value_ptr(normal), 9, in.normal);
    const Material& m = r->material;
    std::copy_n(glm::value_ptr(m.color), 4, in.color);
    in.surface[0] = m.emission;
    in.surface[1] = m.gloss;
    in.surface[2] = m.unlit ? 1.0f : 0.0f;
    // The limit sits just below 1, so an alpha that is off by a rounding error still counts as
    // opaque.
    std::vector<Batched>& list = m.color.a < 0.999f ? clear_ : opaque_;
    item.order = static_cast<std::uint32_t>(list.size());
    list.push_back(item);
  }
  // Opaque ones batch by mesh; see-through ones go far to near, equal depths in arrival order
  // (the order breaks ties, so std::sort needs no buffer where std::stable_sort would take one).
  std::sort(opaque_.begin(), opaque_.end(), [](const Batched& a, const Batched& b) {
    // Address order means nothing in itself; it only brings equal meshes together, so that
    // DrawMeshes can find each batch as one unbroken run.
    return std::pair(a.mesh, a.mirrored) < std::pair(b.mesh, b.mirrored);
  });
  std::sort(clear_.begin(), clear_.end(), [](const Batched& a, const Batched& b) {
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.order < b.order;
  });
}

void SceneRenderer::UploadInstances() {
  // Every instance of the camera goes up in one buffer; each run points the attributes at its part.
  instances_.clear();
  // Opaque first, then see-through: DrawMeshes relies on this when it finds see-through item i at
  // opaque_.size() + i.
  for (const Batched& b : opaque_) instances_.push_back(b.instance);
  for (const Batched& b : clear_) instances_.push_back(b.instance);
  if (instances_.empty()) return;
  // The buffer keeps one size and only doubles: drivers handle a fresh store of the same size
  // each frame well, and a store that changes size every frame badly.
  const std::size_t bytes = instances_.size() * sizeof(Instance);
  while (instanceCapacity_ < bytes) instanceCapacity_ = std::max<std::size_t>(instanceCapacity_ * 2, 64 * 1024);
  // The capacity starts at 64 KiB, which holds 512 instances of 128 bytes; the 513th doubles it to
  // 128 KiB.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Passing null asks for a fresh store, so the driver needn't wait for draws still reading the
  // old one. Only the part in use is then filled.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
}

// Draws the opaque batches first, then the see-through meshes over them. UploadInstances must
// already have run for the same lists.
void SceneRenderer::DrawMeshes(const Scene& scene, const View& view) {
  Light fallback;
  const Light* light = nullptr;
  lights_.clear();
  scene.FindComponents<Light>(lights_);
  // The first active light in scene order is the only one used; further lights have no effect.
  for (const Light* l : lights_) {
    if (l->IsActiveAndEnabled()) {
      light = l;
      break;
    }
  }
  const glm::vec3 lightDirection = light ? light->Object().Forward() : glm::normalize(glm::vec3(0.35f, -1.0f, 0.45f));
  // Set only after the direction is chosen, because the fallback light belongs to no object that
  // could give one. It supplies the default colours and intensities.
  if (!light) light = &fallback;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Meshes are closed and wound counter-clockwise from outside; a mirroring view or a negative
  // scale turns that round, so the front face follows the handedness of each batch.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glUseProgram(lit_.Id());
  glUniformMatrix4fv(u_.viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glUniform3fv(u_.lightDirection, 1, glm::value_ptr(lightDirection));
  const glm::vec3 lightColor = glm::vec3(light->color) * light->intensity;
  const glm::vec3 sky = glm::vec3(light->skyColor) * light->ambientIntensity;
  const glm::vec3 ground = glm::vec3(light->groundColor) * light->ambientIntensity;
  glUniform3fv(u_.lightColor, 1, glm::value_ptr(lightColor));
  glUniform3fv(u_.sky, 1, glm::value_ptr(sky));
  glUniform3fv(u_.ground, 1, glm::value_ptr(ground));
  glUniform3fv(u_.eye, 1, glm::value_ptr(view.eye));

  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  // Each pass takes the longest stretch sharing mesh and winding: the list A, A, B gives a run of
  // two from 0 and a run of one from 2.
  for (std::size_t from = 0; from < opaque_.size();) {
    std::size_t to = from + 1;
    while (to < opaque_.size() && opaque_[to].mesh == opaque_[from].mesh &&
           opaque_[to].mirrored == opaque_[from].mirrored)
      ++to;
    DrawRun(opaque_[from], from, to - from);
    from = to;
  }
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // See-through surfaces are still tested against opaque depth but write none themselves, so they
  // don't cut away what is blended after them.
  glDepthMask(GL_FALSE);
  // One draw for each mesh, even when neighbours share a shape, which keeps the far-to-near order
  // the blending needs.
  for (std::size_t i = 0; i < clear_.size(); ++i) DrawRun(clear_[i], opaque_.size() + i, 1);
}

void SceneRenderer::DrawRun(const Batched& first, std::size_t base, std::size_t count) {
  const GpuMesh& mesh = *first.mesh;
  glBindVertexArray(mesh.vertexArray);
  // Must follow the bind above, because attribute pointers are stored in whichever vertex array is
  // bound.
  PointInstances(base);
  glFrontFace(first.mirrored ? GL_CW : GL_CCW);
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
  // meshDraws counts draw calls and meshes counts instances, so a run of 40 equal gears adds 1 and
  // 40.
  ++stats_.meshDraws;
  stats_.meshes += static_cast<int>(count);
}

void SceneRenderer::DrawParticles(const Scene& scene, const View& view) {
  // Camera-facing quads built on the CPU each frame.
  bursts_.clear();
  scene.FindComponents<ParticleBurst>(bursts_);
  spriteVertices_.clear();
  const glm::mat4& v = view.view;
  // The rows of the view matrix's rotation are the camera's axes in world space. glm indexes by
  // column first, so row 0 is v[0][0], v[1][0], v[2][0].
  const glm::vec3 right(v[0][0], v[1][0], v[2][0]);
  const glm::vec3 up(v[0][1], v[1][1], v[2][1]);
  // Two triangles making one square, with the two shared corners repeated since no index buffer is
  // used.
  static constexpr float kCorners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
  for (const ParticleBurst* b : bursts_) {
    if (!b->IsActiveAndEnabled() || !view.Draws(b->Object())) continue;
    for (const Particle& p : b->Particles()) {
      const float half = p.size * 0.5f;
      for (const auto& c : kCorners) {
        // The corners lie half the size away along each axis, so a particle of size 1.5 reaches
        // 0.75 to each side.
        const glm::vec3 at = p.position + (right * c[0] + up * c[1]) * half;
        spriteVertices_.insert(spriteVertices_.end(),
                               {at.x, at.y, at.z, c[0], c[1], p.color.r, p.color.g, p.color.b, p.color.a});
      }
      ++stats_.particles;
    }
  }
  if (spriteVertices_.empty()) return;
  // The last mesh run may have left either winding as the front face, and culling could then drop
  // the quads.
  glDisable(GL_CULL_FACE);
  glUseProgram(sprites_.Id());
  glUniformMatrix4fv(spriteViewProjection_, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
  glBindVertexArray(spriteArray_);
  // Binding the vertex array doesn't bind GL_ARRAY_BUFFER, which glBufferData below writes to.
  glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteVertices_.size() * sizeof(float)), spriteVertices_.data(),
               GL_STREAM_DRAW);
  // Nine floats make a vertex, so one particle's 54 floats give 6 vertices.
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(spriteVertices_.size() / kSpriteFloats));
}

void SceneRenderer::PointInstances(std::size_t first) {
  // The bound vertex array reads its per-instance attributes from instance `first` on.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const GLsizei stride = sizeof(Instance);
  // The start of a run is given as a byte offset, since GL 3.3 has no draw call that takes a base
  // instance. For `first` = 3 the base is 384, and the colour, 100 bytes into an instance, is read
  // from 484.
  const std::size_t base = first * sizeof(Instance);
  struct Attribute {
    GLuint location;
    GLint size;
    std::size_t offset;
  };
  // A matrix takes one location per column, 16 bytes apart for the model and 12 for the normal
  // matrix. Locations and sizes must match the inputs of the lit vertex shader.
  static constexpr Attribute kAttributes[] = {
      {2, 4, offsetof(Instance, model)},       {3, 4, offsetof(Instance, model) + 16},
      {4, 4, offsetof(Instance, model) + 32},  {5, 4, offsetof(Instance, model) + 48},
      {6, 3, offsetof(Instance, normal)},      {7, 3, offsetof(Instance, normal) + 12},
      {8, 3, offsetof(Instance, normal) + 24}, {9, 4, offsetof(Instance, color)},
      {10, 3, offsetof(Instance, surface)},
  };
  for (const Attribute& a : kAttributes) {
    glEnableVertexAttribArray(a.location);
    glVertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + a.offset));
    // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
    glVertexAttribDivisor(a.location, 1);
  }
}

}  // namespace engine
