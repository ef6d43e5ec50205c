#pragma once
// A list of callbacks raised in the order they were added. A callback may add or remove
// callbacks while the list is raised; the change takes effect from the next Invoke.
//
// Copy-on-write: Add and Remove copy the list, Invoke walks the list it started with without
// copying it, so raising a list allocates nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine::ui {

template <typename... Args>
class Callbacks {
 public:
  using Function = std::function<void(Args...)>;

  /// Adds a callback; the id removes it again.
  std::uint32_t Add(Function f) {
    auto next = entries_ ? std::make_shared<std::vector<Entry>>(*entries_) : std::make_shared<std::vector<Entry>>();
    next->push_back({++lastId_, std::move(f)});
    entries_ = std::move(next);
    return lastId_;
  }
  void Remove(std::uint32_t id) {
    if (!entries_) return;
    auto next = std::make_shared<std::vector<Entry>>(*entries_);
    std::erase_if(*next, [id](const Entry& e) { return e.id == id; });
    entries_ = std::move(next);
  }
  void Clear() { entries_.reset(); }
  std::size_t Count() const { return entries_ ? entries_->size() : 0; }
  void Invoke(Args... args) const {
    // Holds the list it started with: a callback may replace entries_ meanwhile.
    const std::shared_ptr<const std::vector<Entry>> list = entries_;
    if (!list) return;
    for (const Entry& e : *list) {
      if (e.f) e.f(args...);
    }
  }

 private:
  struct Entry {
    std::uint32_t id;
    Function f;
  };
  std::shared_ptr<const std::vector<Entry>> entries_;
  std::uint32_t lastId_ = 0;
};

}  // namespace engine::ui
