#pragma once
// The base of the ad-type objects that AdsManager owns.

namespace Quorvel {

class AdTypeBase {
 public:
  virtual ~AdTypeBase() = default;
  virtual bool IsReady() = 0;
  virtual bool Show() = 0;
  virtual void Dispose() = 0;
};

}  // namespace Quorvel
