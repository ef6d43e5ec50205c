/*
 * Defines what each kind of value stores on disk and how it is laid out. A DescribeRecord
 * overload, chosen by its nrbf::Tag argument and so needing no record object, pairs field names
 * with members. The seven single-value records share DescribeValueRecord, while the transform
 * lists its own fields.
 */
#pragma once
// The save records of the Cref values, one file per value. Members are listed as the platform's
// formatter orders them: the record's own fields first, then the base record's ID.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "core/save_library.h"
#include "nrbf/record.h"

namespace Orvik::Cref {

// The defaulted comparisons of the derived records include this base, so two INT records with
// Value 5 but IDs "a" and "b" are unequal.
struct CrefBaseSaveReference {
  std::string ID;
  friend bool operator==(const CrefBaseSaveReference&, const CrefBaseSaveReference&) = default;
};

struct CrefBOOLSaveReference : CrefBaseSaveReference {
  bool Value = false;
  friend bool operator==(const CrefBOOLSaveReference&, const CrefBOOLSaveReference&) = default;
};

struct CrefINTSaveReference : CrefBaseSaveReference {
  std::int32_t Value = 0;
  friend bool operator==(const CrefINTSaveReference&, const CrefINTSaveReference&) = default;
};

struct CrefLONGSaveReference : CrefBaseSaveReference {
  std::int64_t Value = 0;
  friend bool operator==(const CrefLONGSaveReference&, const CrefLONGSaveReference&) = default;
};

// Separate from LONG because its upper half, from 9223372036854775808 on, does not fit a signed
// 64-bit field.
struct CrefULONGSaveReference : CrefBaseSaveReference {
  std::uint64_t Value = 0;
  friend bool operator==(const CrefULONGSaveReference&, const CrefULONGSaveReference&) = default;
};

// Compared as plain floats: a NaN makes a record unequal even to its own copy.
struct CrefFLOATSaveReference : CrefBaseSaveReference {
  float Value = 0;
  friend bool operator==(const CrefFLOATSaveReference&, const CrefFLOATSaveReference&) = default;
};

struct CrefDOUBLESaveReference : CrefBaseSaveReference {
  double Value = 0;
  friend bool operator==(const CrefDOUBLESaveReference&, const CrefDOUBLESaveReference&) = default;
};

struct CrefSTRINGSaveReference : CrefBaseSaveReference {
  std::string Value;
  friend bool operator==(const CrefSTRINGSaveReference&, const CrefSTRINGSaveReference&) = default;
};

struct CrefTransformSaveReference : CrefBaseSaveReference {
  float posX = 0, posY = 0, posZ = 0;
  // A fresh record holds an all-zero rotation and scale, not the identity (w = 1, scale 1), so it
  // describes no usable transform until it is filled.
  float rotX = 0, rotY = 0, rotZ = 0, rotW = 0;
  float scaleX = 0, scaleY = 0, scaleZ = 0;

  /// Copies a transform's world position, world rotation and local scale, in that order.
  void FillReference(const glm::vec3& worldPosition, const glm::quat& worldRotation, const glm::vec3& localScale);
  // Exact, component by component: a quaternion and its negation turn alike but compare unequal.
  friend bool operator==(const CrefTransformSaveReference&, const CrefTransformSaveReference&) = default;
};

// Fits any record with a Value member, whose type follows from the member pointer. The className
// passed should be a literal, as a view does not keep its text alive.
template <typename R>
constexpr auto DescribeValueRecord(std::string_view className) {
  return nrbf::Record<R>(className, kSaveLibrary, nrbf::Field("Value", &R::Value), nrbf::Field("ID", &R::ID));
}

// The class name is part of the file format: loading sets aside a file that holds another class,
// so changing this text would make existing saves count as none.
constexpr auto DescribeRecord(nrbf::Tag<CrefBOOLSaveReference>) {
  return DescribeValueRecord<CrefBOOLSaveReference>("Orvik.Cref.CrefBOOLSaveReference");
}
constexpr auto DescribeRecord(nrbf::Tag<CrefINTSaveReference>) {
  return DescribeValueRecord<CrefINTSaveReference>("Orvik.Cref.CrefINTSaveReference");
}
constexpr auto DescribeRecord(nrbf::Tag<CrefLONGSaveReference>) {
  return DescribeValueRecord<CrefLONGSaveReference>("Orvik.Cref.CrefLONGSaveReference");
}
constexpr auto DescribeRecord(nrbf::Tag<CrefULONGSaveReference>) {
  return DescribeValueRecord<CrefULONGSaveReference>("Orvik.Cref.CrefULONGSaveReference");
}
// FLOAT and DOUBLE differ in class name as well as width, so neither loads the other's file.
constexpr auto DescribeRecord(nrbf::Tag<CrefFLOATSaveReference>) {
  return DescribeValueRecord<CrefFLOATSaveReference>("Orvik.Cref.CrefFLOATSaveReference");
}
constexpr auto DescribeRecord(nrbf::Tag<CrefDOUBLESaveReference>) {
  return DescribeValueRecord<CrefDOUBLESaveReference>("Orvik.Cref.CrefDOUBLESaveReference");
}
constexpr auto DescribeRecord(nrbf::Tag<CrefSTRINGSaveReference>) {
  return DescribeValueRecord<CrefSTRINGSaveReference>("Orvik.Cref.CrefSTRINGSaveReference");
}
constexpr auto DescribeRecord(nrbf::Tag<CrefTransformSaveReference>) {
  using R = CrefTransformSaveReference;
  // Each name must stand beside its own member: the ten are all floats, so a swapped pair would
  // still compile and would exchange the two numbers in the file.
  return nrbf::Record<R>("Orvik.Cref.CrefTransformSaveReference", kSaveLibrary, nrbf::Field("posX", &R::posX),
                         nrbf::Field("posY", &R::posY), nrbf::Field("posZ", &R::posZ), nrbf::Field("rotX", &R::rotX),
                         nrbf::Field("rotY", &R::rotY), nrbf::Field("rotZ", &R::rotZ), nrbf::Field("rotW", &R::rotW),
                         nrbf::Field("scaleX", &R::scaleX), nrbf::Field("scaleY", &R::scaleY),
                         nrbf::Field("scaleZ", &R::scaleZ), nrbf::Field("ID", &R::ID));
}

}  // namespace Orvik::Cref
