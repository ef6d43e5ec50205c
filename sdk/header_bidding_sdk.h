#pragma once
// A stand-in for the header-bidding SDK: an app id, the ad network it bids for, a geolocation
// switch, and ad requests (320 x 480 video, 320 x 50 banner) answered on the main thread after a
// latency, with a bid at the configured rate. One lives on a scene object; `Instance()` reaches it.
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/random.h"
#include "sdk/line_writer.h"
#include "sdk/sdk_sim_settings.h"

namespace sdk {

struct BidResponse {
  std::string slotId;
  double price = 0;  ///< USD per thousand
  /// The text handed on to the mediation SDK.
  std::string ToString() const;
};

struct BidError {
  int code = 0;
  std::string message;
  std::string ToString() const;
};

class HeaderBiddingSdk : public engine::Component {
 public:
  using Success = std::function<void(const BidResponse&)>;
  using Failure = std::function<void(const BidError&)>;

  HeaderBiddingSdk(HeaderBiddingSim sim, std::uint64_t seed, const std::filesystem::path& dataFolder);
  ~HeaderBiddingSdk() override;
  static HeaderBiddingSdk* Instance();

  void Initialize(const std::string& appId);
  bool IsInitialized() const { return initialized_; }
  void RegisterAdNetwork(std::string network) { networks_.push_back(std::move(network)); }
  const std::vector<std::string>& AdNetworks() const { return networks_; }
  void SetUseGeolocation(bool on) { useGeolocation_ = on; }
  bool UsesGeolocation() const { return useGeolocation_; }

  /// A video request (interstitial and rewarded: 320 x 480).
  void RequestVideo(const std::string& slotId, int width, int height, Success success, Failure failure) {
    Request("video", slotId, width, height, std::move(success), std::move(failure));
  }
  /// A banner request (320 x 50).
  void RequestBanner(const std::string& slotId, int width, int height, Success success, Failure failure) {
    Request("banner", slotId, width, height, std::move(success), std::move(failure));
  }
  /// Requests made so far, as "kind slot WxH".
  const std::vector<std::string>& Requests() const { return requests_; }
  LineWriter& Lines() { return lines_; }

  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  struct Pending {
    std::string kind, slotId;
    double due;
    Success success;
    Failure failure;
  };
  void Request(const char* kind, const std::string& slotId, int width, int height, Success success, Failure failure);

  HeaderBiddingSim sim_;
  engine::Random rng_;
  LineWriter lines_;
  bool initialized_ = false;
  bool useGeolocation_ = false;
  std::vector<std::string> networks_;
  std::vector<std::string> requests_;
  std::vector<Pending> pending_;
};

}  // namespace sdk
