/*
 * Hands work from other threads to the main thread through the queue of the scene that holds the
 * dispatcher. One mutex guards the global pointer, which the component sets when created and
 * clears when destroyed. Routines take the same path, wrapped in an action that builds and starts
 * them.
 */
#include "services/main_thread_dispatcher.h"

#include <mutex>

#include "engine/scene.h"
#include "engine/scene_object.h"
#include "services/plenara_logger.h"

namespace Quorvel {
namespace {

// Guards the instance against its destruction while another thread enqueues.
std::mutex gMutex;
MainThreadDispatcher* gInstance = nullptr;

}  // namespace

MainThreadDispatcher* MainThreadDispatcher::Instance() {
  std::lock_guard lock(gMutex);
  return gInstance;
}

MainThreadDispatcher& MainThreadDispatcher::Create(engine::Scene& scene) {
  engine::SceneObject& object = scene.CreateObject(kObjectName);
  object.KeepAcrossScenes();
  return object.AddComponent<MainThreadDispatcher>();
}

void MainThreadDispatcher::OnCreate() {
  std::lock_guard lock(gMutex);
  gInstance = this;
}

void MainThreadDispatcher::OnDestroy() {
  std::lock_guard lock(gMutex);
  // Clears the pointer only if it is still this one, so an older dispatcher that dies late does
  // not unregister its successor.
  if (gInstance == this) gInstance = nullptr;
}

bool MainThreadDispatcher::Enqueue(std::function<void()> action) {
  {
    // The lock covers both the check and the queueing, and is released before the error is logged.
    std::lock_guard lock(gMutex);
    if (gInstance) {
      gInstance->GetScene().Queue().Enqueue(std::move(action));
      return true;
    }
  }
  PlenaraLogger::Error("MainThreadDispatcher: no dispatcher in the scene; queued work dropped");
  return false;
}

bool MainThreadDispatcher::EnqueueRoutine(std::function<engine::Routine()> make) {
  // A true result means only that the start was queued; make runs later, inside this action.
  return Enqueue([make = std::move(make)] {
    // The dispatcher may have gone between the queueing and the drain.
    if (MainThreadDispatcher* dispatcher = Instance()) {
      dispatcher->StartRoutine(make());
    } else {
      PlenaraLogger::Error("MainThreadDispatcher: no dispatcher to run the routine; dropped");
    }
  });
}

}  // namespace Quorvel
