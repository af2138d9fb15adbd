// One outcome of a weighted chooser: its value, weights and the ramps that move between them.
#pragma once

#include <cstdint>

namespace PW {

template <typename T> class StatResult {
public:
    T m_value{};
    float m_fWeight = 1;    ///< base weight
    float m_fWeightEnd = 1; ///< weight at the end of the time or step ramp
    /// Time ramp, tenths of a second since the outcome was last chosen.
    float m_fMinTime = 0, m_fMaxTime = 0;
    /// Step ramp, draws since the outcome was last chosen.
    std::int32_t m_nMinTest = 0, m_nMaxTest = 0;
    /// Never chosen by weight; set by the owner.
    bool m_bInvalidResult = false;

    StatResult() = default;

    /// Sets the seven values; the invalid flag stays.
    void Set(const T& value, float fWeight, float fWeightEnd, float fMinTime, float fMaxTime,
             std::int32_t nMinTest, std::int32_t nMaxTest) {
        m_value = value;
        m_fWeight = fWeight;
        m_fWeightEnd = fWeightEnd;
        m_fMinTime = fMinTime;
        m_fMaxTime = fMaxTime;
        m_nMinTest = nMinTest;
        m_nMaxTest = nMaxTest;
    }
};

} // namespace PW
