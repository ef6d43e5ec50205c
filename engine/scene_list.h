#pragma once
// The game's scenes by build index, and the change between them. One engine::Scene runs the whole
// program; a "scene" here is the set of objects one builder makes. A change, asked for during a
// frame, runs after everything else of that frame: the leave hooks, then every root object not
// kept across scenes is destroyed (OnDestroy runs, handles read empty), then the new scene is
// built and the enter hooks run. Kept objects keep their state; a builder finds them through
// their class-wide handles and wires them up instead of making second ones.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/result.h"
#include "engine/scene.h"

namespace engine {

class SceneList : public SceneExtension {
 public:
  using Builder = std::function<void(Scene&)>;
  using Hook = std::function<void(int from, int to)>;

  /// The scene's list (one per engine::Scene).
  static SceneList& Of(Scene& scene);

  /// Adds a scene; its build index is the number of scenes added before it.
  void Add(std::string name, Builder build);
  /// The build index of the scene with this name, or -1.
  int IndexOf(std::string_view name) const;
  int Count() const { return static_cast<int>(entries_.size()); }
  const std::string& NameOf(int index) const { return entries_.at(static_cast<std::size_t>(index)).name; }
  /// The scene built last, -1 before the first.
  int ActiveIndex() const { return active_; }
  /// The scene before the active one (while a builder runs: the one being left), -1 for the first.
  int PreviousIndex() const { return previous_; }
  /// The scene a change asked for this frame is going to, or -1.
  int PendingIndex() const { return pending_; }

  /// Changes to the scene with this index: at the end of this frame (outside a frame, at once).
  /// An index outside the list is an error and changes nothing.
  Status Load(int index);

  /// Called before the old scene's objects go, and after the new scene is built.
  void OnLeave(Hook hook) { leave_.push_back(std::move(hook)); }
  void OnEnter(Hook hook) { enter_.push_back(std::move(hook)); }

 private:
  struct Entry {
    std::string name;
    Builder build;
  };
  void Change(int to);

  Scene* scene_ = nullptr;
  std::vector<Entry> entries_;
  std::vector<Hook> leave_, enter_;
  int active_ = -1;
  int previous_ = -1;
  int pending_ = -1;
};

}  // namespace engine
