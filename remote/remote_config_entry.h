#pragma once
// One key's remote JSON text with its update event, as the remote-configuration client keeps it.
// The stored form is the RemoteConfigObject record of the cache; this adds what lives only at run
// time (the subscribers), so an entry can be handed to FetchData as the record it is.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "remote/remote_config_container.h"

namespace Pellion {

class RemoteConfigEntry : public RemoteConfigObject {
 public:
  using Subscriber = std::function<void()>;

  RemoteConfigEntry() = default;
  explicit RemoteConfigEntry(RemoteConfigObject stored) : RemoteConfigObject(std::move(stored)) {}

  const std::string& key() const { return _key; }
  /// The JSON text; "" until a download or the cache fills it.
  const std::string& data() const { return _data; }

  /// Subscribes to OnRemoteConfigsUpdatedEvent; returns a ticket for unsubscribing.
  std::size_t SubscribeUpdated(Subscriber subscriber);
  void UnsubscribeUpdated(std::size_t ticket);
  std::size_t SubscriberCount() const { return subscribers_.size(); }

  /// Drops every subscriber, then sets the key.
  void SetKey(std::string newkey);
  /// Sets the data, then raises the update event once.
  void SetData(std::string newdata);

 private:
  std::vector<std::pair<std::size_t, Subscriber>> subscribers_;
  std::size_t nextTicket_ = 1;
};

}  // namespace Pellion
