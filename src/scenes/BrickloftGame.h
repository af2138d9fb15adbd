// The whole game as content of an engine loop: scenes, page templates, sounds, and its services.
#pragma once

#include <memory>

#include "scenes/GameServices.h"

class AdLinkOpener;

namespace engine {
class EngineLoop;
}

/// The one place that puts the game into an engine loop. The shipped game, every whole-game test
/// and every benchmark make one of these on their loop; they differ only in the services they pass.
/// Lives as long as the loop runs; on destruction the services are taken out of the game again.
class BrickloftGame {
public:
    BrickloftGame(engine::EngineLoop& loop, const GameServices& services);
    ~BrickloftGame();
    BrickloftGame(const BrickloftGame&) = delete;
    BrickloftGame& operator=(const BrickloftGame&) = delete;

    /// Opens the first scene, the logo; it fades into "IngameScene" by itself.
    void Start();

private:
    engine::EngineLoop& m_loop;
    std::unique_ptr<AdLinkOpener> m_adLinks; ///< taps on ads go to the platform's URL opener
};
