#pragma once
// Every data asset of the loaded content that a remote table can feed, for the exporter.
#include <vector>

#include "game/game_content.h"
#include "remote/data_holder.h"

/// The content's assets with a remote key: the part data (each level, then the main part), the
/// spawn lists, the unlock counts, the upgrade tables and the interstitial interval. Pointers into
/// the content, which outlives them.
std::vector<const Pellion::DataHolder*> RemoteDataAssets(const GameContent& content);
