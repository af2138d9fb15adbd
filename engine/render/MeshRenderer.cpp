// MeshRenderer registry (blended meshes are sorted by the renderer, so order here does not matter).
#include "engine/render/MeshRenderer.h"

#include "engine/scene/KindTags.h"
#include "engine/scene/SlotRegistry.h"

namespace engine {

MeshRenderer::MeshRenderer() {
    setKindTag(kind::kMeshRenderer);
}

MeshRenderer::MeshRenderer(const Material& m) : material(m) {
    setKindTag(kind::kMeshRenderer);
}

MeshRenderer::~MeshRenderer() {
    if (m_registryIndex != kNotListed) onDisable();
}

std::vector<MeshRenderer*>& MeshRenderer::registry() {
    static std::vector<MeshRenderer*> renderers;
    return renderers;
}

void MeshRenderer::onEnable() {
    addToSlotList(registry(), this, &MeshRenderer::m_registryIndex);
}

void MeshRenderer::onDisable() {
    removeFromSlotList(registry(), this, &MeshRenderer::m_registryIndex);
}

} // namespace engine
