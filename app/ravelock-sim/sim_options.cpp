/*
 * Parses seed ranges strictly and derives a time limit from the game hours.
 */
#include "app/ravelock-sim/sim_options.h"

#include <charconv>

namespace sim {
namespace {

std::optional<std::uint64_t> Whole(std::string_view text) {
  std::uint64_t value = 0;
  if (text.empty()) return std::nullopt;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Rejects overflow and leftovers such as "12x".
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<SeedRange> ParseSeedRange(std::string_view text) {
  const std::size_t dots = text.find("..");
  const auto first = Whole(text.substr(0, dots));
  // Without dots "7" means 7..7, while "5.." fails on its empty end.
  const auto last = dots == std::string_view::npos ? first : Whole(text.substr(dots + 2));
  if (!first || !last || *first > *last) return std::nullopt;
  return SeedRange{*first, *last};
}

// 2 hours give 60 + 720 = 780 seconds.
double DefaultTimeout(double hours) { return 60 + hours * 3600 / 10; }

}  // namespace sim
