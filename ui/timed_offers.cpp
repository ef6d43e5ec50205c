/*
 * Turns the offers JSON into a shared read-only list, or into an error that names the source and
 * the offer at fault. Load reads the file and hands it to FromJson, which checks the list as a
 * whole and then each offer in turn. The first problem ends the load, so callers get a complete
 * list or none.
 */
#include "ui/timed_offers.h"

#include <nlohmann/json.hpp>

namespace {

using T = OrvikAds::RewardInfo::RewardAdTypes;

// Finds a kind by comparing the name with TypeName of each value from 0 to RewardedAdd. A kind
// numbered above RewardedAdd would not be found.
std::optional<T> KindNamed(const std::string& name) {
  for (int v = 0; v <= static_cast<int>(T::RewardedAdd); ++v) {
    if (OrvikAds::RewardInfo::TypeName(static_cast<T>(v)) == name) return static_cast<T>(v);
  }
  return std::nullopt;
}

}  // namespace

engine::Result<std::shared_ptr<const TimedOffers>> TimedOffers::FromJson(const nlohmann::json& root,
                                                                         std::string_view source,
                                                                         std::span<const T> buttons) {
  const std::string file(source);
  const auto list = root.is_object() ? root.find("offers") : root.end();
  if (!root.is_object() || list == root.end() || !list->is_array())
    return engine::Fail(file + ": \"offers\" must be a list of offers");
  // Equal sizes keep buttons[i] in range in the loop below. An empty list passes when there are no
  // buttons.
  if (list->size() != buttons.size()) {
    return engine::Fail(file + ": " + std::to_string(list->size()) + " offers for " + std::to_string(buttons.size()) +
                        " boost buttons; each offer needs its button");
  }
  auto out = std::make_shared<TimedOffers>();
  for (std::size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& o = (*list)[i];
    const std::string at = file + ": offer " + std::to_string(i);
    if (!o.is_object()) return engine::Fail(at + " must be an object");
    TimedOffer offer;
    // Both texts are required but may be empty; the field pointer lets one check serve title and
    // text.
    for (auto [key, field] : {std::pair{"title", &offer.title}, std::pair{"text", &offer.text}}) {
      const auto it = o.find(key);
      if (it == o.end() || !it->is_string()) return engine::Fail(at + ": \"" + key + "\" must be a text");
      *field = it->get<std::string>();
    }
    // A missing reward, one that is not a string and an unknown name all become nullopt and share
    // one message.
    const auto reward = o.find("reward");
    const std::optional<T> kind =
        reward != o.end() && reward->is_string() ? KindNamed(reward->get<std::string>()) : std::nullopt;
    if (!kind) return engine::Fail(at + ": \"reward\" must name a reward kind");
    if (!OrvikAds::RewardInfo::IsTimed(*kind))
      return engine::Fail(at + ": " + OrvikAds::RewardInfo::TypeName(*kind) + " lasts no time; offers grant boosts");
    // Position decides the pairing: offer 0 must grant the kind of button 0, so reordering either
    // list alone fails the load.
    if (*kind != buttons[i]) {
      return engine::Fail(at + " grants " + OrvikAds::RewardInfo::TypeName(*kind) + " but boost button " +
                          std::to_string(i) + " is " + OrvikAds::RewardInfo::TypeName(buttons[i]));
    }
    offer.reward = *kind;
    out->offers.push_back(std::move(offer));
  }
  return std::shared_ptr<const TimedOffers>(std::move(out));
}

engine::Result<std::shared_ptr<const TimedOffers>> TimedOffers::Load(const engine::Resources& resources,
                                                                     std::span<const T> buttons) {
  auto json = resources.LoadJson(kFile);
  if (!json) return engine::Fail(json.ErrorMessage());
  return FromJson(*json, kFile, buttons);
}
