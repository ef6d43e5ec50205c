/*
 * Turns Statistics into a JSON object and back. Two tables of names and member pointers drive both
 * directions, so a field listed there is written and read under the same key. Reading checks the
 * top level, the version, the fields and then the history, and the first bad value returns an
 * error, so the caller does not get half-filled statistics. Unknown keys are ignored.
 */
#include "stats/statistics_json.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

using nlohmann::json;

// The fields in file order, each a member of Statistics.
struct AmountField {
  const char* name;
  double Statistics::*member;
};
struct CountField {
  const char* name;
  std::int64_t Statistics::*member;
};
// A row added here or to kCounts becomes required on reading: files saved without that key are
// then refused.
constexpr AmountField kAmounts[] = {
    {"gameSeconds", &Statistics::gameSeconds},
    {"realSeconds", &Statistics::realSeconds},
    {"moneyEarned", &Statistics::moneyEarned},
};
// The member type is int64, so the two int32 counts cannot be listed here and are handled on their
// own.
constexpr CountField kCounts[] = {
    {"gearsPlaced", &Statistics::gearsPlaced},
    {"gearsJoined", &Statistics::gearsJoined},
    {"gearsSold", &Statistics::gearsSold},
    {"upgradesBought", &Statistics::upgradesBought},
    {"interstitialsWatched", &Statistics::interstitialsWatched},
    {"rewardedWatched", &Statistics::rewardedWatched},
};

// The type test comes first because get<double> throws on text. Whole numbers pass too.
bool IsAmount(const json& v) { return v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= 0; }

// A whole number from 0 up that fits the field; unsigned values above int64 are refused too.
bool IsCount(const json& v, std::int64_t max) {
  // Parsed whole numbers from 0 up are held as unsigned. Comparing them as unsigned keeps
  // 18446744073709551615 from turning into a negative int64. The cast of max is sound because
  // callers pass positive limits.
  if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(max);
  // Reached by signed values, such as those set straight from an int64 field, and by fractions,
  // which are refused.
  return v.is_number_integer() && v.get<std::int64_t>() >= 0 && v.get<std::int64_t>() <= max;
}

}  // namespace

json StatisticsToJson(const Statistics& stats) {
  json out = json::object();
  out["version"] = kStatisticsVersion;
  for (const AmountField& f : kAmounts) out[f.name] = stats.*f.member;
  for (const CountField& f : kCounts) out[f.name] = stats.*f.member;
  out["highestPartLevel"] = stats.highestPartLevel;
  out["areasOpened"] = stats.areasOpened;
  json history = json::array();
  // Three numbers in braces become one inner list, such as [60, 1.5, 20]; the order is the only
  // thing that tells them apart on reading.
  for (const StatisticsSample& s : stats.history) history.push_back({s.gameSeconds, s.incomePerSecond, s.balance});
  out["history"] = std::move(history);
  return out;
}

engine::Result<Statistics> StatisticsFromJson(const json& in, std::string_view source) {
  const std::string where(source);
  auto bad = [&](const std::string& what) { return engine::Fail(where + ": " + what); };
  if (!in.is_object()) return bad("the top level is not a JSON object");
  const auto version = in.find("version");
  // The type is tested as well, so a version written as 1.0 is refused.
  if (version == in.end() || !version->is_number_integer() || version->get<std::int64_t>() != kStatisticsVersion)
    return bad("\"version\" is not " + std::to_string(kStatisticsVersion));

  Statistics stats;
  for (const AmountField& f : kAmounts) {
    const auto it = in.find(f.name);
    if (it == in.end() || !IsAmount(*it)) return bad(std::string("\"") + f.name + "\" is not an amount of 0 or more");
    stats.*f.member = it->get<double>();
  }
  for (const CountField& f : kCounts) {
    const auto it = in.find(f.name);
    if (it == in.end() || !IsCount(*it, std::numeric_limits<std::int64_t>::max()))
      return bad(std::string("\"") + f.name + "\" is not a whole number of 0 or more");
    stats.*f.member = it->get<std::int64_t>();
  }
  for (auto [name, member] : {std::pair{"highestPartLevel", &Statistics::highestPartLevel},
                              std::pair{"areasOpened", &Statistics::areasOpened}}) {
    const auto it = in.find(name);
    // The limit is that of int32, so the narrowing read below cannot overflow; 1 << 40 is refused
    // here.
    if (it == in.end() || !IsCount(*it, std::numeric_limits<std::int32_t>::max()))
      return bad(std::string("\"") + name + "\" is not a whole number of 0 or more");
    stats.*member = it->get<std::int32_t>();
  }

  const auto history = in.find("history");
  if (history == in.end() || !history->is_array()) return bad("\"history\" is not a list");
  // Below any valid time, so a first sample at 0 passes. Equal times pass as well, since only an
  // earlier one is refused.
  double last = -1;
  for (std::size_t i = 0; i < history->size(); ++i) {
    const json& row = (*history)[i];
    if (!row.is_array() || row.size() != 3 || !IsAmount(row[0]) || !IsAmount(row[1]) || !IsAmount(row[2]))
      return bad("history sample " + std::to_string(i) + " is not three amounts of 0 or more");
    const StatisticsSample sample{row[0].get<double>(), row[1].get<double>(), row[2].get<double>()};
    if (sample.gameSeconds < last) return bad("history sample " + std::to_string(i) + " is older than the one before");
    last = sample.gameSeconds;
    // Going through AddSample trims a longer list: of 241 rows the first is dropped, though it was
    // still checked.
    stats.AddSample(sample);
  }
  return stats;
}
