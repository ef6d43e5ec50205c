/*
 * Looks things up in a graph that is already filled: ids to objects, reference values to their
 * targets, and objects to the parts of the shared pools that hold their members, elements or text.
 * The pointers and views handed out point into the graph's own vectors, so they last only while
 * those vectors stay unchanged. A failed lookup gives nullptr, -1, an empty view or a null value.
 */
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
  if (!byId.empty()) {
    // byId stores index + 1, so 0 marks an id without an object: for id 3, an entry of 5 means
    // objects[4]. Testing id < 1 first keeps the subtraction in range.
    if (id < 1 || static_cast<std::uint32_t>(id) > byId.size() || byId[id - 1] == 0) return nullptr;
    return &objects[byId[id - 1] - 1];
  }
  auto it =
      std::lower_bound(index.begin(), index.end(), id, [](const auto& e, std::int32_t key) { return e.first < key; });
  // lower_bound stops at the first entry not below id, which may belong to a larger id.
  if (it == index.end() || it->first != id) return nullptr;
  return &objects[it->second];
}

const Object* Graph::Target(const Value& v) const {
  // bits is an index only once the reference is resolved; the bounds and id checks turn other
  // values into nullptr.
  if (v.kind != ValueKind::Reference || v.bits >= objects.size()) return nullptr;
  const Object& o = objects[v.bits];
  return o.id == v.id ? &o : nullptr;
}

std::span<const Value> Graph::Members(const Object& o) const {
  if (o.kind != ObjectKind::Class) return {};
  // The length comes from the class, so each class object needs one value per member.
  return {values.data() + o.valuesBegin, classes[o.classIndex].members.size()};
}

Value Graph::Element(const Object& a, std::uint32_t i) const {
  if (a.kind != ObjectKind::Array || i >= a.length) return {};
  if (!a.rawElements) return arrays[a.data][i];
  Value v;
  v.kind = ValueKind::Primitive;
  v.type = a.elementPrimitive;
  int size = PrimitiveSize(v.type);
  // Widened before multiplying, so a large index times the size does not wrap at 32 bits.
  const std::uint8_t* p = raw.data() + a.data + static_cast<std::size_t>(i) * size;
  switch (size) {
    case 1:
      // Signed types are sign-extended to 64 bits so that AsInt works: byte 0xFF gives -1 as SByte
      // but 255 as Byte.
      v.bits = v.type == PrimitiveType::SByte     ? static_cast<std::uint64_t>(static_cast<std::int8_t>(*p))
               : v.type == PrimitiveType::Boolean ? (*p != 0)
                                                  : *p;
      break;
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
    default:
      std::memcpy(&v.bits, p, 8);
      break;
  }
  return v;
}

std::string_view Graph::Text(const Object& o) const {
  return o.kind == ObjectKind::String ? std::string_view(strings[o.data]) : std::string_view();
}

std::string_view Graph::ElementClassName(const Object& a) const {
  // elementClass is one-based; 0 means no class name.
  return a.kind == ObjectKind::Array && a.elementClass ? std::string_view(typeNames[a.elementClass - 1])
                                                       : std::string_view();
}

TypeSpec Graph::ElementType(const Object& a) const {
  TypeSpec t;
  t.binaryType = a.elementType;
  t.primitive = a.elementPrimitive;
  t.className = ElementClassName(a);
  t.libraryId = a.elementLibrary;
  return t;
}

const Library* Graph::FindLibrary(std::int32_t id) const {
  auto it = std::lower_bound(libraries.begin(), libraries.end(), id,
                             [](const Library& l, std::int32_t key) { return l.id < key; });
  return it != libraries.end() && it->id == id ? &*it : nullptr;
}

}  // namespace nrbf
