// UiTextureLibrary: a name map with an optional loader.
#include "engine/ui/UiTextureLibrary.h"

namespace engine {

// Keeps UI textures by name: load answers from the map, and only a miss goes to the loader, whose
// result add stores for later lookups.
UiTexture* UiTextureLibrary::add(const std::string& name, std::unique_ptr<UiTexture> texture) {
    if (!texture) return nullptr;
    if (texture->name.empty()) texture->name = name;
    auto& slot = m_textures[name];
    // Replacing an entry destroys the earlier texture and so ends the life of pointers handed out
    // for it.
    slot = std::move(texture);
    return slot.get();
}

UiTexture* UiTextureLibrary::find(std::string_view name) const {
    const auto it = m_textures.find(name);
    return it == m_textures.end() ? nullptr : it->second.get();
}

UiTexture* UiTextureLibrary::load(std::string_view name) {
    if (UiTexture* t = find(name)) return t;
    if (!m_loader) return nullptr;
    std::unique_ptr<UiTexture> made = m_loader(name);
    return made ? add(std::string(name), std::move(made)) : nullptr;
}

} // namespace engine
