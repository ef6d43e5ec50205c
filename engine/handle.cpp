/*
 * Keeps the slots that handles look up. Register reuses a slot from the free list or grows the
 * vector; Unregister empties the slot and raises its generation, so old handles stay unmatched
 * after reuse. The free list runs through nextFree and ends at 0.
 */
#include "engine/handle.h"

#include <vector>

namespace engine::handle_table {
namespace {
struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 is "none"
  std::uint32_t freeHead = 0;
  std::uint32_t live = 0;
  // Handles read at exit, after the table went, read empty.
  ~Table() { view = {}; }
};
Table& Get() {
  static Table table;
  return table;
}
}  // namespace

constinit View view;

std::uint32_t Register(void* ptr, std::uint32_t& generation) {
  Table& t = Get();
  std::uint32_t index;
  if (t.freeHead != 0) {
    index = t.freeHead;
    t.freeHead = t.slots[index].nextFree;
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
    // Growing may move the slots, so the view must follow at once or lookups would read freed
    // memory.
    view = {t.slots.data(), static_cast<std::uint32_t>(t.slots.size())};
  }
  t.slots[index].ptr = ptr;
  t.slots[index].nextFree = 0;
  generation = t.slots[index].generation;
  ++t.live;
  return index;
}

void Unregister(std::uint32_t index) {
  Table& t = Get();
  // An empty slot is already on the free list; adding it twice would corrupt the list.
  if (index == 0 || index >= t.slots.size() || !t.slots[index].ptr) return;
  Slot& s = t.slots[index];
  s.ptr = nullptr;
  ++s.generation;
  if (s.generation == 0) s.generation = 1;  // generation 0 never matches a live slot
  s.nextFree = t.freeHead;
  t.freeHead = index;
  --t.live;
}

std::uint32_t LiveCount() { return Get().live; }

}  // namespace engine::handle_table
