/*
 * Holds values that subscribers can watch and that can be kept in files. CrefValue carries the
 * common path: SetValue stores and then calls OnValueChange, and Init, ResetDefaultValue and a
 * successful LoadValue all go through SetValue, so subscribers hear of those too. The final
 * classes built on it add the text form and the type name. CrefTransform follows a similar path
 * with object handles and a pose record, while CrefEvent keeps only the notification.
 */
#pragma once
// The typed Cref values. Every assignment of a value notifies, also when it is unchanged; a
// value saves or loads its file only when its owner asks.
#include <cstdint>
#include <memory>
#include <string>

#include "core/cref_base.h"
#include "core/cref_record_io.h"
#include "core/cref_save_reference.h"
#include "engine/handle.h"
#include "engine/scene_object.h"

namespace Orvik::Cref {

// Record must be default constructible and have a Value that converts to and from T, and an ID
// that takes the value's id.
template <typename T, typename Record>
class CrefValue : public CrefBase {
 public:
  using ValueType = T;
  using RecordType = Record;

  // The current value starts as the default, so Value() can be read before Init. Nobody is
  // notified here.
  CrefValue(std::string id, T defaultValue) : CrefBase(std::move(id)), _defValue(defaultValue), _value(defaultValue) {}

  const T& Value() const { return _value; }
  // The new value is in place before subscribers run, so they can read it through Value(). A
  // subscriber that assigns another value has that value's notifications run in full before this
  // call returns.
  void SetValue(T value) {
    _value = std::move(value);
    OnValueChange();
  }
  const T& DefaultValue() const { return _defValue; }
  // Changes neither the current value nor notifies; the new default shows only after Init or
  // ResetDefaultValue. With default 1 and value 10, setting the default to 2 leaves Value() at 10.
  void SetDefaultValue(T value) { _defValue = std::move(value); }

  void Init() override { SetValue(_defValue); }
  void ResetDefaultValue() override { SetValue(_defValue); }

  void SaveValue() override {
    ControlForSaveBaseFolder();
    const std::filesystem::path path = SaveFilePath();
    // The lambda reads _value when it runs, not when SaveValue is called, so a repeated attempt
    // writes the latest value. It holds this, so the value must outlive any attempt still to come.
    SaveCrefFile(path, this, [this, path] {
      // One record is reused from save to save, so both fields are filled in afresh each time.
      if (!_saveRef) _saveRef = std::make_shared<Record>();
      _saveRef->Value = _value;
      _saveRef->ID = Id;
      return SaveRecordFile(path, *_saveRef);
    });
  }

  void LoadValue() override {
    // Cleared before reading, so that when no record comes back SaveRef() is null, the current
    // value stays and no one is notified.
    _saveRef.reset();
    ControlForSaveBaseFolder();
    if (auto record = LoadCrefRecord<Record>(SaveFilePath())) _saveRef = std::make_shared<Record>(std::move(*record));
    // The record's ID is not compared with ours: a copied file still loads.
    if (_saveRef) SetValue(_saveRef->Value);
  }

  /// The record last written or read, or null.
  const Record* SaveRef() const { return _saveRef.get(); }

 protected:
  T _defValue;
  T _value;
  std::shared_ptr<Record> _saveRef;
};

class CrefBOOL final : public CrefValue<bool, CrefBOOLSaveReference> {
 public:
  using CrefValue::CrefValue;
  std::string ToString() const override { return _value ? "True" : "False"; }
  const char* TypeName() const override { return "BOOL"; }
};

class CrefINT final : public CrefValue<std::int32_t, CrefINTSaveReference> {
 public:
  using CrefValue::CrefValue;
  std::string ToString() const override { return std::to_string(_value); }
  const char* TypeName() const override { return "INT"; }
};

class CrefLONG final : public CrefValue<std::int64_t, CrefLONGSaveReference> {
 public:
  using CrefValue::CrefValue;
  std::string ToString() const override { return std::to_string(_value); }
  const char* TypeName() const override { return "LONG"; }
};

class CrefULONG final : public CrefValue<std::uint64_t, CrefULONGSaveReference> {
 public:
  using CrefValue::CrefValue;
  std::string ToString() const override { return std::to_string(_value); }
  const char* TypeName() const override { return "ULONG"; }
};

class CrefFLOAT final : public CrefValue<float, CrefFLOATSaveReference> {
 public:
  using CrefValue::CrefValue;
  std::string ToString() const override;
  const char* TypeName() const override { return "FLOAT"; }
};

class CrefDOUBLE final : public CrefValue<double, CrefDOUBLESaveReference> {
 public:
  using CrefValue::CrefValue;
  std::string ToString() const override;
  const char* TypeName() const override { return "DOUBLE"; }
};

class CrefSTRING final : public CrefValue<std::string, CrefSTRINGSaveReference> {
 public:
  using CrefValue::CrefValue;
  std::string ToString() const override { return _value; }
  const char* TypeName() const override { return "STRING"; }
};

/// Refers to a scene object's transform. The value outlives levels, so the object may be gone:
/// then saving writes nothing and loading applies nothing.
class CrefTransform final : public CrefBase {
 public:
  // Both handles start empty, so Value() is null until an object is set.
  explicit CrefTransform(std::string id) : CrefBase(std::move(id)) {}

  // Null once the object is destroyed; ask again at each use and don't keep the pointer.
  engine::SceneObject* Value() const { return _value.Get(); }
  void SetValue(engine::SceneObject* transform) {
    // Held as a handle, not a pointer, because the object may be destroyed before this value is.
    _value = engine::Handle<engine::SceneObject>(transform);
    OnValueChange();
  }
  engine::SceneObject* DefaultValue() const { return _defValue.Get(); }
  void SetDefaultValue(engine::SceneObject* transform) { _defValue = engine::Handle<engine::SceneObject>(transform); }

  std::string ToString() const override;
  void Init() override;
  void ResetDefaultValue() override;
  void SaveValue() override;
  void LoadValue() override;
  const char* TypeName() const override { return "Transform"; }
  const CrefTransformSaveReference* SaveRef() const { return _saveRef.get(); }

 private:
  engine::Handle<engine::SceneObject> _defValue;
  engine::Handle<engine::SceneObject> _value;
  std::shared_ptr<CrefTransformSaveReference> _saveRef;
};

/// A pure signal: no value, no file.
class CrefEvent final : public CrefBase {
 public:
  using CrefBase::CrefBase;
  void InvokeEvent() { OnValueChange(); }
  std::string ToString() const override { return "Event: " + Id; }
  // These four do nothing, so code that initialises, resets, saves or loads a mixed list of
  // CrefBase values neither fires the signal nor makes a file for it.
  void Init() override {}
  void ResetDefaultValue() override {}
  void SaveValue() override {}
  void LoadValue() override {}
  const char* TypeName() const override { return "Event"; }
};

}  // namespace Orvik::Cref
