// Draws the node's MeshFilter with a material.
#pragma once

#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"

namespace engine {

// Pairs a material with membership of one shared list, joined in onEnable and left in onDisable.
// The destructor leaves the list too if the object is still in it, so no dangling pointer stays
// behind.
class MeshRenderer : public Behaviour<MeshRenderer> {
public:
    MeshRenderer();
    explicit MeshRenderer(const Material& m);
    MeshRenderer(const MeshRenderer& other) : Behaviour<MeshRenderer>(other), material(other.material) {}
    ~MeshRenderer() override;

    Material material;

    void onEnable() override;
    void onDisable() override;

    /// Renderers enabled in live scenes.
    static const std::vector<MeshRenderer*>& enabledRenderers() { return registry(); }

private:
    static std::vector<MeshRenderer*>& registry();
    // The copy constructor does not carry this over, so a copy starts unlisted.
    std::size_t m_registryIndex = static_cast<std::size_t>(-1);
};

} // namespace engine
