// Named UI textures ("Textures/black_bg"), owned here so their addresses stay put.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/UiTexture.h"

namespace engine {

class UiTextureLibrary {
public:
    /// Makes a texture for a name that was not added (e.g. reads a file); nullptr: none.
    using Loader = std::function<std::unique_ptr<UiTexture>(std::string_view name)>;

    /// Adds or replaces; returns the stored texture.
    UiTexture* add(const std::string& name, std::unique_ptr<UiTexture> texture);
    /// The texture of that name, asking the loader once when it is not known yet.
    UiTexture* load(std::string_view name);
    UiTexture* find(std::string_view name) const;
    void setLoader(Loader loader) { m_loader = std::move(loader); }
    std::size_t size() const { return m_textures.size(); }

private:
    std::map<std::string, std::unique_ptr<UiTexture>, std::less<>> m_textures;
    Loader m_loader;
};

} // namespace engine
