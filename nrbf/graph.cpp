#include "nrbf/graph.h"

#include <algorithm>
#include <cstring>

namespace nrbf {

int ClassInfo::FindMember(std::string_view memberName) const {
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (members[i].name == memberName) return static_cast<int>(i);
  }
  return -1;
}

const Object* Graph::Find(std::int32_t id) const {
  auto it = std::lower_bound(index.begin(), index.end(), id,
                             [](const auto& e, std::int32_t key) { return e.first < key; });
  if (it == index.end() || it->first != id) return nullptr;
  return &objects[it->second];
}

const Object* Graph::Target(const Value& v) const {
  if (v.kind != ValueKind::Reference || v.bits >= objects.size()) return nullptr;
  const Object& o = objects[v.bits];
  return o.id == v.id ? &o : nullptr;
}

std::span<const Value> Graph::Members(const Object& o) const {
  if (o.kind != ObjectKind::Class) return {};
  return {values.data() + o.valuesBegin, classes[o.classIndex].members.size()};
}

Value Graph::Element(const Object& a, std::uint32_t i) const {
  if (a.kind != ObjectKind::Array || i >= a.length) return {};
  if (!a.rawElements) return a.elements[i];
  Value v;
  v.kind = ValueKind::Primitive;
  v.type = a.element.primitive;
  int size = PrimitiveSize(v.type);
  const std::uint8_t* p = raw.data() + a.rawBegin + static_cast<std::size_t>(i) * size;
  switch (size) {
    case 1: v.bits = v.type == PrimitiveType::SByte ? static_cast<std::uint64_t>(static_cast<std::int8_t>(*p))
                   : v.type == PrimitiveType::Boolean ? (*p != 0) : *p; break;
    case 2: {
      std::uint16_t x;
      std::memcpy(&x, p, 2);
      v.bits = v.type == PrimitiveType::Int16 ? static_cast<std::uint64_t>(static_cast<std::int16_t>(x)) : x;
      break;
    }
    case 4: {
      std::uint32_t x;
      std::memcpy(&x, p, 4);
      v.bits = v.type == PrimitiveType::Int32 ? static_cast<std::uint64_t>(static_cast<std::int32_t>(x)) : x;
      break;
    }
    default: std::memcpy(&v.bits, p, 8); break;
  }
  return v;
}

const Library* Graph::FindLibrary(std::int32_t id) const {
  for (const Library& l : libraries) {
    if (l.id == id) return &l;
  }
  return nullptr;
}

}  // namespace nrbf
