#pragma once
// What a downloaded table must pass before it replaces a key's text: the checks its authored file
// of the same kind passes at start-up (part data, spawn lists against the part levels the content
// has, unlock counts, upgrade tables, the interstitial interval); "Economy", "AdsPeriod" and keys
// of no known kind: one JSON object.
#include <string_view>

#include "engine/result.h"
#include "game/game_content.h"
#include "remote/remote_config_settings.h"

/// Checks `text` as the remote table of `key` against the loaded content.
engine::Status CheckRemoteTable(const GameContent& content, std::string_view key, std::string_view text);

/// The check the remote-configuration client runs on every answer; content must outlive it.
Pellion::RemoteTableCheck RemoteTableCheckFor(const GameContent& content);
