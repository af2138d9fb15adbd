// MeshRenderer registry (blended meshes are sorted by the renderer, so order here does not matter).
#include "engine/render/MeshRenderer.h"

namespace engine {

MeshRenderer::~MeshRenderer() {
    if (m_registryIndex != static_cast<std::size_t>(-1)) onDisable();
}

std::vector<MeshRenderer*>& MeshRenderer::registry() {
    static std::vector<MeshRenderer*> renderers;
    return renderers;
}

void MeshRenderer::onEnable() {
    auto& list = registry();
    m_registryIndex = list.size();
    list.push_back(this);
}

void MeshRenderer::onDisable() {
    auto& list = registry();
    if (m_registryIndex < list.size() && list[m_registryIndex] == this) {
        list[m_registryIndex] = list.back();
        list[m_registryIndex]->m_registryIndex = m_registryIndex;
        list.pop_back();
    }
    m_registryIndex = static_cast<std::size_t>(-1);
}

} // namespace engine
