// STAND-IN until the menu/fade/ads work lands: replaced at merge.
#pragma once

#include <typeinfo>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// The UI root the game navigates through. No root exists yet, so InstanceT() is none and the
/// game's navigation calls are skipped.
class UIHandler : public engine::Behaviour<UIHandler> {
public:
    static UIHandler* InstanceT() { return _instanceT.get(); }

    void GotoMenu(const std::type_info&, bool /*bReplaceStack*/, bool /*bReplaceLast*/) {}
    void Enable(const std::type_info&, bool /*bEnable*/) {}

private:
    static inline engine::Ref<UIHandler> _instanceT;
};
