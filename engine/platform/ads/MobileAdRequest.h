// One ad request to the mobile-ads network: which devices are test devices.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

/// Requests are built once and passed to a load; test devices get test ads and no billing.
class MobileAdRequest {
public:
    /// The network's marker for emulators and simulators.
    static constexpr const char* kSimulator = "SIMULATOR";

    class Builder {
    public:
        Builder& addTestDevice(std::string deviceId) {
            m_testDevices.push_back(std::move(deviceId));
            return *this;
        }
        MobileAdRequest build() const { return MobileAdRequest(m_testDevices); }

    private:
        std::vector<std::string> m_testDevices;
    };

    MobileAdRequest() = default;
    const std::vector<std::string>& testDevices() const { return m_testDevices; }
    bool hasTestDevice(std::string_view deviceId) const {
        return std::find(m_testDevices.begin(), m_testDevices.end(), deviceId) != m_testDevices.end();
    }

private:
    explicit MobileAdRequest(std::vector<std::string> testDevices) : m_testDevices(std::move(testDevices)) {}
    std::vector<std::string> m_testDevices;
};

} // namespace engine
