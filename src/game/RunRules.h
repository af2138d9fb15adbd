// The run's rules as a plain value: widths, the cut/snap/miss decision, combo, score, coins paid
// and the rescue price, with no world, scene or page behind them.
#pragma once

#include <optional>

#include "engine/math/Types.h"

/// What one drop came to. The controller turns it into the tile's new place, rubble, sounds,
/// rings and coins; nothing here has happened on screen yet.
struct Placement {
    enum class Kind {
        Snapped, ///< within the margin: onto the tile below, the combo grows
        Cut,     ///< off the margin: the overhang is cut away, the combo restarts
        Miss,    ///< nothing overlaps: the run ends; the tile stays as it was
    };
    /// The sound the drop makes: cut (also a miss), the combo's first, second or later perfect
    /// drop, or a perfect drop that regained width.
    enum class Chime { Cut, Step1, Step2, Step3, Gain };

    Kind kind = Kind::Miss;
    Chime chime = Chime::Cut;
    engine::Vec3 tilePosition{0};   ///< where the placed tile sits (local to the tower)
    bool resized = false;           ///< the tile takes the tower's new width (RunRules::StackScale)
    engine::Vec3 rubblePosition{0}; ///< the cut-off piece's centre (Cut only), local to the tower
    engine::Vec3 rubbleSize{0};     ///< and its size; zero when nothing was cut off
    float gain = 0;                 ///< width regained on the placing axis (a long combo's perfect drop)
    int rings = 0;                  ///< combo rings to spread: the combo length of a perfect drop, else 0
    int coins = 0;                  ///< coins the drop pays: the combo after it, plus one

    bool placed() const { return kind != Kind::Miss; }
};

/// The size gain bought on the top tile: where it sits now and what it cost.
struct Recuse {
    engine::Vec3 topPosition{0}; ///< the widened top tile's new place (it takes StackScale)
    int price = 0;               ///< coins paid
};

/// The numbers of a run and the rules that move them. `TheStack` is built on it, so these are
/// the controller's own public fields, read by the HUD and the pages under the same names.
/// Positions are local to the tower node; X and Z are the swing axes, Y is up.
class RunRules {
public:
    static constexpr int RECUSE_PRICE_STEP = 50; ///< each size gain of a run costs this much more
    static constexpr int FIRST_RECUSE_PRICE = 50;

    // --- tuning, from the tile width W (FitTileWidth) --------------------------------------------
    float BOUNDS_SIZE = 0.45f;              ///< W: full width, swing amplitude, growth cap
    float ERROR_MARGIN = 0.035f;            ///< W × 0.015: largest offset of a perfect drop
    float STACK_BOUNDS_GAIN = 0.032142855f; ///< W × 0.075: width regained per long-combo drop
    int COMBO_START_GAIN = 3;               ///< perfect drops before width is regained

    // --- run state -------------------------------------------------------------------------------
    int m_nScoreCount = 0;                  ///< tiles placed this run; also the moving tile's level
    int m_nCombo = 0;                       ///< consecutive perfect drops
    engine::Vec2 m_vStackBounds{1};         ///< tower width along X (x) and along Z (y)
    float m_fStackHeigh = 1.0f;             ///< one tile's height
    float m_fSecondaryPosition = 0;         ///< the moving tile's fixed coordinate across its swing
    bool m_bIsMovingOnX = true;             ///< the moving tile swings along X, else along Z
    engine::Vec3 m_vLastTilePosition{0};    ///< local position of the last placed tile
    int m_recusePrice = FIRST_RECUSE_PRICE; ///< price of the next size gain in this run

    /// The tuning and a full-width tower for tiles `width` wide.
    void FitTileWidth(float width);

    /// Drops the moving tile, now at `tile`, onto the last placed one along the swing axis. A cut
    /// or a snap turns the axis for the next tile; a miss leaves the width used up (≤ 0) and
    /// nothing else moved. The score is the caller's to count (it also places the next tile).
    Placement Place(const engine::Vec3& tile);

    /// A size gain would widen the tower: it is narrower than full width along an axis.
    bool RecuseWouldWiden() const { return m_vStackBounds.x < BOUNDS_SIZE || m_vStackBounds.y < BOUNDS_SIZE; }
    /// `coins` pay for the next size gain.
    bool CanPayRecuse(int coins) const { return coins >= m_recusePrice; }
    /// Buys the size gain on the top tile at `position` of `scale`: the width doubles on both
    /// axes (up to full), growing towards the tower axis so the outer edges stay; the next drop is
    /// judged against it and the next one costs more. Nothing when `coins` fall short.
    std::optional<Recuse> BuyRecuse(int coins, const engine::Vec3& position, const engine::Vec3& scale);

    /// The scale a tile of the tower's current width has.
    engine::Vec3 StackScale() const { return {m_vStackBounds.x, m_fStackHeigh, m_vStackBounds.y}; }
    /// The local Y of the moving tile's level.
    float LevelY() const { return static_cast<float>(m_nScoreCount) * m_fStackHeigh; }
    /// The game speed, 0 to 0.5: it grows with the score and is full from 25 tiles on.
    static float GameSpeedAt(int score);

private:
    Placement Cut(const engine::Vec3& tile, int axis);
    Placement Snap(int axis);
};
