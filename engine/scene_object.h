#pragma once
// A node of the scene: name, active flag, parent and children, transform, physics layer and the
// components attached to it. The scene owns every object; everyone else holds a Handle.
#include <cstdint>
#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/handle.h"

namespace engine {

class Component;
class Scene;

class SceneObject {
 public:
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Scene& GetScene() const { return *scene_; }
  AnyHandle RawHandle() const { return handle_; }
  Handle<SceneObject> Self() const { return Handle<SceneObject>(this); }
  /// False once destroyed (the memory lives on until the end of the frame).
  bool IsAlive() const { return !destroyed_; }

  // Active flags: an object takes part in the frame only when it and all its parents are active.
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  /// A root object marked so outlives scene changes (SceneList), keeping its state; its children
  /// go with it. Only roots can be marked.
  void KeepAcrossScenes();
  bool KeptAcrossScenes() const { return keepAcrossScenes_; }

  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer & 31; }

  // Hierarchy.
  SceneObject* Parent() const { return parent_; }
  const std::vector<SceneObject*>& Children() const { return children_; }
  /// Re-parents; with keepWorld the world position, rotation and scale stay as they were.
  void SetParent(SceneObject* parent, bool keepWorld = true);
  /// The first child (searching depth-first) with this name, or nullptr.
  SceneObject* FindChild(const std::string& name) const;

  // Transform. Rotations are unit quaternions; scale is per axis.
  glm::vec3 LocalPosition() const { return localPosition_; }
  glm::quat LocalRotation() const { return localRotation_; }
  glm::vec3 LocalScale() const { return localScale_; }
  void SetLocalPosition(glm::vec3 p) {
    if (Same(p, localPosition_)) return;
    localPosition_ = p;
    TransformChanged();
  }
  void SetLocalRotation(glm::quat r) {
    if (Same(r, localRotation_)) return;
    localRotation_ = r;
    TransformChanged();
  }
  void SetLocalScale(glm::vec3 s) {
    if (Same(s, localScale_)) return;
    localScale_ = s;
    TransformChanged();
  }
  /// Goes up whenever the world transform may have changed (its own or an ancestor's local
  /// transform, or its parent): what a reader cached of the world transform holds while this stays.
  std::uint64_t WorldVersion() const { return worldVersion_; }
  glm::vec3 Position() const;
  glm::quat Rotation() const;
  void SetPosition(glm::vec3 world);
  void SetRotation(glm::quat world);
  /// Rotation from euler angles in degrees (x, then y, then z).
  void SetLocalEulerDegrees(glm::vec3 degrees);
  glm::vec3 LocalEulerDegrees() const;
  /// Scale as seen in the world (product of the parents' scales; exact without rotated parents).
  glm::vec3 LossyScale() const;
  glm::mat4 LocalMatrix() const;
  glm::mat4 WorldMatrix() const;
  glm::vec3 TransformPoint(glm::vec3 local) const;
  glm::vec3 InverseTransformPoint(glm::vec3 world) const;
  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }

  // Components.
  /// Adds a component. Its OnCreate and OnEnable run at once when the object is active (or at the
  /// end of the scene's current build scope), else when the object first becomes active.
  template <typename T, typename... Args>
  T& AddComponent(Args&&... args);
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class Scene;
  friend class Component;
  SceneObject(Scene& scene, std::string name);
  Component& Attach(std::unique_ptr<Component> component);
  void RefreshActive(bool parentActive);
  template <typename T>
  static bool Same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;  // bit for bit: -0 and NaN are changes too
  }
  /// Marks the cached world transform of this object and everything under it out of date.
  void TransformChanged();
  /// Brings the cached world transform up to date (parents first).
  void UpdateWorld() const;

  Scene* scene_;
  std::string name_;
  AnyHandle handle_;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  glm::vec3 localPosition_{0, 0, 0};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1, 1, 1};
  std::uint64_t serial_ = 0;  // creation order in the scene
  // The world transform, worked out from the parents' when first read after a change. While this
  // object's cache is out of date so is every descendant's.
  mutable glm::mat4 worldMatrix_{1};
  mutable glm::quat worldRotation_{1, 0, 0, 0};
  mutable glm::vec3 lossyScale_{1, 1, 1};
  std::uint64_t worldVersion_ = 0;
  mutable bool worldStale_ = true;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool destroyQueued_ = false;
  bool keepAcrossScenes_ = false;
};

}  // namespace engine

#include "engine/component.h"
#include "engine/component_cast.h"

namespace engine {

template <typename T, typename... Args>
T& SceneObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must derive from engine::Component");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *component;
  Attach(std::move(component));
  return ref;
}

template <typename T>
T* SceneObject::GetComponent() const {
  for (const auto& c : components_) {
    if (c->IsAlive()) {
      if (auto* t = ComponentCast<T>(c.get())) return t;
    }
  }
  return nullptr;
}

template <typename T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (SceneObject* child : children_) {
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <typename T>
void SceneObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& c : components_) {
    if (c->IsAlive()) {
      if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    }
  }
  for (SceneObject* child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
}

}  // namespace engine
