#pragma once
// The base of every Cref value: a named value asset that tells its subscribers of every
// assignment and saves or loads its own file when its owner asks.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/cref_subscriber.h"

namespace Orvik::Cref {

class CrefBase {
 public:
  explicit CrefBase(std::string id) : Id(std::move(id)) {}
  /// Drops its owed save: the value it would write goes with it.
  virtual ~CrefBase();
  CrefBase(const CrefBase&) = delete;
  CrefBase& operator=(const CrefBase&) = delete;

  /// Names the value and its save file "<Id>.sav".
  std::string Id;

  virtual std::string ToString() const = 0;
  virtual void Init() = 0;
  virtual void ResetDefaultValue() = 0;
  virtual void SaveValue() = 0;
  virtual void LoadValue() = 0;
  /// Calls every subscriber in subscription order. Subscribers added or removed meanwhile take
  /// effect from the next change.
  virtual void OnValueChange();
  virtual void AddEvent(CrefSubscriber subscriber);
  /// Removes one subscriber with the same object and operation, the one added last.
  virtual void RemoveEvent(const CrefSubscriber& subscriber);
  /// Creates the save folder when it is missing.
  void ControlForSaveBaseFolder() const;

  /// The registry's name of the value's type ("INT", "FLOAT", "Event", ...).
  virtual const char* TypeName() const = 0;
  /// The value's save file: the save folder followed by "<Id>.sav".
  std::filesystem::path SaveFilePath() const;
  std::size_t SubscriberCount() const { return subscribers_ ? subscribers_->size() : 0; }

 private:
  // Copy-on-write, like a multicast delegate: a notification walks the list it started with.
  std::shared_ptr<const std::vector<CrefSubscriber>> subscribers_;
};

}  // namespace Orvik::Cref
