/*
 * Implements the per-axis position helpers for scene objects. The public functions only choose an
 * axis index and pass it to one of four local functions, which differ in local or world space and
 * in replacing or adding.
 */
#include "ui/extends.h"

#include "engine/scene_object.h"

namespace Orvik::Genericsystems {
namespace {

// Reads the whole position, changes one component and writes it back, so the other two keep their
// values. `axis` must be 0, 1 or 2 for x, y or z; it isn't checked.
void SetLocalAxis(engine::SceneObject& t, int axis, float amount) {
  glm::vec3 p = t.LocalPosition();
  p[axis] = amount;
  t.SetLocalPosition(p);
}
// From (1, 2, 3), axis 0 and amount 5 give (6, 2, 3), where SetLocalAxis gives (5, 2, 3).
void AddLocalAxis(engine::SceneObject& t, int axis, float amount) {
  glm::vec3 p = t.LocalPosition();
  p[axis] += amount;
  t.SetLocalPosition(p);
}
void SetWorldAxis(engine::SceneObject& t, int axis, float amount) {
  glm::vec3 p = t.Position();
  p[axis] = amount;
  t.SetPosition(p);
}
void AddWorldAxis(engine::SceneObject& t, int axis, float amount) {
  glm::vec3 p = t.Position();
  p[axis] += amount;
  t.SetPosition(p);
}

}  // namespace

void Extends::SetLocalX(engine::SceneObject& t, float amount) { SetLocalAxis(t, 0, amount); }
void Extends::SetLocalY(engine::SceneObject& t, float amount) { SetLocalAxis(t, 1, amount); }
void Extends::SetLocalZ(engine::SceneObject& t, float amount) { SetLocalAxis(t, 2, amount); }
void Extends::AddLocalX(engine::SceneObject& t, float amount) { AddLocalAxis(t, 0, amount); }
void Extends::AddLocalY(engine::SceneObject& t, float amount) { AddLocalAxis(t, 1, amount); }
void Extends::AddLocalZ(engine::SceneObject& t, float amount) { AddLocalAxis(t, 2, amount); }
void Extends::SetX(engine::SceneObject& t, float amount) { SetWorldAxis(t, 0, amount); }
void Extends::SetY(engine::SceneObject& t, float amount) { SetWorldAxis(t, 1, amount); }
void Extends::SetZ(engine::SceneObject& t, float amount) { SetWorldAxis(t, 2, amount); }
void Extends::AddX(engine::SceneObject& t, float amount) { AddWorldAxis(t, 0, amount); }
void Extends::AddY(engine::SceneObject& t, float amount) { AddWorldAxis(t, 1, amount); }
void Extends::AddZ(engine::SceneObject& t, float amount) { AddWorldAxis(t, 2, amount); }

}  // namespace Orvik::Genericsystems
