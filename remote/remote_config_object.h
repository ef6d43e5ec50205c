#pragma once
// One key's remote JSON text with its update event. The remote-configuration cache "/Remote.dat"
// stores these records; the update event is saved as an empty delegate (subscribers are never
// stored), so only the key and the text travel through the file.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/save_library.h"
#include "nrbf/record.h"

namespace Pellion {

struct RemoteConfigObject {
  using Subscriber = std::function<void()>;

  RemoteConfigObject() = default;
  RemoteConfigObject(std::string key, std::string data) : _key(std::move(key)), _data(std::move(data)) {}

  std::string _key;
  std::string _data;
  /// Subscribers of OnRemoteConfigsUpdatedEvent with their tickets; run time only.
  std::vector<std::pair<std::size_t, Subscriber>> _subscribers;
  std::size_t _nextTicket = 1;

  const std::string& key() const { return _key; }
  /// The JSON text; "" until a download or the cache fills it.
  const std::string& data() const { return _data; }

  /// Subscribes to OnRemoteConfigsUpdatedEvent; returns a ticket for unsubscribing.
  std::size_t SubscribeUpdated(Subscriber subscriber);
  void UnsubscribeUpdated(std::size_t ticket);
  std::size_t SubscriberCount() const { return _subscribers.size(); }

  /// Drops every subscriber, then sets the key.
  void SetKey(std::string newkey);
  /// Sets the data, then raises the update event once.
  void SetData(std::string newdata);

  /// Records compare by what is saved.
  friend bool operator==(const RemoteConfigObject& a, const RemoteConfigObject& b) {
    return a._key == b._key && a._data == b._data;
  }
};

constexpr auto DescribeRecord(nrbf::Tag<RemoteConfigObject>) {
  return nrbf::Record<RemoteConfigObject>(
      "Pellion.RemoteConfigObject", kSaveLibrary, nrbf::EmptyDelegate("OnRemoteConfigsUpdatedEvent", "System.Action"),
      nrbf::Field("_key", &RemoteConfigObject::_key), nrbf::Field("_data", &RemoteConfigObject::_data));
}

}  // namespace Pellion
