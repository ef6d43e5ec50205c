#pragma once
// The object template of the game's level: its manager and the systems it initialises.
#include "engine/template_registry.h"

/// The template's name in game.json.
inline constexpr const char* kRavelockLevelTemplate = "RavelockLevel";

void RegisterRavelockLevelTemplate(engine::TemplateRegistry& templates);
