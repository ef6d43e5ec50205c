/*
 * Queues bid requests and answers them from the frame step once their latency has passed. Request
 * records each one and draws its due time; OnFrame takes out those that are due and calls one
 * callback for each, where one was given. Initialize decides whether an answer can be a bid at
 * all.
 */
#include "sdk/header_bidding_sdk.h"

#include <sstream>

#include "engine/clock.h"
#include "engine/scene.h"

namespace sdk {
namespace {
HeaderBiddingSdk* gInstance = nullptr;
}

std::string BidResponse::ToString() const {
  std::ostringstream out;
  // Slot "v" at a price of 2.5 gives {"slot":"v","cpm":2.5}.
  out << "{\"slot\":\"" << slotId << "\",\"cpm\":" << price << "}";
  return out.str();
}

std::string BidError::ToString() const { return std::to_string(code) + " " + message; }

HeaderBiddingSdk::HeaderBiddingSdk(HeaderBiddingSim sim, std::uint64_t seed, const std::filesystem::path& dataFolder)
    : sim_(sim), rng_(seed), lines_(dataFolder, "header_bidding") {}

HeaderBiddingSdk::~HeaderBiddingSdk() {
  if (gInstance == this) gInstance = nullptr;
}

HeaderBiddingSdk* HeaderBiddingSdk::Instance() { return gInstance; }
void HeaderBiddingSdk::OnCreate() { gInstance = this; }
void HeaderBiddingSdk::OnDestroy() {
  if (gInstance == this) gInstance = nullptr;
}

void HeaderBiddingSdk::Initialize(const std::string& appId) {
  // An empty id leaves the SDK uninitialised, and a later call with one switches it off again.
  initialized_ = !appId.empty();
  // The app id stays out of the log, like every key.
  lines_.Write({{"event", "initialize"}, {"t", GetScene().GetClock().realTime}, {"appIdSet", initialized_}});
}

void HeaderBiddingSdk::Request(const char* kind, const std::string& slotId, int width, int height, Success success,
                               Failure failure) {
  requests_.push_back(std::string(kind) + " " + slotId + " " + std::to_string(width) + "x" + std::to_string(height));
  const double now = GetScene().GetClock().realTime;
  lines_.Write(
      {{"event", "request"}, {"t", now}, {"kind", kind}, {"slot", slotId}, {"width", width}, {"height", height}});
  pending_.push_back({kind, slotId, now + rng_.Range(sim_.latency.first, sim_.latency.second), std::move(success),
                      std::move(failure)});
}

void HeaderBiddingSdk::OnFrame() {
  const double now = GetScene().GetClock().realTime;
  // Due requests leave pending_ before a callback runs, because a callback may make a new request
  // and grow that vector. Such a request waits for a later frame. Answers within one frame follow
  // the order of the requests, not their due times.
  std::vector<Pending> due;
  std::erase_if(pending_, [&](Pending& p) {
    if (p.due > now) return false;
    due.push_back(std::move(p));
    return true;
  });
  for (Pending& p : due) {
    // Initialisation is checked when the answer is given, so a request made before Initialize can
    // still win a bid. Without it no random number is drawn.
    const bool bid = initialized_ && rng_.Value() < sim_.bidRate;
    lines_.Write({{"event", "answer"}, {"t", now}, {"kind", p.kind}, {"slot", p.slotId}, {"bid", bid}});
    if (bid) {
      if (p.success) p.success(BidResponse{p.slotId, sim_.bidPrice});
    } else if (p.failure) {
      p.failure(initialized_ ? BidError{204, "no bid"} : BidError{-1, "not initialised"});
    }
  }
}

}  // namespace sdk
