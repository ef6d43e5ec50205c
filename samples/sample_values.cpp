/*
 * Finds or creates the samples' Cref values and gathers them into one SampleValues. Each id goes
 * through SampleId to get its stored name, and the leaderboard's numbers first look up their
 * default in the content.
 */
#include "samples/sample_values.h"

#include <cctype>

#include "core/cref_fallback.h"

namespace Orvik::Samples {

namespace {

using Orvik::Cref::CrefEvent;
using Orvik::Cref::CrefINT;

constexpr const char* kSamples = "samples";

// The pack is empty for events, which have no starting value, and holds one default for numbers.
template <typename T, typename... Default>
T* Value(std::string_view id, Default... fallback) {
  // No registry: the samples' values are always their own.
  return Orvik::Cref::FindOrOwnValue<T>(nullptr, SampleId(id).c_str(), kSamples, fallback...);
}

CrefINT* LeaderboardValue(const Orvik::UI::Leaderboard::LeaderboardContent& content, std::string_view id) {
  std::int32_t fallback = 0;
  // The loop runs to the end, so the last of several equal names wins; a name not found gives 0.
  for (const auto& [name, value] : content.values) {
    if (name == id) fallback = value;
  }
  return Value<CrefINT>(id, fallback);
}

}  // namespace

std::string SampleId(std::string_view id) {
  std::string out = "Sample" + std::string(id);
  // Index 6 is the first letter after "Sample", so "rndVal" becomes "SampleRndVal"; an empty id
  // has none. The unsigned char cast is needed because toupper is undefined for negative
  // characters.
  if (out.size() > 6) out[6] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[6])));
  return out;
}

SampleValues GetSampleValues(const Orvik::UI::Leaderboard::LeaderboardContent& leaderboard) {
  SampleValues v;
  v.rndVal = Value<CrefINT>("rndVal", 0);
  v.playerInlevelScore = LeaderboardValue(leaderboard, "playerInLevelScore");
  v.playerMoney = Value<Orvik::Cref::CrefULONG>("playerMoney", std::uint64_t{0});
  v.revealLeadderBoard = Value<CrefEvent>("revealLeadderBoard");
  v.WinGameEvent = Value<CrefEvent>("winGameEvent");
  v.LoseGameEvent = Value<CrefEvent>("loseGameEvent");
  v.EndLevelEvent = Value<CrefEvent>("endLevelEvent");
  v.leaderboard.nuberOfUser = LeaderboardValue(leaderboard, "nuberOfUser");
  v.leaderboard.maxScoreClampValue = LeaderboardValue(leaderboard, "maxScoreClampValue");
  v.leaderboard.playerMaxLevelScore = LeaderboardValue(leaderboard, "playerMaxLevelScore");
  // The same pointer as the counter level's score, so the board reads what the presses add.
  v.leaderboard.playerInLevelScore = v.playerInlevelScore;
  v.leaderboard.playerTotalScore = LeaderboardValue(leaderboard, "playerTotalScore");
  return v;
}

}  // namespace Orvik::Samples
