/*
 * Supports decoding of records with a per-class cache of member maps, a check that a value refers
 * to a class object, and helpers that match list type names and word type descriptions. A map
 * stored under a class index and key is found again only with that same pair.
 */
#include "nrbf/record_codec.h"

namespace nrbf::detail {

const std::int32_t* Binder::CachedMap(std::uint32_t classIndex, const void* key) const {
  if (classIndex >= cache_.size() || cache_[classIndex].key != key) return nullptr;
  // Points into maps_, so a later StoreMap that grows the vector invalidates it.
  return maps_.data() + cache_[classIndex].begin;
}

void Binder::StoreMap(std::uint32_t classIndex, const void* key, const std::int32_t* map, std::size_t n) {
  if (classIndex >= cache_.size()) cache_.resize(g_.classes.size());
  if (cache_[classIndex].key) return;  // one class bound to two record types: recompute each time
  cache_[classIndex] = {key, static_cast<std::uint32_t>(maps_.size())};
  // Maps lie end to end and no length is kept, so the reader of a map must know n.
  maps_.insert(maps_.end(), map, map + n);
}

const Object* Binder::ClassTarget(const Value& v, std::uint64_t offset, std::string_view wanted) {
  if (v.IsNull()) {
    Fail(ErrorCode::UnexpectedNull, offset, "null where " + std::string(wanted) + " is required");
    return nullptr;
  }
  const Object* o = g_.Target(v);
  // Target can yield null, so that is tested before kind.
  if (!o || o->kind != ObjectKind::Class) {
    Fail(ErrorCode::WrongMemberType, offset, "expected " + std::string(wanted));
    return nullptr;
  }
  return o;
}

bool IsListOf(std::string_view name, std::string_view element) {
  constexpr std::string_view kPrefix = "System.Collections.Generic.List`1[[";
  constexpr std::string_view kSuffix = "]]";
  if (name.size() < kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) || !name.ends_with(kSuffix))
    return false;
  std::string_view arg = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
  // The library after the first comma may be any.
  std::size_t comma = arg.find(',');
  // Without a comma, npos makes substr keep the whole argument. "Test.Leaf, Lib" gives
  // "Test.Leaf".
  std::string_view type = arg.substr(0, comma);
  while (!type.empty() && type.back() == ' ') type.remove_suffix(1);
  return type == element;
}

std::string Describe(const TypeSpec& t) {
  switch (t.binaryType) {
    case BinaryType::Primitive:
      return std::string(PrimitiveShortName(t.primitive));
    case BinaryType::PrimitiveArray:
      return std::string(PrimitiveShortName(t.primitive)) + "[]";
    case BinaryType::SystemClass:
    case BinaryType::Class:
      return t.className;
    default:
      return std::string(BinaryTypeName(t.binaryType));
  }
}

}  // namespace nrbf::detail
