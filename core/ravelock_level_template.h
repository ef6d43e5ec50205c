#pragma once
// The object template of the game's level: its manager and the systems it initialises.
#include <memory>

#include "engine/template_registry.h"

struct BoardAssets;

/// The template's name in game.json.
inline constexpr const char* kRavelockLevelTemplate = "RavelockLevel";

/// Registers the level template; every level is built from the same board assets.
void RegisterRavelockLevelTemplate(engine::TemplateRegistry& templates, std::shared_ptr<const BoardAssets> board);
