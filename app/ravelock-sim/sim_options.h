#pragma once
// What the command line of `ravelock-sim` asks for.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sim {

struct SimOptions {
  double hours = 1;  ///< game hours per seed
  std::uint64_t firstSeed = 1;
  std::uint64_t lastSeed = 1;
  int jobs = 0;        ///< games at once; 0: the machine's cores
  std::string out;     ///< output folder
  std::string game;    ///< the game program; empty: the ravelock built beside this program
  double timeout = 0;  ///< wall seconds one seed may take; 0: from the hours
  std::string sdkSim;  ///< passed to the game as --sdk-sim when set

  std::uint64_t SeedCount() const { return lastSeed - firstSeed + 1; }
};

struct SeedRange {
  std::uint64_t first = 0, last = 0;
};

/// "A..B" (A <= B) or a single "A", whole numbers; nothing for anything else.
std::optional<SeedRange> ParseSeedRange(std::string_view text);

/// Wall seconds a seed may take when no timeout is asked for: generous for a machine that runs
/// the game only ten times faster than real time.
double DefaultTimeout(double hours);

}  // namespace sim
