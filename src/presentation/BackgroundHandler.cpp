// BackgroundHandler: the choice of the variant.
#include "presentation/BackgroundHandler.h"

#include "engine/runtime/Random.h"
#include "presentation/Background.h"

// Gathers the variants in awake; start then switches them all off and one on, so awake has to run
// first.
void BackgroundHandler::awake() {
    m_backgrounds.clear();
    for (Background* b : getComponentsInChildren<Background>(true))
        m_backgrounds.emplace_back(b);
}

void BackgroundHandler::start() {
    for (const auto& b : m_backgrounds)
        if (Background* variant = b.get()) variant->node()->setActive(false);
    const int count = static_cast<int>(m_backgrounds.size());
    if (count == 0) return;
    int index = m_nTestBackground;
    if (index < 0 || index >= count) {
        const float r = engine::Random::value();
        // With 5 variants, r = 0.4567 gives 456 mod 5 = 1. The modulo also keeps r = 1 in range.
        index = static_cast<int>(r * 1000.0f) % count;
    }
    m_shown = index;
    if (Background* variant = m_backgrounds[static_cast<std::size_t>(index)].get())
        variant->node()->setActive(true);
}
