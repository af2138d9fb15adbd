// The dialogs: slot layouts for one, two and three buttons, closing, and the plain message page.
#include <gtest/gtest.h>

#include "PagesTestKit.h"
#include "scenes/pages/UIPWMessageBoxTemplate.h"
#include "ui/pages/UIMessageBox.h"
#include "ui/pages/UIPWMessageBox.h"
#include "ui/pages/UIShareMenu.h"

using namespace pagestest;
using engine::Vec3;

namespace {

// Requests dialogs from the booted game UI, runs frames so that fades can finish, then reads
// slots, labels and enabled state back from the page. The layout table feeds one parameterised
// test, and its slot positions come from the template's own constants, so the expectations move
// with the template. The later tests drive pages by button name. In them a page stops being
// enabled as soon as it is closed, while its node stays active until the fade has run, so the two
// are checked at different moments.
constexpr Vec3 kSecond{UIPWMessageBoxTemplate::kSecondaryX, UIPWMessageBoxTemplate::kSlotsY, 0};
constexpr Vec3 kThird{UIPWMessageBoxTemplate::kTertiaryX, UIPWMessageBoxTemplate::kSlotsY, 0};
// Halfway between the second and third slots: where either of them is expected when the other is
// not shown, whether or not the first slot is in use.
constexpr Vec3 kMiddle{(UIPWMessageBoxTemplate::kSecondaryX + UIPWMessageBoxTemplate::kTertiaryX) / 2,
                       UIPWMessageBoxTemplate::kSlotsY, 0};

// In each row the backdrop closes the dialog exactly when the first slot is shown. The texts
// default to empty, so a row names only the labels of slots that show.
struct LayoutCase {
    const char* name;
    MB primary, secondary, tertiary;
    bool firstShown, secondShown, thirdShown;
    // Hidden slots are checked too and must be at their own place: LoneSecondIsCentred expects the
    // second at kMiddle and the hidden third at kThird.
    Vec3 secondAt, thirdAt;
    bool backdropCloses;
    const char* firstText = "";
    const char* secondText = "";
    const char* thirdText = "";
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LayoutCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class DialogLayout : public PagesTest, public ::testing::WithParamInterface<LayoutCase> {
protected:
    UIPWMessageBox* box() { return page<UIPWMessageBox>(); }
    // Reads the slot's own flag, not that of its parents, so the answer does not depend on whether
    // the page around it is active.
    static bool shown(const engine::Ref<engine::RectTransform>& slot) { return slot->node()->activeSelf(); }
    // The position is relative to the parent, which is what the template's slot constants can be
    // compared with.
    static Vec3 at(const engine::Ref<engine::RectTransform>& slot) { return slot->node()->localPosition(); }
};

TEST_P(DialogLayout, SlotsFollowTheRequestedButtons) {
    const LayoutCase& c = GetParam();
    // A previous three-button request leaves moved or hidden slots behind: the layout starts over.
    box()->ShowMessage("Before", "", MB::INVALID, MB::YES, MB::INVALID, nullptr, "first");
    // The request before this one shows the second button alone, at kMiddle. ThreeButtons expects
    // kSecond and three visible slots, so it passes only if each request resets both position and
    // visibility.
    box()->ShowMessage("Title", "Message", c.primary, c.secondary, c.tertiary, nullptr, "id");
    h.frames(40);
    EXPECT_TRUE(box()->IsEnabled());
    EXPECT_EQ(text(box()->m_titleText), "Title");
    EXPECT_EQ(text(box()->m_messageText), "Message");
    // Each shown button says what was asked for; a slot is never a blank button.
    EXPECT_EQ(text(box()->m_primaryText), c.firstText);
    // A hidden slot must lose its old label as well: OneButtonFirstSlot expects an empty text
    // here, although the earlier request put YES in this slot.
    EXPECT_EQ(text(box()->m_secondaryText), c.secondText);
    EXPECT_EQ(text(box()->m_tertiaryText), c.thirdText);
    EXPECT_EQ(box()->m_sReceiverID, "id");
    EXPECT_EQ(shown(box()->m_primaryButton), c.firstShown);
    EXPECT_EQ(shown(box()->m_secondaryButton), c.secondShown);
    EXPECT_EQ(shown(box()->m_tertiaryButton), c.thirdShown);
    EXPECT_EQ(at(box()->m_secondaryButton), c.secondAt);
    EXPECT_EQ(at(box()->m_tertiaryButton), c.thirdAt);

    h.click(gametest::GameUiHarness::at({0, 560})); // the backdrop above the card
    // Read straight after the click, with no frames in between, because closing disables the page
    // before it fades. It comes last since the click may end the dialog.
    EXPECT_EQ(!box()->IsEnabled(), c.backdropCloses);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DialogLayout,
    ::testing::Values(LayoutCase{"OneButtonFirstSlot", MB::OK, MB::INVALID, MB::INVALID, true, false, false,
                                 kSecond, kThird, true, "OK"},
                      LayoutCase{"LoneSecondIsCentred", MB::INVALID, MB::YES, MB::INVALID, false, true, false,
                                 kMiddle, kThird, false, "", "YES"},
                      LayoutCase{"LoneThirdIsCentred", MB::INVALID, MB::INVALID, MB::NO, false, false, true,
                                 kSecond, kMiddle, false, "", "", "NO"},
                      LayoutCase{"TwoButtonsKeepTheirPlaces", MB::INVALID, MB::YES, MB::NO, false, true, true,
                                 kSecond, kThird, false, "", "YES", "NO"},
                      LayoutCase{"FirstAndLoneSecond", MB::OK, MB::LATER, MB::INVALID, true, true, false,
                                 kMiddle, kThird, true, "OK", "LATER"},
                      LayoutCase{"ThreeButtons", MB::YES, MB::NO, MB::CANCEL, true, true, true, kSecond,
                                 kThird, true, "YES", "NO", "CANCEL"},
                      LayoutCase{"TheWatchAndRetryTexts", MB::WATCH, MB::RETRY, MB::QUIT, true, true, true,
                                 kSecond, kThird, true, "WATCH", "RETRY", "QUIT"},
                      // A value with no text behaves as no button: hidden, and the other one centred.
                      LayoutCase{"AButtonWithoutTextIsHidden", MB::COUNT, MB::CONTINUE, MB::COUNT, false,
                                 true, false, kMiddle, kThird, false, "", "CONTINUE"},
                      LayoutCase{"NoButtonsNothingCloses", MB::INVALID, MB::INVALID, MB::INVALID, false,
                                 false, false, kSecond, kThird, false}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST_F(PagesTest, EveryDialogButtonClosesTheDialog) {
    auto* box = page<UIPWMessageBox>();
    for (const char* name : {"PrimaryButton", "SecondaryButton", "TertiaryButton"}) {
        SCOPED_TRACE(name);
        // The same dialog is requested again for each button, so this also shows that a closed
        // dialog can be reopened.
        box->ShowMessage("T", "M", MB::YES, MB::NO, MB::CANCEL, page<UILoseMenu>(), "quit");
        h.frames(40);
        tap(box, name);
        EXPECT_FALSE(box->IsEnabled());
        // The node is switched off only after the fade, hence the second run of frames before
        // activeSelf is read.
        h.frames(40);
        EXPECT_FALSE(box->node()->activeSelf());
    }
}

TEST_F(PagesTest, DialogComesToTheFrontOverTheCurrentPage) {
    open<UILoseMenu>();
    auto* box = page<UIPWMessageBox>();
    box->ShowMessage("T", "M", MB::OK, MB::INVALID, MB::INVALID, nullptr, "");
    // No frame runs after the request, so the sorting order has to be raised within ShowMessage
    // itself.
    EXPECT_GT(box->GetSortingOrder(), page<UILoseMenu>()->GetSortingOrder());
    EXPECT_TRUE(handler->IsCurrMenu(typeid(UILoseMenu))) << "outside the menu stack";
}

TEST_F(PagesTest, LabelKeysFollowTheButtonValues) {
    // The table is indexed by the numeric value of MB, so its entries must keep the order of the
    // enumerators; one inserted on one side only would shift the keys after it.
    EXPECT_EQ(UIPWMessageBox::l_szMBText[static_cast<int>(MB::YES)], "MB_YES");
    EXPECT_EQ(UIPWMessageBox::l_szMBText[static_cast<int>(MB::RATE)], "MB_RATE");
    EXPECT_EQ(UIPWMessageBox::l_szMBText[static_cast<int>(MB::WATCH)], "MB_WATCH");
}

TEST_F(PagesTest, PlainMessagePageFadesLikeAnyPageAndIgnoresItsButtons) {
    UIMessageBox* plain = open<UIMessageBox>();
    EXPECT_TRUE(plain->IsEnabled());
    EXPECT_GT(plain->TransitionFactor(), 0.9f);
    // Unlike the dialog's buttons, this one leaves the page enabled and current.
    tap(plain, "YesButton");
    EXPECT_TRUE(plain->IsEnabled());
    EXPECT_TRUE(handler->IsCurrMenu(typeid(UIMessageBox)));
}

TEST_F(PagesTest, SharePageKeepsItsTemplateStateAndIsDrawnOpaque) {
    UIShareMenu* share = page<UIShareMenu>();
    EXPECT_FALSE(share->node()->activeSelf()) << "authored hidden";
    // Set to a value the page would not have by itself, so that the 1.0 read below can only come
    // from showing the page.
    share->m_canvasGroup->alpha = 0.3f;
    handler->GotoMenu(typeid(UIShareMenu), false, false);
    EXPECT_EQ(UIShareMenu::instance.get(), share) << "made when first shown";
    EXPECT_FLOAT_EQ(share->m_canvasGroup->alpha, 1.0f);
    // The alpha is read at once and again after 30 frames: a fade starting from zero would fail
    // the first check, one that begins later the second.
    h.frames(30);
    EXPECT_FLOAT_EQ(share->m_canvasGroup->alpha, 1.0f) << "no fade of its own";
    tap(share, "CloseButton"); // bound by the template to the UI root's PopMenu
    EXPECT_FALSE(handler->IsCurrMenu(typeid(UIShareMenu)));
    EXPECT_FALSE(share->node()->activeSelf());
}

} // namespace
