#pragma once
// The object template of the game's level: its manager and the systems it initialises.
#include <memory>

#include "engine/template_registry.h"

struct BoardAssets;
struct GearTableAssets;
struct UpgradeAssets;

/// The template's name in game.json.
inline constexpr const char* kRavelockLevelTemplate = "RavelockLevel";

/// Registers the level template; every level is built from the same board assets and, when
/// given, the same gear table assets and upgrade tables (without them, the cards have no prices).
void RegisterRavelockLevelTemplate(engine::TemplateRegistry& templates, std::shared_ptr<const BoardAssets> board,
                                   std::shared_ptr<const GearTableAssets> gearTable = nullptr,
                                   std::shared_ptr<const UpgradeAssets> upgrades = nullptr);
