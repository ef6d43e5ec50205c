#pragma once
// A list of callbacks raised in the order they were added. A callback may add or remove
// callbacks while the list is raised; the change takes effect from the next Invoke.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

template <typename... Args>
class Callbacks {
 public:
  using Function = std::function<void(Args...)>;

  /// Adds a callback; the id removes it again.
  std::uint32_t Add(Function f) {
    entries_.push_back({++lastId_, std::move(f)});
    return lastId_;
  }
  void Remove(std::uint32_t id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
  }
  void Clear() { entries_.clear(); }
  std::size_t Count() const { return entries_.size(); }
  void Invoke(Args... args) const {
    const std::vector<Entry> copy = entries_;
    for (const Entry& e : copy) {
      if (e.f) e.f(args...);
    }
  }

 private:
  struct Entry {
    std::uint32_t id;
    Function f;
  };
  std::vector<Entry> entries_;
  std::uint32_t lastId_ = 0;
};

}  // namespace engine::ui
