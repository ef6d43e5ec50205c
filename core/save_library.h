#pragma once
// The name of the game's code module, written in the library record of every save file. This is
// what the platform's formatter writes for an assembly named Ravelock at version 1.0.0.0.
#include <string_view>

inline constexpr std::string_view kSaveLibrary = "Ravelock, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
