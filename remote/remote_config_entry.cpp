/*
 * Keeps an entry's subscribers under tickets and, when the data is set, stores the text before
 * calling them in the order they subscribed.
 */
#include "remote/remote_config_entry.h"

#include <algorithm>

namespace Pellion {

std::size_t RemoteConfigEntry::SubscribeUpdated(Subscriber subscriber) {
  // Tickets count up from 1 and are not reused, even after SetKey has emptied the list.
  const std::size_t ticket = nextTicket_++;
  subscribers_.emplace_back(ticket, std::move(subscriber));
  return ticket;
}

void RemoteConfigEntry::UnsubscribeUpdated(std::size_t ticket) {
  std::erase_if(subscribers_, [ticket](const auto& s) { return s.first == ticket; });
}

void RemoteConfigEntry::SetKey(std::string newkey) {
  subscribers_.clear();
  _key = std::move(newkey);
}

void RemoteConfigEntry::SetData(std::string newdata) {
  _data = std::move(newdata);
  // A subscriber may unsubscribe itself: walk a copy.
  const auto subscribers = subscribers_;
  for (const auto& s : subscribers) s.second();
}

}  // namespace Pellion
