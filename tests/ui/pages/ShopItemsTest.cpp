// The shop's items on their own: buying for coins, selecting what is owned, the one selection mark,
// the ownership keys, the parts of a row, and a purchase that the process does not live to finish.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "core/PlayerPrefs.h"
#include "core/PrefKeys.h"
#include "engine/host/App.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/runtime/Backend.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "support/CaseName.h"
#include "ui/pages/UIPenItem.h"
#include "ui/pages/UISkinItem.h"
#include "ui/pages/UITextPopupMenu.h"

namespace {

using engine::SceneNode;

// Checks single shop items in a small headless world, without the shop page around them. ShopWorld
// installs a test's preference store, builds the rows and runs one frame; the test then buys or
// selects through an item and reads the outcome from the store, the lock nodes and the selection
// marks. The store is installed globally and the selection lasts as long as its world, so a test
// keeps one ShopWorld alive at a time and declares its store first. The popup double keeps
// messages for comparison, and a store with a limited number of commits stands in for a process
// that dies during a purchase.
class RecordingPopup : public engine::Behaviour<RecordingPopup, UITextPopupMenu> {
public:
    std::vector<std::string> texts;
    // Runs parallel to texts: entry i is the second argument of call i.
    std::vector<bool> dontHide;
    void ShowText(const std::string& text, bool hide) override {
        texts.push_back(text);
        dontHide.push_back(hide);
    }
};

/// Items 1..n, each with its lock overlay and selection mark, in a world of their own.
struct ShopWorld {
    engine::LogCapture log;
    engine::World world;
    engine::HeadlessBackend backend;
    // Declared after world and backend because it is built from both, and members are constructed
    // in declaration order.
    engine::App app{world, backend};
    RecordingPopup* popup = nullptr;
    std::vector<UIPenItem*> items;

    // The store is held by pointer until the destructor, so it must outlive this object.
    ShopWorld(engine::PreferenceStore& store, int count) {
        PlayerPrefs::Install(&store);
        popup = world.createNode("Popup")->addComponent<RecordingPopup>();
        for (int id = 1; id <= count; ++id) {
            SceneNode* row = world.createNode("Pen" + std::to_string(id));
            auto* item = row->addComponent<UIPenItem>();
            item->m_nID = id;
            item->m_lockedFrame = world.createNode("LockedFrame", row);
            item->m_selected = world.createNode("Selected", row)->addComponent<engine::UiImage>();
            item->m_penImage = world.createNode("Image", row)->addComponent<engine::UiImage>();
            items.push_back(item);
        }
        // Tests read locks and marks straight after construction, so the first frame has to run
        // here.
        app.tick();
    }
    // This body runs before the members are destroyed, so the test's store is already withdrawn
    // when the world is torn down.
    ~ShopWorld() { PlayerPrefs::Install(nullptr); }
    ShopWorld(const ShopWorld&) = delete;
    ShopWorld& operator=(const ShopWorld&) = delete;

    // Ids start at 1 and the vector at 0, so item(2) is items[1]. There is no range check: id must
    // lie in 1..count.
    UIPenItem& item(int id) { return *items[static_cast<std::size_t>(id - 1)]; }
    bool locked(int id) { return item(id).m_lockedFrame->activeSelf(); }
    bool marked(int id) { return item(id).m_selected->node()->activeSelf(); }
    int marks() {
        int n = 0;
        for (UIPenItem* i : items)
            n += i->m_selected->node()->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST(UIPenItem, TheKeyIsPenAndTheIdInAtLeastThreeDigits) {
    EXPECT_EQ(UIPenItem::Key(7), "Pen007");
    EXPECT_EQ(UIPenItem::Key(1), "Pen001");
    EXPECT_EQ(UIPenItem::Key(12), "Pen012");
    // Three digits is a minimum, not a limit: longer ids are not cut, and a minus sign comes on
    // top of the padded digits.
    EXPECT_EQ(UIPenItem::Key(1234), "Pen1234");
    EXPECT_EQ(UIPenItem::Key(0), "Pen000");
    EXPECT_EQ(UIPenItem::Key(-5), "Pen-005");
}

TEST(UIPenItem, TheSelectionStartsAtOneInEveryNewWorld) {
    {
        engine::World world;
        EXPECT_EQ(UIPenItem::SelectedID(), 1);
        UIPenItem::SelectedID(4);
        EXPECT_EQ(UIPenItem::SelectedID(), 4);
    }
    // The first world is gone by now, so its selection of 4 must not carry over.
    engine::World next;
    EXPECT_EQ(UIPenItem::SelectedID(), 1);
}

TEST(UIPenItem, TheLockShowsWhileTheItemIsNotOwned) {
    engine::MemoryPreferenceStore store;
    store.setInt("Pen002", 1);
    store.setInt("Pen003", 2); // only 1 means owned
    ShopWorld shop(store, 3);
    EXPECT_TRUE(shop.locked(1));
    EXPECT_FALSE(shop.locked(2));
    EXPECT_TRUE(shop.locked(3));
    // Written past the item, straight into the store, so the lock changes only once UpdateStatus()
    // reads ownership again.
    store.setInt("Pen001", 1);
    shop.item(1).UpdateStatus();
    EXPECT_FALSE(shop.locked(1));
}

/// No balance stored.
constexpr int kNone = std::numeric_limits<int>::min();

struct BuyCase {
    const char* name;
    int coins;      ///< stored balance, or kNone
    bool owned;     ///< item 2 is owned already
    int selected;   ///< the selection before
    // True means a purchase, not a selection: picking an item already owned returns false.
    bool bought;    ///< Buy() on item 2 returns
    int coinsAfter; ///< or kNone: still none stored
    int selectedAfter;
    bool popup; ///< "Not enough coins!!!" shows
    // Separate from selectedAfter, because choosing the item already selected leaves the selection
    // at 2 yet writes nothing.
    bool curPenWritten;
};

class PenPurchase : public ::testing::TestWithParam<BuyCase> {};

TEST_P(PenPurchase, BuysSelectsOrSaysSo) {
    const BuyCase& c = GetParam();
    engine::MemoryPreferenceStore store;
    if (c.coins != kNone) store.setInt(PrefKeys::COINS, c.coins);
    if (c.owned) store.setInt("Pen002", 1);
    ShopWorld shop(store, 3);
    // Set after the shop is built, since a new world starts with selection 1.
    UIPenItem::SelectedID(c.selected);

    EXPECT_EQ(shop.item(2).Buy(), c.bought);
    // Asking for the key first tells a stored 0 (200 coins, all spent) from a balance that was
    // never stored.
    EXPECT_EQ(store.hasKey(PrefKeys::COINS) ? store.getInt(PrefKeys::COINS, 0) : kNone, c.coinsAfter);
    EXPECT_EQ(UIPenItem::SelectedID(), c.selectedAfter);
    EXPECT_EQ(store.getInt("Pen002", 0) == 1, c.owned || c.bought);
    // No frame has run since Buy(), so the lock must change within the call itself.
    EXPECT_EQ(shop.locked(2), !(c.owned || c.bought)) << "the lock follows ownership";
    EXPECT_EQ(store.hasKey(PrefKeys::CURR_PEN), c.curPenWritten);
    if (c.curPenWritten) {
        EXPECT_EQ(store.getInt(PrefKeys::CURR_PEN, 0), 2);
    }
    if (c.popup) {
        ASSERT_EQ(shop.popup->texts.size(), 1u);
        EXPECT_EQ(shop.popup->texts[0], "Not enough coins!!!");
        EXPECT_FALSE(shop.popup->dontHide[0]);
    } else {
        EXPECT_TRUE(shop.popup->texts.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Balances, PenPurchase,
    ::testing::Values(BuyCase{"ExactlyEnoughBuysAndSelects", 200, false, 1, true, 0, 2, false, true},
                      BuyCase{"MoreThanEnoughKeepsTheChange", 451, false, 1, true, 251, 2, false, true},
                      BuyCase{"OneCoinShortOnlySaysSo", 199, false, 1, false, 199, 1, true, false},
                      BuyCase{"NoCoinsStoredSaysSo", kNone, false, 3, false, kNone, 3, true, false},
                      BuyCase{"ANegativeBalanceBuysNothing", -500, false, 1, false, -500, 1, true, false},
                      BuyCase{"OwnedIsSelectedWithoutSpending", 50, true, 1, false, 50, 2, false, true},
                      BuyCase{"OwnedWithoutCoinsIsSelectedToo", kNone, true, 3, false, kNone, 2, false, true},
                      BuyCase{"AlreadySelectedDoesNothing", 900, true, 2, false, 900, 2, false, false}),
    test::CaseName());

// However the player goes about it, one item carries the mark once the frame has run.
TEST(UIPenItem, ExactlyOneSelectionMarkAfterEverySelection) {
    engine::MemoryPreferenceStore store;
    store.setInt(PrefKeys::COINS, 1000);
    store.setInt("Pen001", 1);
    store.setInt("Pen004", 1);
    ShopWorld shop(store, 5);
    EXPECT_EQ(shop.marks(), 1);
    EXPECT_TRUE(shop.marked(1));
    // Item 3 is bought (1000 to 800), 4 is owned, 3 and 1 are owned by then, 5 is bought (600) and
    // chosen again for nothing, 2 is bought (400), 6 is skipped and 4 is owned.
    const int sequence[] = {3, 4, 3, 1, 5, 5, 2, 6 /* no such item */, 4};
    for (const int id : sequence) {
        // Only five rows exist, so item(6) would read past the end; that round just runs a frame
        // with the selection unchanged.
        if (id <= 5) shop.item(id).Buy();
        shop.app.tick();
        SCOPED_TRACE("after choosing " + std::to_string(id));
        EXPECT_EQ(shop.marks(), 1);
        EXPECT_TRUE(shop.marked(UIPenItem::SelectedID()));
    }
    EXPECT_EQ(store.getInt(PrefKeys::COINS, 0), 1000 - 3 * UIPenItem::PRICE)
        << "items 3, 5 and 2 were bought";
}

/// A store that writes to "disk" only the first `commitsBeforeCrash` changes (one setInt, or one
/// whole setInts group, is one commit); the rest die with the process.
class CrashingStore : public engine::PreferenceStore {
public:
    // Counts down with every commit, so it is set after load() and before the code under test.
    int commitsBeforeCrash = 0;
    std::map<std::string, int, std::less<>> disk;

    // Reads come from memory, so the running process sees its own writes even when they never
    // reach the disk.
    int getInt(std::string_view key, int defaultValue) const override {
        return m_memory.getInt(key, defaultValue);
    }
    float getFloat(std::string_view key, float defaultValue) const override {
        return m_memory.getFloat(key, defaultValue);
    }
    void setInt(std::string_view key, int value) override {
        m_memory.setInt(key, value);
        if (commit()) disk[std::string(key)] = value;
    }
    void setFloat(std::string_view key, float value) override { m_memory.setFloat(key, value); }
    // The group costs one commit however many writes it holds, so the disk gets all of them or
    // none.
    void setInts(std::span<const IntWrite> writes) override {
        m_memory.setInts(writes);
        if (!commit()) return;
        for (const IntWrite& w : writes)
            disk[std::string(w.key)] = w.value;
    }
    bool hasKey(std::string_view key) const override { return m_memory.hasKey(key); }
    engine::PreferenceEntries entries() const override { return m_memory.entries(); }
    void deleteKey(std::string_view key) override { m_memory.deleteKey(key); }
    void deleteAll() override { m_memory.deleteAll(); }
    void flush() override {}

    /// What the next launch reads.
    void load(const std::map<std::string, int, std::less<>>& values) {
        // Fills memory and disk directly, without commit(), so the starting values use up none of
        // the allowance.
        for (const auto& [key, value] : values) {
            m_memory.setInt(key, value);
            disk[key] = value;
        }
    }

private:
    // Compares before decrementing: from 2 it gives true, true, then false from there on.
    bool commit() { return commitsBeforeCrash-- > 0; }
    engine::MemoryPreferenceStore m_memory;
};

// The process dies at any point of the purchase: the next launch finds the coins paid and the
// item owned and selected, or none of it.
TEST(UIPenItem, APurchaseCutShortLeavesNeitherTheCoinsNorTheItem) {
    // A purchase changes three values, so 0 to 3 commits would expose every halfway state if they
    // were written one by one.
    for (int commits = 0; commits <= 3; ++commits) {
        SCOPED_TRACE(::testing::Message() << commits << " commits before the crash");
        CrashingStore store;
        store.load({{PrefKeys::COINS, 300}});
        store.commitsBeforeCrash = commits;
        {
            ShopWorld shop(store, 3);
            // Succeeds even with 0 commits, because the process itself cannot tell that its writes
            // are lost.
            EXPECT_TRUE(shop.item(3).Buy());
        }
        const auto& d = store.disk;
        // 300 less the price of 200. The key is certain to exist, since load() put it on the disk.
        const bool paid = d.at(PrefKeys::COINS) == 100;
        const bool owned = d.contains("Pen003") && d.at("Pen003") == 1;
        const bool selected = d.contains(PrefKeys::CURR_PEN) && d.at(PrefKeys::CURR_PEN) == 3;
        EXPECT_TRUE((paid && owned && selected) || (!paid && !owned && !selected))
            << "paid " << paid << ", owned " << owned << ", selected " << selected;
        // One commit must be enough, so building the shop may not write an int to the store before
        // the purchase does.
        EXPECT_EQ(paid, commits > 0);
    }
}

TEST(UISkinItem, GathersItsPartsByNameFromAnywhereBelow) {
    engine::World world;
    SceneNode* row = world.createNode("Row");
    SceneNode* frame = world.createNode("Frame", row);
    world.createNode("Image", frame); // a namesake without an image does not stop the search
    auto* deeper =
        world.createNode("Image", world.createNode("Inner", frame))->addComponent<engine::UiImage>();
    auto* lock = world.createNode("LockedFrame", row)->addComponent<engine::UiImage>();
    auto* price = world.createNode("PriceText", frame)->addComponent<engine::UiText>();
    row->addComponent<engine::UiImage>(); // the row itself is never one of its parts
    // Added last: the parts are checked with no frame in between, so the tree must be complete by
    // now.
    auto* parts = row->addComponent<UISkinItem>();
    EXPECT_EQ(parts->m_image.get(), deeper);
    EXPECT_EQ(parts->m_lockedFrame.get(), lock);
    EXPECT_EQ(parts->m_priceText.get(), price);
    EXPECT_EQ(parts->m_useButton.get(), nullptr) << "no UseButton: none";
    // Nothing here sets the cost, so 500 is the component's default; it is separate from the 200
    // that UIPenItem charges.
    EXPECT_EQ(parts->m_nCost, 500);
    EXPECT_TRUE(parts->m_sTag.empty());
}

} // namespace
