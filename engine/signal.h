#pragma once
// An event owned by the component that raises it. Listeners run synchronously, in the order they
// subscribed. A listener is dropped when the object or component it belongs to is destroyed, or
// when its Subscription ends; either way the Subscription reads empty from then on, like a handle
// to a destroyed object, and it also reads empty once the signal itself is gone.
//
// Connecting or disconnecting during an Emit is safe: a listener added meanwhile first runs at the
// next Emit, one removed meanwhile is not called again. Main thread only.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "engine/handle.h"

namespace engine {

namespace signal_detail {
struct StateBase {
  virtual ~StateBase() = default;
  virtual void Remove(std::uint32_t id) = 0;
  virtual bool Has(std::uint32_t id) const = 0;
};
}  // namespace signal_detail

/// One listener's place on a signal: a handle that reads empty once the listener is dropped (its
/// owner destroyed, Disconnect called) or the signal is gone. Copies refer to the same place.
class Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<signal_detail::StateBase> state, std::uint32_t id) : state_(std::move(state)), id_(id) {}

  /// The listener is still on a live signal.
  bool IsConnected() const {
    auto state = state_.lock();
    return state && id_ != 0 && state->Has(id_);
  }
  explicit operator bool() const { return IsConnected(); }

  void Disconnect() {
    if (auto state = state_.lock(); state && id_ != 0) state->Remove(id_);
    state_.reset();
    id_ = 0;
  }

 private:
  std::weak_ptr<signal_detail::StateBase> state_;
  std::uint32_t id_ = 0;
};

/// A subscription that disconnects when it goes out of scope: for tests and for listeners that are
/// not scene components.
class ScopedSubscription {
 public:
  ScopedSubscription() = default;
  explicit ScopedSubscription(Subscription s) : s_(std::move(s)) {}
  ScopedSubscription(ScopedSubscription&& other) noexcept : s_(std::exchange(other.s_, Subscription{})) {}
  ScopedSubscription& operator=(ScopedSubscription&& other) noexcept {
    if (this != &other) {
      s_.Disconnect();
      s_ = std::exchange(other.s_, Subscription{});
    }
    return *this;
  }
  ScopedSubscription(const ScopedSubscription&) = delete;
  ScopedSubscription& operator=(const ScopedSubscription&) = delete;
  ~ScopedSubscription() { s_.Disconnect(); }

  bool IsConnected() const { return s_.IsConnected(); }
  explicit operator bool() const { return IsConnected(); }
  void Disconnect() { s_.Disconnect(); }

 private:
  Subscription s_;
};

template <typename... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;

  Signal() : state_(std::make_shared<State>()) {}
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  /// Adds a listener that belongs to `owner` (a scene object or component): it is dropped when
  /// the owner is destroyed, or earlier through the returned subscription.
  template <typename T>
  Subscription Connect(const T* owner, Listener listener) {
    return Add(Handle<T>(owner).Raw(), true, std::move(listener));
  }
  Subscription Connect(AnyHandle owner, Listener listener) { return Add(owner, true, std::move(listener)); }

  /// Adds a listener that stays until the returned scoped subscription ends.
  [[nodiscard]] ScopedSubscription ConnectScoped(Listener listener) {
    return ScopedSubscription(Add(AnyHandle{}, false, std::move(listener)));
  }

  /// Calls every live listener with args.
  void Emit(Args... args) {
    State& s = *state_;
    // Keep the state alive while listeners run: one of them may destroy the signal's owner.
    std::shared_ptr<State> keep = state_;
    ++s.emitting;
    const std::size_t n = s.slots.size();
    for (std::size_t i = 0; i < n; ++i) {
      Slot& slot = s.slots[i];
      if (slot.id == 0) continue;
      if (slot.owned && !slot.owner.IsAlive()) {
        slot.id = 0;
        continue;
      }
      slot.listener(args...);
    }
    if (--s.emitting == 0) s.Settle();
  }

  /// Any listener connected whose owner lives.
  bool HasListeners() const {
    for (const auto* list : {&state_->slots, &state_->added}) {
      for (const Slot& slot : *list) {
        if (slot.id != 0 && (!slot.owned || slot.owner.IsAlive())) return true;
      }
    }
    return false;
  }

  void DisconnectAll() {
    for (Slot& slot : state_->slots) slot.id = 0;
    for (Slot& slot : state_->added) slot.id = 0;
    if (state_->emitting == 0) state_->Settle();
  }

 private:
  struct Slot {
    std::uint32_t id = 0;  // 0: removed
    bool owned = false;
    AnyHandle owner;
    Listener listener;
  };

  struct State final : signal_detail::StateBase {
    std::vector<Slot> slots;
    std::vector<Slot> added;  // connected during an Emit; joins the slots after it, so none move
    std::uint32_t nextId = 1;
    int emitting = 0;

    void Remove(std::uint32_t id) override {
      for (Slot& slot : slots) {
        if (slot.id == id) slot.id = 0;
      }
      for (Slot& slot : added) {
        if (slot.id == id) slot.id = 0;
      }
      if (emitting == 0) Settle();
    }
    bool Has(std::uint32_t id) const override {
      for (const auto* list : {&slots, &added}) {
        for (const Slot& slot : *list) {
          if (slot.id == id) return !slot.owned || slot.owner.IsAlive();
        }
      }
      return false;
    }
    // Outside an Emit only: drops removed listeners and appends the ones added meanwhile.
    void Settle() {
      std::erase_if(slots, [](const Slot& slot) { return slot.id == 0; });
      for (Slot& slot : added) {
        if (slot.id != 0) slots.push_back(std::move(slot));
      }
      added.clear();
    }
  };

  Subscription Add(AnyHandle owner, bool owned, Listener listener) {
    State& s = *state_;
    const std::uint32_t id = s.nextId++;
    (s.emitting > 0 ? s.added : s.slots).push_back(Slot{id, owned, owner, std::move(listener)});
    return Subscription(state_, id);
  }

  std::shared_ptr<State> state_;
};

}  // namespace engine
