// A bounded number (minimum, maximum, current) with clamped arithmetic, for health-like values.
#pragma once

class EntityStat {
public:
    float m_fMinValue = 0;
    float m_fMaxValue = 0;
    float m_fCurrValue = 0;

    EntityStat() = default;
    EntityStat(float fMin, float fMax, float fCurr) { Init(fMin, fMax, fCurr); }

    void Init(float fMin, float fMax, float fCurr);
    /// Current := maximum × fPercent, not clamped (a stat may start above its maximum).
    void Reset(float fPercent);
    /// Field by field sums.
    friend EntityStat operator+(const EntityStat& res1, const EntityStat& res2);
    /// Below the minimum becomes the minimum, else above the maximum becomes the maximum.
    void Clamp();
    /// Minimum, current and maximum to the whole numbers at or below them.
    void FloorValue();
    void Add(float fValue);
    void Minus(float fValue);
    bool IsReachMax() const;
    /// At the minimum, and at or below 0 too: a stat whose range starts above 0 never reads empty.
    bool IsReachMin() const;
    /// Uniform in minimum..maximum, both ends included (the game's random source).
    float RandomValue() const;
};
