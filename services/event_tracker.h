#pragma once
// Level-progress ("stage") events: logged once the services are ready, and the milestone stages
// 10, 20 and 30 sent to the attribution SDK whether or not they are. Main thread only.
#include <string>
#include <utility>
#include <vector>

namespace Quorvel {

class EventTracker {
 public:
  using Parameters = std::vector<std::pair<std::string, std::string>>;

  /// Called once after the first scene has loaded.
  static void AfterSceneLoad();
  /// Initialises now when the services are ready, else once when they become so.
  static void Initialize();
  static void TryStage(int stageNum, const std::string& stageName);
  static void ClearStage(int stageNum, const std::string& stageName);
  /// The pairs are logged in their order.
  static void LogCustomEvent(const std::string& eventName, const Parameters& parameters);

  static bool IsInitialized() { return _isInitialized; }
  static void ResetForTests();

 private:
  static inline bool _isInitialized = false;
};

}  // namespace Quorvel
