// The canvas sorting layers the game's canvases share, bottom to top.
#pragma once

/// A canvas of a higher layer draws over, and takes touches before, every canvas of a lower one.
/// The pages of the menu stack are all on layer 0 and order themselves within it.
struct SortingLayers {
    /// The HUD canvas (coin counter, rescue button): over every page, so coins paid on the lose
    /// page fly over it to the counter.
    static constexpr int HUD = 1;
    /// Over the HUD: the text popup (shown outside the menu stack, so it never comes to the front
    /// by itself) and the full-screen ad page.
    static constexpr int ABOVE_HUD = HUD + 1;
};
