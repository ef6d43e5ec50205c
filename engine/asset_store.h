#pragma once
// Data assets: plain objects loaded once from content and shared by reference for the whole run.
// Assets are never destroyed while the store lives, so references to them stay valid.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

namespace engine {

class AssetStore {
 public:
  /// Stores an asset under a name and returns the stored instance. A name holds one asset per type.
  template <typename T>
  T& Add(std::string name, T asset) {
    auto holder = std::make_unique<Holder<T>>(std::move(asset));
    T& ref = holder->value;
    assets_[Key{typeid(T).name(), std::move(name)}] = std::move(holder);
    return ref;
  }
  template <typename T>
  T* Find(std::string_view name) const {
    auto it = assets_.find(KeyView{typeid(T).name(), name});
    return it == assets_.end() ? nullptr : &static_cast<Holder<T>*>(it->second.get())->value;
  }
  std::size_t Count() const { return assets_.size(); }

 private:
  struct HolderBase {
    virtual ~HolderBase() = default;
  };
  template <typename T>
  struct Holder : HolderBase {
    explicit Holder(T v) : value(std::move(v)) {}
    T value;
  };
  using Key = std::pair<std::string, std::string>;
  using KeyView = std::pair<std::string_view, std::string_view>;
  struct Less {
    using is_transparent = void;
    template <typename A, typename B>
    bool operator()(const A& a, const B& b) const {
      return std::pair<std::string_view, std::string_view>(a.first, a.second) <
             std::pair<std::string_view, std::string_view>(b.first, b.second);
    }
  };
  std::map<Key, std::unique_ptr<HolderBase>, Less> assets_;
};

}  // namespace engine
