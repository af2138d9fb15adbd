// The one gameplay controller of a run: tile ring, swinging tile, holder, placement, colours, end.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/WorldStatic.h"
#include "engine/math/Types.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/RunRules.h"

namespace engine {
class MeshFilter;
class SceneNode;
class UiText;
} // namespace engine
class CoinReward;
class ComboEffect;
class DustPuffPool;
class PerfectSparkle;
class RunFlowLink;

/// Lives on the tower node: every direct child of that node is a tile of the ring. The tower node
/// sits under the holder, which sinks, spins and follows m_vDesiredPosition. Tile positions are
/// local to the tower node; X and Z are the swing axes.
///
/// The run's numbers and rules are its RunRules base (a plain value, tested on its own); this
/// class turns what they decide into tiles, rubble, sounds, popups, rings and coins.
///
/// Split by aspect: TheStack.cpp (set-up, frame, spawning and motion), TheStack_Place.cpp
/// (placement, rubble, combo rings), TheStack_Color.cpp (tile colours), TheStack_Run.cpp (coins,
/// rescue and the end of a run).
class TheStack : public engine::Behaviour<TheStack>, public RunRules {
public:
    static inline engine::Ref<TheStack> instance;
    static constexpr const char* TOPSCORE = "TopScore";

    // --- set by the scene ----------------------------------------------------------------------
    std::array<engine::Rgba8, 4> m_gameColors{};   ///< the palette P0..P3 the levels drift along
    engine::Material m_pStackMat;                  ///< given to rubble pieces
    engine::Ref<engine::SceneNode> m_pAboveLimit;  ///< a spawn above its world Y lowers the holder
    engine::Ref<engine::SceneNode> m_pBehideLimit; ///< the fail line: the moving tile must stay above
    engine::Ref<engine::SceneNode> m_pHolder;      ///< carries the tower node
    engine::Ref<ComboEffect> m_prefab;             ///< inactive combo-ring template
    engine::Ref<engine::SceneNode> m_coin;         ///< HUD coin icon; coins fly to it
    engine::Ref<engine::UiText> m_coinText;        ///< HUD coin counter: "x" and the count
    engine::Ref<CoinReward> m_rewardCoinPrefab;    ///< inactive reward-coin template
    engine::Ref<PerfectSparkle> m_perfectEffect;   ///< sparkles on a perfect drop (optional)
    engine::Ref<DustPuffPool> m_dustPuffs;         ///< follows rubble to raise dust as it goes (optional)
    engine::Ref<RunFlowLink> m_pRunFlow;           ///< told when the tower stands and when the run ends

    // --- tuning, rewritten from the tile width W before the first frame (and RunRules') ---------
    float STACK_MOVING_SPEED = 0.45f; ///< W: longest holder step (a tenth of it per frame)
    float m_fTileSpeed = 2.5f;        ///< swing rate in rad/s at game speed 0

    // --- what a long perfect combo may put on screen (what it pays and decides never changes) ----
    /// Ring nodes of one drop: a ring lasts 1.1 s and they start 0.45 s apart, so no more than
    /// three spread at once and the rest wait looking alike; each node shows every fourth ring.
    static constexpr int RING_NODES_PER_DROP = 4;
    /// Ring nodes alive at once over all drops; past it the oldest drop's rings go first.
    static constexpr std::size_t MAX_LIVE_RINGS = 256;
    /// Coin images of one payment; a larger payment's images carry several coins each.
    static constexpr int MAX_COIN_IMAGES_PER_PAYMENT = 30;

    // --- run state -----------------------------------------------------------------------------
    std::vector<engine::Ref<engine::SceneNode>> theStack; ///< entry i = child i of the tower node
    std::vector<engine::Ref<ComboEffect>> m_liveRings;    ///< ring nodes made, oldest first
    int m_nStackIndex = 0;              ///< ring index of the moving tile; counts down and wraps
    float m_fTileTransform = 0;         ///< swing phase in radians, never reset during a run
    float m_fGameSpeed = 0;             ///< 0 to 0.5, grows with the score
    engine::Vec3 m_vDesiredPosition{0}; ///< where the holder is heading
    engine::Vec3 m_vOrgPosition{0};     ///< the holder's resting position
    engine::Rgba m_lastColor{1};        ///< colour of the last ColorMesh, for the combo rings
    bool m_bStarted = false;            ///< the run has started (taps drop tiles)
    bool m_bDead = false;               ///< the run has ended
    float m_fTimer = 0;                 ///< seconds since the first frame
    int m_nBestAtStart = 0;             ///< the stored best score when the run began

    // --- coins and the size gain ----------------------------------------------------------------
    engine::Vec3 m_coinOrgScaler{1}; ///< the coin icon's scale when the controller was created
    int m_coins = 0;                 ///< the stored balance as the counter last showed it
    std::vector<engine::Ref<CoinReward>> m_coinList; ///< coins in flight, in spawn order
    int m_nCoinsInFlight = 0; ///< their total value: in "Coins", not yet on the counter
    std::vector<engine::Ref<CoinReward>> m_coinPool; ///< landed coins, hidden, kept for the next payment
    static constexpr std::size_t kCoinRoom = 64;

    // Out of line: the run's many fields made these long, and every file that builds a tower
    // compiled them again.
    TheStack();
    TheStack(const TheStack&);
    ~TheStack() override;

    int Score() const { return m_nScoreCount; }
    /// The rescue button can act now: the tower would widen and the stored coins pay the price.
    bool RecuseAffordable() const { return RecuseWouldWiden() && CanPayRecuse(m_coins); }
    /// Starts the run: from now on taps drop tiles (the home page's backdrop, the first tap).
    void StartRun() { m_bStarted = true; }
    /// The run has beaten the best score stored when it began.
    bool NewBest() const { return m_nScoreCount > m_nBestAtStart; }
    bool Dead() const { return m_bDead; }
    void Dead(bool dead) { m_bDead = dead; }

    void awake() override;
    void start() override;
    void update() override;
    /// Credits the coins still in flight (see TheStack_Run.cpp).
    void onDestroy() override;

    /// Runs ended (Lose or EndGame) in this world: the whole process in the game.
    static int RunsEnded() { return s_runsEnded.get(); }

    /// Makes the next ring tile the moving tile one level higher, at the current width.
    void SpawnTile();
    /// Swings the moving tile along the current axis.
    void MoveTile();
    /// Drops the moving tile onto the one below: cut, snap or miss (false).
    bool PlaceTile();
    /// One falling rubble box; the arguments are in the tower node's frame (Euler in world).
    void CreateRubble(const engine::Vec3& position, const engine::Vec3& size, const engine::Vec3& euler);
    /// `count` combo rings under `tile`, 0.45 s apart (drawn with RING_NODES_PER_DROP nodes at most).
    void AddComboEffect(engine::SceneNode* tile, int count);
    /// Paints the mesh with the colour of the current level and remembers it in m_lastColor.
    void ColorMesh(engine::MeshFilter* mesh);
    /// A new palette (the shop's skin). Before the run has started the waiting tower is painted in it
    /// at once, every tile in its level's colour as at set-up; a run keeps its colours to its end
    /// (the next run's scene is built in the selected skin).
    void SetPalette(const std::array<engine::Rgba8, 4>& colors);
    /// Position t on the closed loop a -> b -> c -> d -> a.
    static engine::Rgba8 Lerp4(engine::Rgba8 a, engine::Rgba8 b, engine::Rgba8 c, engine::Rgba8 d, float t);
    /// Pays `n` coins earned at a HUD position: they burst out there and count as they land.
    void GiveCoins(const engine::Vec3& position, int n);
    /// The coins in flight and the coin icon, every frame.
    void UpdateCoin();
    /// The counter shows the stored balance again, after something else spent coins (the shop).
    void ShowStoredCoins();
    /// Ends the run: the tile falls, the best score is kept; the run's flow opens the lose or rate page.
    void Lose();
    /// A quieter end for scene bindings: best score, fall, the lose page; no sound, music or HUD change.
    void EndGame();
    /// Loads a scene by name (loading this scene again starts a new run).
    void OnButtonClick(const std::string& sceneName);

    /// The tile that swings now.
    engine::SceneNode* MovingTile() const;

private:
    /// The sound and popup of a drop.
    void PlayChime(Placement::Chime chime);
    /// Makes room for `room` new ring nodes under MAX_LIVE_RINGS, the oldest going first.
    void RetireOldRings(std::size_t room);
    /// A hidden landed coin of `layer` if one is kept, else a new clone of `prefab` under it.
    CoinReward* TakeCoin(CoinReward& prefab, engine::SceneNode& layer);
    static inline WorldStatic<int> s_runsEnded;

    /// The size-gain purchase of a tap on the HUD's rescue button.
    void BuyRecuse();
    engine::SceneNode* LastPlacedTile() const;
    void PayReward(engine::SceneNode* tile, int coins);
    /// Adds to "Coins" (one write).
    void CreditCoins(int value);
    /// The balance the counter shows: "Coins" less what is still flying to it.
    int ShownCoins() const;
    void ShowCoins(int coins);
    /// The run is over: counted once.
    void MarkDead();
};
