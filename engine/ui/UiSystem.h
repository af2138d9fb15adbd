// The UI's frame system: lays out canvases, runs the event system, builds the frame's draw list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/FrameSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/GuiStyle.h"
#include "engine/ui/GuiTextCache.h"
#include "engine/ui/PauseOverlay.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTextureLibrary.h"

namespace engine {

class Canvas;
class SceneNode;
class UiQuadEmitter;
class World;

/// Add it to the App before the renderer. Per frame:
///  - uiEvents:       lays out the screen-space canvases, then runs the event system;
///  - renderCanvases: starts the draw list with every enabled canvas (world-space first, then by
///                    sorting layer and order), each canvas's graphics in hierarchy order with the
///                    alpha of their canvas groups; then opens the immediate-mode pass. A canvas
///                    is built again only when something it was built from changed: a change
///                    stamp at or below its node, or an own stamp of a node above it (transforms,
///                    rectangles, activity, parents, components, texts, group alphas), a graphic's
///                    look (lookChanged), the screen, its scale or its camera. The list's
///                    canvas part is put together again only when a canvas was built or the
///                    drawing order changed;
///  - (onGui pass):   Gui draws are collected;
///  - endFrame:       appends the Gui draws by depth, then, while the platform holds the game
///                    (Application::paused), the "paused" overlay over everything. drawList() is
///                    then complete for the frame: a renderer added after this system draws it
///                    in its own endFrame.
/// Everything reuses its storage, so a steady frame allocates nothing. It must not outlive its world.
class UiSystem : public FrameSystem {
public:
    explicit UiSystem(World& world);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// The most recently made UI system still alive.
    static UiSystem* current();

    World& world() { return m_world; }
    EventSystem& eventSystem() { return m_events; }
    FontLibrary& fonts() { return m_fonts; }
    UiTextureLibrary& textures() { return m_textures; }
    /// The camera world-space canvases without their own camera use (not owned).
    const UiCamera* mainCamera() const { return m_mainCamera; }
    void setMainCamera(const UiCamera* camera) { m_mainCamera = camera; }

    void uiEvents() override;
    void renderCanvases() override;
    void endFrame() override;

    const UiDrawList& drawList() const { return m_drawList; }
    /// Test aid: with it on, each frame builds every drawn canvas again from nothing after putting
    /// the draw list together, and remembers the first canvas whose kept quads differ from that (a
    /// change that did not make the canvas draw again).
    void setCheckRetained(bool on) { m_checkRetained = on; }
    /// The first difference found, described; empty while there is none.
    const std::string& retainedMismatch() const { return m_retainedMismatch; }
    /// Sizes and places the screen-space root canvases for the current screen (the frame stages
    /// call it; tests may call it after changing the screen).
    void layout();

    // --- canvases (Canvas calls these) ------------------------------------------------------
    void registerCanvas(Canvas* canvas);
    void unregisterCanvas(Canvas* canvas);
    const std::vector<Canvas*>& canvases() const { return m_canvases; }

    // --- immediate-mode state (Gui calls these) -------------------------------------------
    Rgba guiColor() const { return m_guiColor; }
    void setGuiColor(Rgba c) { m_guiColor = c; }
    int guiDepth() const { return m_guiDepth; }
    void setGuiDepth(int d) { m_guiDepth = d; }
    void guiDrawTexture(const UiRect& screenRect, const UiTexture* texture);
    void guiLabel(const UiRect& screenRect, std::string_view text, const GuiStyle& style);
    bool guiButton(const UiRect& screenRect, std::string_view text, const GuiStyle& style);
    GuiSkin& guiSkin() { return m_guiSkin; }
    const GuiTextCache& guiTexts() const { return m_guiTexts; }

private:
    struct GuiDraw {
        UiQuad quad;
        int depth;
        std::uint32_t seq;
    };
    void layoutRootCanvas(Canvas& canvas);
    void sortCanvases();
    bool canvasStale(Canvas& canvas, Vec2 screen) const;
    /// Something every quad of the canvas depends on changed: nothing can be copied.
    bool canvasWhollyStale(Canvas& canvas, Vec2 screen) const;
    void buildCanvas(Canvas& canvas, std::uint32_t epoch, Vec2 screen);
    struct CanvasBuild;
    /// `clip`: the screen rectangle of the masks above (top-left origin), or nullptr.
    void drawNode(SceneNode& node, CanvasBuild& build, CanvasGroup::State state, const UiRect& parentRect,
                  bool changedAbove, const UiRect* clip);
    void drawGraphic(Graphic& g, const SceneNode& node, CanvasBuild& build, float alpha, bool changed,
                     const UiRect* rect);
    void checkRetained(Vec2 screen);
    void flushGui();
    void guiQuad(const UiRect& rect, const UiRect& uv, const UiTexture* texture, Rgba colour);
    /// Reads the pointer for this frame's pass (screen pixels from the top left).
    void readGuiPointer();

    World& m_world;
    UiSystem* m_previous = nullptr;
    int m_sceneLoadedListener = 0;
    EventSystem m_events;
    FontLibrary m_fonts;
    UiTextureLibrary m_textures;
    PauseOverlay m_pauseOverlay;
    const UiCamera* m_mainCamera = nullptr;

    std::vector<Canvas*> m_canvases;
    std::vector<Canvas*> m_sorted;
    std::vector<Canvas*> m_assembled; ///< the order the draw list's canvas part was put together in
    std::uint64_t m_nextSeq = 1;

    UiDrawList m_drawList;
    bool m_checkRetained = false;
    UiDrawList m_checkList;
    std::string m_retainedMismatch;
    std::vector<GuiDraw> m_gui;
    Rgba m_guiColor{1};
    int m_guiDepth = 0;
    bool m_guiFlushed = true;
    GuiSkin m_guiSkin;
    GuiTextCache m_guiTexts{m_fonts};
    Vec2 m_guiPointer{-1};
    Vec2 m_guiPressedAt{-1};
    bool m_guiHeld = false;
    bool m_guiPressedNow = false;
    bool m_guiReleased = false;
};

} // namespace engine
