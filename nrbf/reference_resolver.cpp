/*
 * Finishes a graph once all its objects are known. Resolve first builds the id index that
 * Graph::Find needs, then uses it to find the root and to turn each pending id into a position in
 * g.objects, stored in the value's bits. The cycle walk follows those positions, so it can only
 * run last. Each step stops at its first fault, and Fail fills in the error.
 */
#include "nrbf/reference_resolver.h"

#include <algorithm>
#include <span>
#include <string>

namespace nrbf::detail {
namespace {

// Returns false so that a check can report and leave in one statement.
[[gnu::noinline, gnu::cold]] bool Fail(Error& err, ErrorCode code, std::uint64_t offset, std::string detail) {
  err.code = code;
  err.offset = offset;
  err.detail = std::move(detail);
  return false;
}

// Picks between two forms of index. With 10 objects the table is used up to id 4 * 10 + 1024 =
// 1064; a larger id, or one below 1, leads to the sorted list, so a huge id cannot force a huge
// table. NoteId must have seen every object's id, because the table is sized from maxId. With no
// objects, maxId is still negative, converts to a huge unsigned number and selects the list, which
// stays empty.
bool IndexIds(Graph& g, const ReferenceResolver& r, Error& err) {
  const std::size_t n = g.objects.size();
  // The formatter numbers objects from 1 with few gaps: a table indexed by id is then small.
  if (r.minId >= 1 && static_cast<std::uint64_t>(r.maxId) <= 4 * static_cast<std::uint64_t>(n) + 1024) {
    g.byId.assign(static_cast<std::size_t>(r.maxId), 0);
    for (std::uint32_t i = 0; i < n; ++i) {
      // Slots hold position plus one, so zero can mean that no object has this id.
      std::uint32_t& slot = g.byId[g.objects[i].id - 1];
      if (slot)
        return Fail(err, ErrorCode::DuplicateId, g.objects[i].offset, "object id " + std::to_string(g.objects[i].id));
      slot = i + 1;
    }
    return true;
  }
  auto& idx = g.index;
  idx.reserve(n);
  for (std::uint32_t i = 0; i < n; ++i) idx.emplace_back(g.objects[i].id, i);
  // Sorting by id and then by position brings equal ids together, so comparing neighbours finds
  // every duplicate.
  std::sort(idx.begin(), idx.end());
  for (std::size_t i = 1; i < idx.size(); ++i) {
    if (idx[i].first == idx[i - 1].first) {
      // Blames the object that comes later in the stream, as the table branch does.
      const Object& later = g.objects[std::max(idx[i].second, idx[i - 1].second)];
      return Fail(err, ErrorCode::DuplicateId, later.offset, "object id " + std::to_string(idx[i].first));
    }
  }
  return true;
}

// Returns a reference into the graph, so that Resolve can write the target's position into the
// slot itself.
Value& ValueAt(Graph& g, const PendingRef& r) {
  Object& o = g.objects[r.object];
  return o.kind == ObjectKind::Array ? g.arrays[o.data][r.slot] : g.values[o.valuesBegin + r.slot];
}

// Depth-first walk with colours and an explicit stack: a grey target is a cycle.
bool CheckCycles(const Graph& g, Error& err) {
  const std::size_t n = g.objects.size();
  // 0 is not yet visited, 1 is on the current path and 2 is finished with everything below it.
  std::vector<std::uint8_t> colour(n, 0);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> walk;  // (object, next edge)
  auto edges = [&](const Object& o) -> std::span<const Value> {
    if (o.kind == ObjectKind::Class) return g.Members(o);
    if (o.kind == ObjectKind::Array && !o.rawElements) return g.arrays[o.data];
    return {};
  };
  // Starts from every object and not just the root, so a cycle the root cannot reach is found too.
  for (std::uint32_t start = 0; start < n; ++start) {
    if (colour[start]) continue;
    colour[start] = 1;
    walk.push_back({start, 0});
    while (!walk.empty()) {
      // Copies the pair, because the push_back below may move the stack's storage.
      auto [obj, edge] = walk.back();
      std::span<const Value> out = edges(g.objects[obj]);
      std::uint32_t e = edge;
      while (e < out.size() && (!out[e].IsReference() || colour[out[e].bits] == 2)) ++e;
      if (e == out.size()) {
        colour[obj] = 2;
        walk.pop_back();
        continue;
      }
      // The next edge is saved before the target is pushed, so the walk resumes after this one
      // instead of following it again.
      walk.back().second = e + 1;
      auto target = static_cast<std::uint32_t>(out[e].bits);
      // The target is still on the path, so following the edge closes a loop. If object 1 refers
      // to 2 and 2 back to 1, the fault is found at 2 while 1 is still grey. An object that refers
      // to itself is caught the same way.
      if (colour[target] == 1) {
        return Fail(
            err, ErrorCode::ReferenceCycle, g.objects[obj].offset,
            "object " + std::to_string(g.objects[obj].id) + " leads back to " + std::to_string(g.objects[target].id));
      }
      colour[target] = 1;
      walk.push_back({target, 0});
    }
  }
  return true;
}

}  // namespace

bool ReferenceResolver::Resolve(Graph& g, Error& err) const {
  if (!IndexIds(g, *this, err)) return false;
  // The root id comes right after the header's record type byte, hence offset 1.
  if (!g.Find(g.rootId)) return Fail(err, ErrorCode::MissingRoot, 1, "root id " + std::to_string(g.rootId));
  // Inline objects always follow their holder; when every reference points forward in the
  // stream too, stream order is a topological order and no cycle can exist.
  bool backward = false;
  for (const PendingRef& r : refs) {
    Value& v = ValueAt(g, r);
    const Object* target = g.Find(v.id);
    if (!target) return Fail(err, ErrorCode::MissingObject, r.offset, "id " + std::to_string(v.id));
    if (!Accepts(r.kind, r.primitive, *target)) {
      return Fail(err, ErrorCode::WrongReferenceKind, r.offset,
                  "id " + std::to_string(target->id) + " is " + std::string(ObjectKindName(*target)) +
                      ", the slot wants " + std::string(SlotKindName(r.kind)));
    }
    // From here on bits is a position, so g.objects must not be reordered afterwards.
    v.bits = static_cast<std::uint64_t>(target - g.objects.data());
    // Equality counts as backward too, since an object that refers to itself is a cycle.
    backward |= v.bits <= r.object;
  }
  for (const LibraryUse& u : libraryUses) {
    if (!libraryById.count(u.id))
      return Fail(err, ErrorCode::UnknownLibrary, u.offset, "library id " + std::to_string(u.id));
  }
  // This changes positions in g.libraries, so the indexes held in libraryById describe the order
  // before the sort.
  std::sort(g.libraries.begin(), g.libraries.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
  return !backward || CheckCycles(g, err);
}

}  // namespace nrbf::detail
