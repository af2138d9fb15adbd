// The skeleton every page template starts from: a full-screen canvas with its group, raycaster and backdrop.
#pragma once

#include <string>

#include "engine/scene/SceneNode.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"
#include "engine/ui/UiImage.h"
#include "input/RadiusRaycaster.h"

class PageTemplate {
public:
    /// Reference layout of every page: a portrait phone.
    static constexpr engine::Vec2 kReference{720, 1280};
    /// The name of the child that covers the screen's safe area; edge and corner elements go in it.
    static constexpr const char* kSafeArea = "SafeArea";

    /// The whole reference area stays on every screen: a taller one matches its width and gains
    /// height, a wider one matches its height and gains width, which anchored elements move into.
    static void FitToScreen(engine::CanvasScaler& scaler) {
        scaler.referenceResolution = kReference;
        scaler.screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;
    }

    /// A child of `root` stretched over the screen's safe area.
    static engine::SceneNode* AddSafeArea(engine::World& world, engine::SceneNode& root) {
        engine::SceneNode* safe = world.createNode(kSafeArea, &root);
        auto* rt = safe->addComponent<engine::RectTransform>();
        rt->setAnchors({0, 0}, {1, 1});
        rt->setSizeDelta({0, 0});
        safe->addComponent<engine::SafeAreaFitter>();
        return safe;
    }
    /// The page's safe area (made by Create).
    static engine::SceneNode* SafeArea(engine::Component& page) { return page.node()->findChild(kSafeArea); }

    /// A page of class T named `name` under `folder` (normally the "UIPages" resource folder):
    /// overlay canvas scaled to fit the reference, canvas group, radius raycaster, with
    /// `darkAlpha` > 0 the "DarkPanel" backdrop (a full-screen button that makes the page modal),
    /// and the "SafeArea" child over it.
    template <class T>
    static T* Create(engine::World& world, engine::SceneNode& folder, const std::string& name,
                     float darkAlpha = 0.6f) {
        engine::SceneNode* root = world.createNode(name, &folder);
        root->addComponent<engine::RectTransform>();
        root->addComponent<engine::Canvas>();
        FitToScreen(*root->addComponent<engine::CanvasScaler>());
        root->addComponent<engine::CanvasGroup>();
        root->addComponent<RadiusRaycaster>();
        if (darkAlpha > 0) {
            engine::SceneNode* dark = world.createNode("DarkPanel", root);
            auto* rt = dark->addComponent<engine::RectTransform>();
            rt->setAnchors({0, 0}, {1, 1});
            rt->setSizeDelta({0, 0});
            dark->addComponent<engine::UiImage>()->color = {0.02f, 0.03f, 0.08f, darkAlpha};
            dark->addComponent<engine::Button>()->colors.pressedColor = engine::Rgba(1);
        }
        AddSafeArea(world, *root);
        return root->addComponent<T>();
    }

    /// Makes `page` one that covers the screen: its backdrop becomes `veil` at full opacity, so
    /// nothing beneath it (pages, the tower, the 3D logo) shows once it has faded in.
    template <class T> static void Cover(T& page, engine::Rgba veil) {
        page.m_bCoversScreen = true;
        if (engine::SceneNode* dark = page.node()->findChild("DarkPanel"))
            if (auto* image = dark->getComponent<engine::UiImage>())
                image->color = {veil.x, veil.y, veil.z, 1};
    }
};
