// Whether the machine can reach a network at all.
#pragma once

namespace engine {

enum class NetworkReachability { NotReachable, ViaLocalAreaNetwork, ViaCarrierDataNetwork };

class Reachability {
public:
    virtual ~Reachability() = default;
    virtual NetworkReachability reachability() const = 0;
};

} // namespace engine
