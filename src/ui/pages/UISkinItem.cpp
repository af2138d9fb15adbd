// UISkinItem: the named parts found below the row.
#include "ui/pages/UISkinItem.h"

#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "services/PWHelper.h"

// Fills the row's references once, on waking, by searching the nodes below it for fixed names, so
// the names in the template have to match these strings exactly.
void UISkinItem::awake() {
    m_lockedFrame = PW::PWHelper::FindChildRecursive<engine::UiImage>(node(), "LockedFrame");
    m_image = PW::PWHelper::FindChildRecursive<engine::UiImage>(node(), "Image");
    m_priceText = PW::PWHelper::FindChildRecursive<engine::UiText>(node(), "PriceText");
    m_useButton = PW::PWHelper::FindChildRecursive<engine::Button>(node(), "UseButton");
}
