// The sky climbs with the tower: from the variant shown at the start it blends through the next ones.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class BackgroundHandler;

/// On the node of the BackgroundHandler. Every m_fScorePerSky tiles of the run's score the game
/// camera's gradient reaches the next variant's colours (in the order the variants stand, from the
/// one shown and round again), blending there over the climb; the shown position follows the score
/// at m_fFollowRate per second, so a sudden jump still sweeps through the colours. The camera is
/// painted only when the colours change.
class SkyClimb : public engine::Behaviour<SkyClimb> {
public:
    engine::Ref<BackgroundHandler> m_handler;
    float m_fScorePerSky = 12.0f;
    float m_fFollowRate = 1.5f; ///< share of the remaining way per second

    void update() override;

    /// The sky `position` variants past the shown one: colours between two neighbours. False
    /// without a shown variant.
    bool SkyAt(float position, engine::Rgba& top, engine::Rgba& bottom) const;
    /// Where the sky stands now, in variants past the shown one.
    float Position() const { return m_fPosition; }

private:
    float m_fPosition = 0;
    float m_fPainted = -1;
};
