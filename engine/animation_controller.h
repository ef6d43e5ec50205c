#pragma once
// Named animations on an object: each trigger plays a clip of tweens started together.
//
//   auto& animator = hand.AddComponent<AnimationController>();
//   animator.AddTrigger("pressOnce", {{punchScale}});
//   animator.SetTrigger("pressOnce");
//
// A clip's transform tweens with no object move the controller's own object; Float and Vector4
// tweens carry their own target. Firing a trigger stops the clip still playing and puts the
// objects it moves back where they stood when it began, so clips never drift; a clip that ended
// by itself leaves its objects where it ended. The clips end with the controller.
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/tween.h"

namespace engine {

/// One named animation: tweens that start together when its trigger fires.
struct TweenClip {
  std::vector<Tween> tweens;
};

class AnimationController : public Component {
 public:
  /// Adds the clip a trigger plays, or replaces it.
  void AddTrigger(std::string name, TweenClip clip);
  bool HasTrigger(std::string_view name) const;
  /// Stops the clip playing and plays the trigger's. An unknown trigger logs an error, leaves the
  /// clip playing and returns false.
  bool SetTrigger(std::string_view name);
  /// Ends the clip playing; its objects go back to where they stood when it began.
  void Stop();
  /// True while a tween of the last clip runs (or waits out its delay).
  bool IsPlaying() const;
  /// The trigger whose clip is playing, or empty.
  std::string_view Playing() const;

  void OnDestroy() override;

 private:
  struct Clip {
    std::string name;
    TweenClip clip;
  };
  struct Pose {
    Handle<SceneObject> object;
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
  };

  std::vector<Clip> clips_;
  std::vector<TweenHandle> running_;
  std::vector<Pose> poses_;
  std::string playing_;
};

}  // namespace engine
