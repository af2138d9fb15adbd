// Reads the remote-configuration document: one flat JSON object of key -> value.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/appservices/RemoteValue.h"

namespace engine {

/// The document comes from the network: anything but a small flat object of scalars is refused
/// as a whole. A key that has a default must hold the default's type: integers written without
/// a fraction or exponent and within 64 bits, real numbers finite, truth values as true/false,
/// text as a string. Keys without a default may hold any scalar. null, arrays and nested objects
/// are refused.
class RemoteConfigDocument {
public:
    static constexpr std::size_t kMaxBytes = 64 * 1024;
    static constexpr std::size_t kMaxKeys = 256;
    static constexpr std::size_t kMaxKeyBytes = 128;
    static constexpr std::size_t kMaxTextBytes = 4096;

    /// The values of `body`, or none with `error` saying why not.
    static std::optional<RemoteValues> read(std::string_view body, const RemoteValues& defaults,
                                            std::string& error);
};

} // namespace engine
