// DesktopReachability: getifaddrs, looking for a live interface that is not the loopback.
#include "engine/platform/DesktopReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace engine {

// Walks the getifaddrs list until an entry is up, running, not loopback and carries an IPv4 or
// IPv6 address; any such interface is reported as ViaLocalAreaNetwork, and a failed query as
// NotReachable.
NetworkReachability DesktopReachability::reachability() const {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
        // An interface without an address has a null ifa_addr, so this check must precede the
        // sa_family read.
        if (!i->ifa_addr) continue;
        const int family = i->ifa_addr->sa_family;
        const bool live =
            (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING) && !(i->ifa_flags & IFF_LOOPBACK);
        up = live && (family == AF_INET || family == AF_INET6);
    }
    freeifaddrs(list);
    return up ? NetworkReachability::ViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

} // namespace engine
