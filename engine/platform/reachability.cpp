/*
 * Holds one process-wide value that starts as reachable; reads and writes take no lock.
 */
#include "engine/platform/reachability.h"

namespace engine {
namespace {

NetworkReachability gReachability = NetworkReachability::Reachable;

}  // namespace

NetworkReachability InternetReachability() { return gReachability; }

void SetInternetReachability(NetworkReachability reachability) { gReachability = reachability; }

}  // namespace engine
