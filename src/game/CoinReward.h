// One reward coin on the HUD: bursts out of where it was earned, then flies to the coin icon.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Component.h"

/// Driven by the controller's UpdateCoin (it has no per-frame hook of its own): the controller
/// owns the flight, the coin only carries its state. Positions of SpawnCoin are HUD units from the
/// centre of the coin's parent rectangle; m_vStartPos is a world position.
class CoinReward : public engine::Behaviour<CoinReward> {
public:
    engine::Vec3 m_vVel{0};      ///< burst offset from the start, in HUD units
    engine::Vec3 m_vStartPos{0}; ///< world position the current phase starts from
    bool m_bStarted = false;     ///< false while bursting out, true once flying to the icon
    int m_nValue = 1;            ///< coins this image is worth
    float m_fStateTimer = 0;     ///< seconds into the phase; negative while waiting to appear

    engine::Vec3 Vel() const { return m_vVel; }
    void Vel(const engine::Vec3& v) { m_vVel = v; }
    int Value() const { return m_nValue; }
    float StateTimer() const { return m_fStateTimer; }
    void StateTimer(float t) { m_fStateTimer = t; }

    /// Places the coin at `position` and draws its burst: up to 100 units, leaning up and right.
    void SpawnCoin(const engine::Vec3& position, int number);
};
