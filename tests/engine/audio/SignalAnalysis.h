// Measuring helpers for audio tests: frequency by zero crossings or autocorrelation, pitch segments.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

namespace audiotest {

/// Mean frequency of a periodic mono signal from its rising zero crossings.
inline float zeroCrossingHz(std::span<const float> s, int rate) {
    std::size_t first = 0, last = 0, count = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) {
            if (count == 0) first = i;
            last = i;
            ++count;
        }
    }
    if (count < 2) return 0.0f;
    return static_cast<float>(count - 1) * static_cast<float>(rate) / static_cast<float>(last - first);
}

/// Fundamental frequency of a window by autocorrelation: the shortest lag whose normalised
/// correlation comes within 10 % of the best one (harmonics also correlate at multiples of it).
inline float dominantHz(std::span<const float> w, int rate, float minHz, float maxHz) {
    const auto minLag = static_cast<std::size_t>(static_cast<float>(rate) / maxHz);
    const auto maxLag = std::min(static_cast<std::size_t>(static_cast<float>(rate) / minHz), w.size() / 2);
    if (minLag < 1 || maxLag <= minLag + 1) return 0.0f;
    std::vector<double> corr(maxLag + 2, 0.0);
    for (std::size_t lag = minLag - 1; lag <= maxLag + 1; ++lag) {
        double sum = 0.0, e0 = 0.0, e1 = 0.0;
        for (std::size_t i = 0; i + lag < w.size(); ++i) {
            sum += static_cast<double>(w[i]) * w[i + lag];
            e0 += static_cast<double>(w[i]) * w[i];
            e1 += static_cast<double>(w[i + lag]) * w[i + lag];
        }
        corr[lag] = (e0 > 0.0 && e1 > 0.0) ? sum / std::sqrt(e0 * e1) : 0.0;
    }
    double best = 0.0;
    for (std::size_t lag = minLag; lag <= maxLag; ++lag)
        best = std::max(best, corr[lag]);
    if (best <= 0.3) return 0.0f;
    for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
        const bool localPeak = corr[lag] >= corr[lag - 1] && corr[lag] >= corr[lag + 1];
        if (localPeak && corr[lag] >= 0.9 * best) {
            // Parabolic refinement between neighbouring lags.
            const double a = corr[lag - 1], b = corr[lag], c = corr[lag + 1];
            const double denom = a - 2.0 * b + c;
            const double offset = denom != 0.0 ? 0.5 * (a - c) / denom : 0.0;
            return static_cast<float>(rate / (static_cast<double>(lag) + offset));
        }
    }
    return 0.0f;
}

/// The sequence of steady pitches in a mono sound: the pitch of sliding 30 ms windows (those
/// louder than `floor` of the loudest), chained while each stays within 3 % of the one before. A
/// chain of at least three windows is a note, its pitch the chain's median, so the crossfades
/// between notes do not count; neighbouring notes within 3 % of each other are one.
inline std::vector<float> pitchSegments(std::span<const float> s, int rate, float minHz, float maxHz,
                                        float floor = 0.05f) {
    const std::size_t window = static_cast<std::size_t>(0.03f * static_cast<float>(rate));
    const std::size_t hop = window / 3;
    std::vector<float> pitches;
    std::vector<float> levels;
    for (std::size_t at = 0; at + window <= s.size(); at += hop) {
        const auto w = s.subspan(at, window);
        double e = 0.0;
        for (float x : w)
            e += static_cast<double>(x) * x;
        levels.push_back(static_cast<float>(std::sqrt(e / static_cast<double>(window))));
        pitches.push_back(dominantHz(w, rate, minHz, maxHz));
    }
    const float loudest = levels.empty() ? 0.0f : *std::max_element(levels.begin(), levels.end());
    std::vector<float> segments;
    std::vector<float> run;
    auto closeRun = [&] {
        if (run.size() >= 3) {
            std::sort(run.begin(), run.end());
            const float median = run[run.size() / 2];
            if (segments.empty() || std::abs(median / segments.back() - 1.0f) > 0.03f)
                segments.push_back(median);
        }
        run.clear();
    };
    float previous = 0.0f;
    for (std::size_t i = 0; i < pitches.size(); ++i) {
        const float p = pitches[i];
        if (levels[i] < floor * loudest || p <= 0.0f) {
            closeRun();
            previous = 0.0f;
            continue;
        }
        if (previous <= 0.0f || std::abs(p / previous - 1.0f) > 0.03f) closeRun();
        run.push_back(p);
        previous = p;
    }
    closeRun();
    return segments;
}

} // namespace audiotest
