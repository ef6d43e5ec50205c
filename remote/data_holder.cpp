/*
 * Fetches the table kept for this asset's key when TableToApply returns one.
 */
#include "remote/data_holder.h"

#include "remote/remote_config.h"

namespace Pellion {

void DataHolder::LoadRemoteData() {
  if (const RemoteConfigObject* kept = RemoteConfig::TableToApply(key)) FetchData(*kept);
}

}  // namespace Pellion
