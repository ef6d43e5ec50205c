/*
 * Gives a cached record its update event: subscribers are held under tickets and called, in order,
 * once the new text is in place.
 */
#include "remote/remote_config_object.h"

#include <algorithm>

namespace Pellion {

std::size_t RemoteConfigObject::SubscribeUpdated(Subscriber subscriber) {
  const std::size_t ticket = _nextTicket++;
  _subscribers.emplace_back(ticket, std::move(subscriber));
  return ticket;
}

void RemoteConfigObject::UnsubscribeUpdated(std::size_t ticket) {
  std::erase_if(_subscribers, [ticket](const auto& s) { return s.first == ticket; });
}

void RemoteConfigObject::SetKey(std::string newkey) {
  _subscribers.clear();
  _key = std::move(newkey);
}

void RemoteConfigObject::SetData(std::string newdata) {
  _data = std::move(newdata);
  // A subscriber may unsubscribe itself: walk a copy.
  const auto subscribers = _subscribers;
  // A subscriber added during this loop waits for the next change; one removed during it is still
  // called this time.
  for (const auto& s : subscribers) s.second();
}

}  // namespace Pellion
