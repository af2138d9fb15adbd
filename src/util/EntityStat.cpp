// EntityStat: the clamped arithmetic.
#include "util/EntityStat.h"

#include <cmath>
#include <limits>

#include "engine/runtime/Random.h"

namespace {
// The smallest positive float: the reach tests are exact comparisons in effect.
constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
} // namespace

void EntityStat::Init(float fMin, float fMax, float fCurr) {
    m_fMinValue = fMin;
    m_fMaxValue = fMax;
    m_fCurrValue = fCurr;
}

// fPercent is a fraction: 0.5 with a maximum of 80 gives 40.
void EntityStat::Reset(float fPercent) {
    m_fCurrValue = m_fMaxValue * fPercent;
}

// Nothing is clamped, but two stats within their ranges give a sum within its range.
EntityStat operator+(const EntityStat& res1, const EntityStat& res2) {
    return EntityStat(res1.m_fMinValue + res2.m_fMinValue, res1.m_fMaxValue + res2.m_fMaxValue,
                      res1.m_fCurrValue + res2.m_fCurrValue);
}

void EntityStat::Clamp() {
    if (m_fCurrValue < m_fMinValue)
        m_fCurrValue = m_fMinValue;
    else if (m_fCurrValue > m_fMaxValue)
        m_fCurrValue = m_fMaxValue;
}

// Rounding goes downwards, so -0.5 becomes -1; a current value between its bounds stays between
// them.
void EntityStat::FloorValue() {
    m_fMinValue = std::floor(m_fMinValue);
    m_fCurrValue = std::floor(m_fCurrValue);
    m_fMaxValue = std::floor(m_fMaxValue);
}

// With a range of 0..100, 90 plus 25 is cut to 100. A negative amount lowers the value and stops
// at the minimum.
void EntityStat::Add(float fValue) {
    m_fCurrValue += fValue;
    Clamp();
}

void EntityStat::Minus(float fValue) {
    m_fCurrValue -= fValue;
    Clamp();
}

bool EntityStat::IsReachMax() const {
    return m_fCurrValue >= m_fMaxValue - kEpsilon;
}

bool EntityStat::IsReachMin() const {
    // A range of 10..50 standing at 10 gives false, because 10 is above 0; a range of 0..50
    // standing at 0 gives true.
    return m_fCurrValue <= m_fMinValue + kEpsilon && m_fCurrValue <= 0;
}

float EntityStat::RandomValue() const {
    // Leaves the current value alone: for 2..6 a draw of 0.25 gives 3.
    return m_fMinValue + (m_fMaxValue - m_fMinValue) * engine::Random::value();
}
