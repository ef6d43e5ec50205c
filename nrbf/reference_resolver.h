#pragma once
// The checks that wait for the end record. The reader notes every id, reference and library use
// on its way through the stream; once it reaches the end, ids are indexed (duplicates refused),
// each reference is pointed at its target and checked against its slot, library ids are looked
// up, and the graph is walked for cycles when some reference points backwards in the stream.
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

#include "nrbf/error.h"
#include "nrbf/graph.h"
#include "nrbf/slot_kind.h"

namespace nrbf::detail {

/// A member reference read before its target may have appeared.
struct PendingRef {
  std::uint32_t object;  // the object holding the reference
  std::uint32_t slot;
  std::uint64_t offset;
  SlotKind kind;
  PrimitiveType primitive;
};

/// A library id named by a class record or a member type.
struct LibraryUse {
  std::int32_t id;
  std::uint64_t offset;
};

struct ReferenceResolver {
  std::vector<PendingRef> refs;
  std::vector<LibraryUse> libraryUses;
  std::unordered_map<std::int32_t, std::uint32_t> libraryById;  // -> index into Graph::libraries
  std::int32_t minId = std::numeric_limits<std::int32_t>::max();
  std::int32_t maxId = std::numeric_limits<std::int32_t>::min();

  /// Notes the id of a new object, so the index can be sized after the end record.
  void NoteId(std::int32_t id) {
    if (id < minId) minId = id;
    if (id > maxId) maxId = id;
  }
  /// Indexes the graph's ids, resolves every reference and checks libraries and cycles; on the
  /// first fault sets err and returns false.
  bool Resolve(Graph& g, Error& err) const;
};

}  // namespace nrbf::detail
