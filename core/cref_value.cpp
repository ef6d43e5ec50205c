/*
 * Gives the floating-point values their text and implements CrefTransform, whose saved record is a
 * pose and not the reference itself. Saving reads position, rotation and scale from the live
 * object; loading writes them back onto whichever object the handle names at that time.
 */
#include "core/cref_value.h"

#include "core/invariant_number.h"
#include "engine/log.h"

namespace Orvik::Cref {

std::string CrefFLOAT::ToString() const { return FormatInvariant(_value); }
std::string CrefDOUBLE::ToString() const { return FormatInvariant(_value); }

std::string CrefTransform::ToString() const {
  const engine::SceneObject* t = _value.Get();
  return t ? t->Name() : std::string();
}

void CrefTransform::Init() {
  // Copies the handle itself, so a default whose object is gone is still assigned and still
  // notifies.
  _value = _defValue;
  OnValueChange();
}

void CrefTransform::ResetDefaultValue() { Init(); }

void CrefTransform::SaveValue() {
  engine::SceneObject* t = _value.Get();
  if (!t) {
    engine::LogWarning("value ", Id, " refers to no live transform; nothing saved");
    return;
  }
  ControlForSaveBaseFolder();
  const std::filesystem::path path = SaveFilePath();
  SaveCrefFile(path, this, [this, path] {
    // A retry after the object has gone has nothing newer to write.
    const engine::SceneObject* now = _value.Get();
    if (!now) return engine::Success();
    if (!_saveRef) _saveRef = std::make_shared<CrefTransformSaveReference>();
    // Read when the write runs, so a retry saves the pose of that moment.
    _saveRef->FillReference(now->Position(), now->Rotation(), now->LocalScale());
    _saveRef->ID = Id;
    return SaveRecordFile(path, *_saveRef);
  });
}

void CrefTransform::LoadValue() {
  // Dropped first, so that a failed load cannot apply the previous record again.
  _saveRef.reset();
  ControlForSaveBaseFolder();
  if (auto record = LoadCrefRecord<CrefTransformSaveReference>(SaveFilePath())) {
    _saveRef = std::make_shared<CrefTransformSaveReference>(std::move(*record));
  }
  if (!_saveRef) return;
  engine::SceneObject* t = _value.Get();
  if (!t) {
    engine::LogWarning("value ", Id, " refers to no live transform; its saved pose is kept unapplied");
    return;
  }
  const CrefTransformSaveReference& r = *_saveRef;
  // Position and rotation go back as world values and scale as a local one, matching what
  // SaveValue reads. No notification follows, unlike in CrefValue::LoadValue.
  t->SetPosition({r.posX, r.posY, r.posZ});
  // glm::quat takes w first.
  t->SetRotation(glm::quat(r.rotW, r.rotX, r.rotY, r.rotZ));
  t->SetLocalScale({r.scaleX, r.scaleY, r.scaleZ});
}

}  // namespace Orvik::Cref
