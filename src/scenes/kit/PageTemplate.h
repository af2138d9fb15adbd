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
#include "engine/ui/UiImage.h"
#include "input/RadiusRaycaster.h"

class PageTemplate {
public:
    /// Reference layout of every page: a portrait phone.
    static constexpr engine::Vec2 kReference{720, 1280};

    /// A page of class T named `name` under `folder` (normally the "UIPages" resource folder):
    /// overlay canvas scaled to the reference, canvas group, radius raycaster and, with
    /// `darkAlpha` > 0, the "DarkPanel" backdrop (a full-screen button that makes the page modal).
    template <class T>
    static T* Create(engine::World& world, engine::SceneNode& folder, const std::string& name,
                     float darkAlpha = 0.6f) {
        engine::SceneNode* root = world.createNode(name, &folder);
        root->addComponent<engine::RectTransform>();
        root->addComponent<engine::Canvas>();
        auto* scaler = root->addComponent<engine::CanvasScaler>();
        scaler->referenceResolution = kReference;
        scaler->matchWidthOrHeight = 0.5f;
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
        return root->addComponent<T>();
    }
};
