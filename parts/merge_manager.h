#pragma once
// Runs the sorting pass for a gear just placed: parts pass between it and its neighbours, one at
// a time, 50 ms apart, until parts of one level gather on one gear. Several passes may run at once
// (a drop places a gear twice); each works from the counts it reads, and every give checks the
// receiver at the moment it moves, so no point ever holds two parts and no gear more than six.
#include <vector>

#include "engine/component.h"
#include "engine/handle.h"
#include "engine/routine.h"

class Gear;
class GearMergeHandler;

class MergeManager : public engine::Component {
 public:
  static engine::Handle<MergeManager> instance;

  /// The handlers of the gears standing on points; a registry no pass reads.
  std::vector<engine::Handle<GearMergeHandler>> mergeHandlers;

  void Init() { instance = engine::Handle<MergeManager>(this); }
  void AddHandler(GearMergeHandler& handler);
  void RemoveHandler(const GearMergeHandler& handler);
  /// The sorting pass for a placed gear; start it with Scene::StartAsync.
  static engine::Routine CheckMergeable(engine::Handle<Gear> gear);
};
