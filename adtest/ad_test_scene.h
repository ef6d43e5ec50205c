#pragma once
// The ad test screen (a debug-tools scene): a camera and an interface with a row per simulated ad
// type (Load, Show or Hide, its state and last event), "Initialize ads", the review and stage
// event services, and "Back to game". The ads manager and the SDKs it drives are the run's own.
namespace engine {
class Scene;
}

class AdTestScreen;

/// Builds the scene's objects; returns the screen's component.
AdTestScreen& BuildAdTestScene(engine::Scene& scene);
