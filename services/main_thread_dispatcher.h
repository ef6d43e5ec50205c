#pragma once
// Work for the main thread from any thread (SDK callbacks), over the scene's queue, which is
// drained once a frame after the routines and delayed calls: queued work runs at the next drain.
// A scene-object singleton; make it on the main thread before any SDK thread exists. Work that
// arrives when no dispatcher is left is dropped with a log line, never run on the caller's thread.
#include <functional>

#include "engine/component.h"
#include "engine/routine.h"

namespace Quorvel {

class MainThreadDispatcher : public engine::Component {
 public:
  static constexpr const char* kObjectName = "MainThreadDispatcher";

  /// The live dispatcher, or nullptr. Only for the main thread: other threads call Enqueue.
  static MainThreadDispatcher* Instance();
  /// Creates the dispatcher's object in `scene`; main thread only.
  static MainThreadDispatcher& Create(engine::Scene& scene);

  /// Safe from any thread. False (with a log line) when there is no dispatcher to take it.
  static bool Enqueue(std::function<void()> action);
  /// Queues the start of a routine on the dispatcher; `make` builds it on the main thread.
  static bool EnqueueRoutine(std::function<engine::Routine()> make);

  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace Quorvel
