#pragma once
// A class-wide event of the services: a list of callbacks raised in the order they were added.
// Adding and removing are safe from any thread without a lock: each swaps in a new copy of the
// whole list by compare-and-swap, and a raise walks the list it found, so a callback added or
// removed meanwhile takes effect from the next raise.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Quorvel {

/// Names one callback on an event, for its removal.
using EventToken = std::uint64_t;

template <typename... Args>
class AtomicEvent {
 public:
  using Callback = std::function<void(Args...)>;

  EventToken Add(Callback callback) {
    const EventToken token = nextToken_.fetch_add(1);
    Swap([&](List& list) { list.push_back({token, callback}); });
    return token;
  }
  void Remove(EventToken token) {
    Swap([&](List& list) { std::erase_if(list, [&](const Entry& e) { return e.token == token; }); });
  }
  void Clear() { list_.store(std::make_shared<const List>()); }
  bool HasHandlers() const { return !list_.load()->empty(); }
  std::size_t Count() const { return list_.load()->size(); }

  void Raise(Args... args) const {
    const std::shared_ptr<const List> list = list_.load();
    for (const Entry& e : *list) e.callback(args...);
  }
  /// Raises the callbacks present now and drops them: each runs at most once per attachment.
  void RaiseOnce(Args... args) {
    const std::shared_ptr<const List> list = list_.exchange(std::make_shared<const List>());
    for (const Entry& e : *list) e.callback(args...);
  }

 private:
  struct Entry {
    EventToken token;
    Callback callback;
  };
  using List = std::vector<Entry>;

  template <typename Change>
  void Swap(Change change) {
    std::shared_ptr<const List> old = list_.load();
    for (;;) {
      auto next = std::make_shared<List>(*old);
      change(*next);
      if (list_.compare_exchange_weak(old, std::shared_ptr<const List>(std::move(next)))) return;
    }
  }

  std::atomic<std::shared_ptr<const List>> list_{std::make_shared<const List>()};
  std::atomic<EventToken> nextToken_{1};
};

}  // namespace Quorvel
