/*
 * Keeps a tree of scene objects consistent: who is whose parent, which objects are active, and
 * where each one stands in the world. Transform setters write local values and mark cached world
 * transforms stale down the tree; reading a world matrix, rotation or scale rebuilds the cache
 * from the parents. Re-parenting touches all of it, since a new parent changes both the world pose
 * and the inherited active flag. The scene is told when a component is attached to a live object
 * and when an object's effective active state flips.
 */
#include "engine/scene_object.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/assert.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace engine {

void SceneObject::KeepAcrossScenes() {
  ENGINE_ASSERT(!parent_, "KeepAcrossScenes on a child object has no effect: mark its root object instead");
  keepAcrossScenes_ = true;
}

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

// The class definition sees Component merely declared, and destroying components_ needs the full
// type, so the destructor is defined here.
SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  activeSelf_ = active;
  // A root counts as having an active parent. Under an inactive parent the new flag is just
  // stored: the effective state stays false and the scene hears nothing until the parent is
  // activated.
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::RefreshActive(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  if (now != activeInHierarchy_) {
    // Stored before the scene is told, so callbacks that ask for the effective state see the new
    // one.
    activeInHierarchy_ = now;
    scene_->OnObjectActiveChanged(*this);
  }
  // Callbacks may re-parent or destroy children: walk a copy.
  std::vector<SceneObject*> children = children_;
  for (SceneObject* child : children) {
    // Passes the member rather than the value worked out above, because a callback may have
    // switched this object again in the meantime.
    if (child->IsAlive() && child->parent_ == this) child->RefreshActive(activeInHierarchy_);
  }
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
  if (parent == parent_ || destroyed_) return;
  // The walk starts at the new parent itself, so it also refuses making an object its own parent.
  // A cycle would leave the recursive walks over parents and children without an end.
  for (SceneObject* p = parent; p; p = p->parent_) {
    if (p == this) {
      LogError("SetParent: ", name_, " cannot become a child of its own descendant ", parent->name_);
      return;
    }
  }
  if (parent && !parent->IsAlive()) {
    LogError("SetParent: the new parent of ", name_, " is destroyed");
    return;
  }
  // Read before parent_ changes, since all three are worked out through the old parent.
  const glm::vec3 position = Position();
  const glm::quat rotation = Rotation();
  const glm::vec3 scale = LossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  // The local values may stay the same while their meaning changes with the parent, so the setters
  // alone would not mark the cache stale.
  TransformChanged();
  if (keepWorld) {
    SetPosition(position);
    SetRotation(rotation);
    const glm::vec3 parentScale = parent_ ? parent_->LossyScale() : glm::vec3(1);
    // Under a parent of scale 2, a world scale of 1 becomes a local scale of 0.5. An axis on which
    // the parent's scale is 0 gets 0 instead of a division by zero.
    SetLocalScale(glm::vec3(parentScale.x != 0 ? scale.x / parentScale.x : 0,
                            parentScale.y != 0 ? scale.y / parentScale.y : 0,
                            parentScale.z != 0 ? scale.z / parentScale.z : 0));
  }
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Looks through the direct children before going into any subtree, so a direct child wins over a
// deeper object of the same name. A destroyed child is skipped with everything under it.
SceneObject* SceneObject::FindChild(const std::string& name) const {
  for (SceneObject* child : children_) {
    if (child->IsAlive() && child->name_ == name) return child;
  }
  for (SceneObject* child : children_) {
    if (!child->IsAlive()) continue;
    if (SceneObject* found = child->FindChild(name)) return found;
  }
  return nullptr;
}

glm::mat4 SceneObject::LocalMatrix() const {
  // Translate, rotate and scale composed by hand: the same numbers as multiplying the three
  // matrices (short of the sign of a zero), without the products of their zeros and ones.
  glm::mat4 m = glm::mat4_cast(localRotation_);
  // Scaling the columns of the rotation matrix applies the scale first and the rotation second.
  m[0] *= localScale_.x;
  m[1] *= localScale_.y;
  m[2] *= localScale_.z;
  m[3] = glm::vec4(localPosition_, 1);
  return m;
}

namespace {

// Product of two transforms whose last rows are (0, 0, 0, 1), as every local and world matrix's
// is: the terms of the general product that multiply by those zeros are left out.
glm::mat4 AffineProduct(const glm::mat4& a, const glm::mat4& b) {
  glm::mat4 m;
  for (int j = 0; j < 3; ++j) m[j] = a[0] * b[j][0] + a[1] * b[j][1] + a[2] * b[j][2];
  m[3] = a[0] * b[3][0] + a[1] * b[3][1] + a[2] * b[3][2] + a[3];
  return m;
}

}  // namespace

void SceneObject::TransformChanged() {
  // A stale cache has stale descendants already: the walk stops there.
  if (worldStale_) return;
  worldStale_ = true;
  ++worldVersion_;
  for (SceneObject* child : children_) child->TransformChanged();
}

void SceneObject::UpdateWorld() const {
  if (!worldStale_) return;
  // Worked out exactly as a walk up the parents would, so a cached value is the same number.
  if (parent_) {
    // The recursion ends at the first ancestor whose cache is current, or at the root.
    parent_->UpdateWorld();
    worldMatrix_ = AffineProduct(parent_->worldMatrix_, LocalMatrix());
    worldRotation_ = parent_->worldRotation_ * localRotation_;
    lossyScale_ = parent_->lossyScale_ * localScale_;
  } else {
    worldMatrix_ = LocalMatrix();
    worldRotation_ = localRotation_;
    lossyScale_ = localScale_;
  }
  worldStale_ = false;
}

glm::mat4 SceneObject::WorldMatrix() const {
  UpdateWorld();
  return worldMatrix_;
}

glm::vec3 SceneObject::Position() const {
  if (!parent_) return localPosition_;
  parent_->UpdateWorld();
  return glm::vec3(parent_->worldMatrix_ * glm::vec4(localPosition_, 1));
}

glm::quat SceneObject::Rotation() const {
  UpdateWorld();
  return worldRotation_;
}

void SceneObject::SetPosition(glm::vec3 world) {
  SetLocalPosition(parent_ ? glm::vec3(glm::inverse(parent_->WorldMatrix()) * glm::vec4(world, 1)) : world);
}

void SceneObject::SetRotation(glm::quat world) {
  // Normalizing keeps rounding errors from building up in the stored unit quaternion.
  SetLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * world) : world);
}

void SceneObject::SetLocalEulerDegrees(glm::vec3 degrees) { SetLocalRotation(glm::quat(glm::radians(degrees))); }

glm::vec3 SceneObject::LocalEulerDegrees() const { return glm::degrees(glm::eulerAngles(localRotation_)); }

glm::vec3 SceneObject::LossyScale() const {
  UpdateWorld();
  return lossyScale_;
}

glm::vec3 SceneObject::TransformPoint(glm::vec3 local) const {
  UpdateWorld();
  return glm::vec3(worldMatrix_ * glm::vec4(local, 1));
}

glm::vec3 SceneObject::InverseTransformPoint(glm::vec3 world) const {
  UpdateWorld();
  return glm::vec3(glm::inverse(worldMatrix_) * glm::vec4(world, 1));
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& ref = *component;
  // Set before the scene is told, because the component's hooks may run during that call and ask
  // for their object.
  ref.object_ = this;
  components_.push_back(std::move(component));
  if (destroyed_) {
    LogError("AddComponent on destroyed object ", name_, ": the component stays inert");
    ref.destroyed_ = true;
    return ref;
  }
  scene_->OnAttached(ref);
  return ref;
}

}  // namespace engine
