// A weighted random chooser whose weights ramp with the time and the draws since each outcome was
// last chosen.
#pragma once

#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/runtime/Random.h"
#include "util/StatResult.h"

namespace PW {

enum STAT_TYPE : std::int32_t {
    STAT_NORMAL = 0, ///< fixed weights
    STAT_TIME = 1,   ///< time ramp
    STAT_TEST = 2,   ///< step ramp
    STAT_COMBO = 3,  ///< both
};

enum STAT_FUNC : std::int32_t {
    FUNC_LINEAR = 0,
    FUNC_SMOOTH = 1,
    FUNC_INV_COS = 2,
    FUNC_SIN = 3,
};

/// Draws use the game's random source (engine::Random) and a wall clock in 100-nanosecond ticks
/// that a test may replace. The three lists always have one entry per outcome.
template <typename T> class StatFunc {
public:
    using Clock = std::int64_t (*)();

    STAT_TYPE m_nType = STAT_NORMAL;
    STAT_FUNC m_nTimeInterpolation = FUNC_LINEAR;
    STAT_FUNC m_nStepsInterpolation = FUNC_LINEAR;
    std::vector<StatResult<T>> m_results;
    std::vector<std::int64_t> m_ts; ///< when each was added or last chosen, in ticks
    std::vector<std::int64_t> m_sc; ///< draws since each was added or last chosen

    /// The system clock in 100-nanosecond ticks.
    static std::int64_t NowTicks() {
        using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;
        return std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
    }
    Clock m_clock = &StatFunc::NowTicks;

    void SetType(STAT_TYPE type) { m_nType = type; }
    void SetTimeInterpolationFunction(STAT_FUNC func) { m_nTimeInterpolation = func; }
    void SetStepsInterpolationFunction(STAT_FUNC func) { m_nStepsInterpolation = func; }

    void AddResult(const StatResult<T>& res) {
        m_results.push_back(res);
        m_ts.push_back(m_clock());
        m_sc.push_back(0);
    }
    void Clear() {
        m_results.clear();
        m_ts.clear();
        m_sc.clear();
    }
    int GetResultCount() const { return static_cast<int>(m_results.size()); }
    /// None outside 0..count−1.
    StatResult<T>* GetResult(int nIndex) {
        return nIndex >= 0 && nIndex < GetResultCount() ? &m_results[static_cast<std::size_t>(nIndex)]
                                                        : nullptr;
    }

    /// One draw: the chosen outcome (valid until the list changes), or none for an empty chooser.
    StatResult<T>* TestStat() {
        if (m_results.empty()) return nullptr;
        const std::int64_t now = m_clock();
        const int chosen = m_nType == STAT_NORMAL ? DrawFixed() : DrawRamped(now);
        const std::size_t i = chosen >= 0 ? static_cast<std::size_t>(chosen) : m_results.size() - 1;
        m_ts[i] = now;
        m_sc[i] = 0;
        return &m_results[i];
    }

    /// The curve between w0 and w1 at x; `ok` false for an unknown curve.
    static float Interpolate(STAT_FUNC func, float w0, float w1, float x, bool& ok) {
        constexpr float kHalfPi = 1.5707964f;
        ok = true;
        switch (func) {
        case FUNC_LINEAR:
            return (1 - x) * w0 + x * w1;
        case FUNC_SMOOTH: {
            const float c = x < 0 ? 0 : (x > 1 ? 1 : x);
            const float s = 3 * c * c - 2 * c * c * c;
            return (1 - s) * w0 + s * w1;
        }
        case FUNC_INV_COS: {
            const float c = std::cos(x * kHalfPi);
            return c * w0 + (1 - c) * w1;
        }
        case FUNC_SIN: {
            const float s = std::sin(x * kHalfPi);
            return (1 - s) * w0 + s * w1;
        }
        }
        ok = false;
        return 0;
    }

private:
    /// The first outcome with a weight above 0 after which r is 0 or below, or -1.
    int Walk(float r, bool skipInvalid) const {
        for (std::size_t i = 0; i < m_weights.size(); ++i) {
            if (skipInvalid && m_results[i].m_bInvalidResult) continue;
            r -= m_weights[i];
            if (m_weights[i] > 0 && r <= 0) return static_cast<int>(i);
        }
        return -1;
    }

    int DrawFixed() {
        m_weights.resize(m_results.size());
        float total = 0;
        for (std::size_t i = 0; i < m_results.size(); ++i) {
            const StatResult<T>& res = m_results[i];
            m_weights[i] = 0;
            if (res.m_bInvalidResult) continue;
            m_weights[i] = res.m_fWeight;
            total += res.m_fWeight;
            ++m_sc[i];
        }
        return Walk(total * engine::Random::value(), true);
    }

    int DrawRamped(std::int64_t now) {
        m_weights.resize(m_results.size());
        const bool time = m_nType == STAT_TIME || m_nType == STAT_COMBO;
        const bool steps = m_nType == STAT_TEST || m_nType == STAT_COMBO;
        float sum = 0;
        for (std::size_t i = 0; i < m_results.size(); ++i) {
            const StatResult<T>& res = m_results[i];
            float w = res.m_bInvalidResult ? 0 : res.m_fWeight;
            if (time && !res.m_bInvalidResult && m_ts[i] <= now) w = TimeRamp(res, w, now - m_ts[i]);
            if (steps && !res.m_bInvalidResult) w = StepRamp(res, w, m_sc[i]);
            ++m_sc[i];
            m_weights[i] = w;
            sum += w;
        }
        return Walk(sum * engine::Random::value(), false);
    }

    float TimeRamp(const StatResult<T>& res, float w, std::int64_t elapsedTicks) const {
        const float t = static_cast<float>(elapsedTicks) * 0.000001f; // tenths of a second
        if (t >= res.m_fMaxTime) return res.m_fWeightEnd;
        if (t < res.m_fMinTime) return w;
        const float x = (t - res.m_fMinTime) / (res.m_fMaxTime - res.m_fMinTime);
        bool ok = false;
        const float v = Interpolate(m_nTimeInterpolation, res.m_fWeight, res.m_fWeightEnd, x, ok);
        return ok ? v : w;
    }

    float StepRamp(const StatResult<T>& res, float w, std::int64_t n) const {
        if (n >= res.m_nMaxTest) return res.m_fWeightEnd;
        if (n < res.m_nMinTest) return w;
        const float x =
            static_cast<float>(n - res.m_nMinTest) / static_cast<float>(res.m_nMaxTest - res.m_nMinTest);
        bool ok = false;
        const float b = Interpolate(m_nStepsInterpolation, res.m_fWeight, res.m_fWeightEnd, x, ok);
        if (!ok) return w;
        return res.m_fWeightEnd > res.m_fWeight ? (b > w ? b : w) : (b < w ? b : w);
    }

    std::vector<float> m_weights; ///< working weights of the draw (capacity kept)
};

} // namespace PW
