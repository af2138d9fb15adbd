// The behaviour every preference store shares, checked on the memory and the SQLite store alike.
#include "PrefsTestFiles.h"

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/NotifyingPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace engine::test {
namespace {

// Holds three stores to one contract: memory, SQLite, and SQLite behind the notifying wrapper.
// Each kind supplies an open() and says whether its data outlives the object; the typed fixture
// opens the store in a scratch directory. Tests write first and then put their expectations in
// nowAndAfterReopen(), which checks them on the live store and again on a new store over the same
// file. For the memory kind the second round looks at the same object again.
struct MemoryStoreKind {
    static std::unique_ptr<PreferenceStore> open(const fs::path&) {
        return std::make_unique<MemoryPreferenceStore>();
    }
    static constexpr bool persists = false;
};

struct SqliteStoreKind {
    static std::unique_ptr<PreferenceStore> open(const fs::path& file) {
        return SqlitePreferenceStore::open(file);
    }
    static constexpr bool persists = true;
};

template <typename Kind> class PreferenceStoreContractTest : public testing::Test {
protected:
    void SetUp() override {
        m_store = Kind::open(m_dir / "prefs.sqlite3");
        ASSERT_NE(m_store, nullptr);
    }

    PreferenceStore& store() { return *m_store; }

    /// A new store object on the same file, as at the next launch; the memory store stays as is.
    void reopen() {
        // A new memory store would be empty, so replacing it would fail every expectation about
        // stored values.
        if (!Kind::persists) return;
        // The old store is destroyed before the new one opens, so the second round depends on what
        // reached the file and not on a connection still open.
        m_store.reset();
        m_store = Kind::open(m_dir / "prefs.sqlite3");
        ASSERT_NE(m_store, nullptr);
    }

    /// Runs `check` now and again after a reopen, so every expectation also covers persistence.
    template <typename Check> void nowAndAfterReopen(Check check) {
        {
            SCOPED_TRACE("same session");
            check();
        }
        reopen();
        SCOPED_TRACE("after reopening");
        check();
    }

    // Declared before the store so that it is destroyed after it; the database is closed by the
    // time its directory is removed.
    TempDir m_dir;
    std::unique_ptr<PreferenceStore> m_store;
};

/// The browser's store: the SQLite store behind a write notification.
struct NotifyingStoreKind {
    static std::unique_ptr<PreferenceStore> open(const fs::path& file) {
        std::unique_ptr<PreferenceStore> inner = SqlitePreferenceStore::open(file);
        // Passing the null on lets the assertion in SetUp report a failed open, rather than
        // wrapping a store that is not there.
        if (!inner) return nullptr;
        return std::make_unique<NotifyingPreferenceStore>(std::move(inner), [] {});
    }
    static constexpr bool persists = true;
};

using StoreKinds = testing::Types<MemoryStoreKind, SqliteStoreKind, NotifyingStoreKind>;
class StoreKindNames {
public:
    // Whatever is not matched is called Sqlite, so a kind added to StoreKinds needs a branch here
    // to be told apart in the test names.
    template <typename T> static std::string GetName(int) {
        if constexpr (std::is_same_v<T, MemoryStoreKind>) return "Memory";
        if constexpr (std::is_same_v<T, NotifyingStoreKind>) return "Notifying";
        return "Sqlite";
    }
};
TYPED_TEST_SUITE(PreferenceStoreContractTest, StoreKinds, StoreKindNames);

TYPED_TEST(PreferenceStoreContractTest, IntsRoundTripExactly) {
    // The extremes show up a store that narrows or changes the sign. The reads below use 12345 as
    // default, which is not in this list, so a lost key cannot pass for a stored one.
    const int values[] = {0, 1, -1, 35, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    for (int i = 0; i < static_cast<int>(std::size(values)); ++i)
        this->store().setInt("int" + std::to_string(i), values[i]);
    this->nowAndAfterReopen([&] {
        for (int i = 0; i < static_cast<int>(std::size(values)); ++i)
            EXPECT_EQ(this->store().getInt("int" + std::to_string(i), 12345), values[i]) << "index " << i;
    });
}

TYPED_TEST(PreferenceStoreContractTest, FloatsRoundTripBitForBit) {
    const float values[] = {0.0f,
                            -0.0f,
                            1.0f,
                            0.1f,
                            -3.75f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (int i = 0; i < static_cast<int>(std::size(values)); ++i)
        this->store().setFloat("float" + std::to_string(i), values[i]);
    // Kept out of the array because NaN is unequal even to itself. SQLite stores a NaN bound as a
    // double as NULL, so it does not come back by itself.
    this->store().setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    this->nowAndAfterReopen([&] {
        for (int i = 0; i < static_cast<int>(std::size(values)); ++i) {
            const float read = this->store().getFloat("float" + std::to_string(i), 12345.0f);
            // Exact comparison on purpose: EXPECT_FLOAT_EQ would let a value off by a few
            // last-place units through.
            EXPECT_EQ(read, values[i]) << "index " << i;
            // -0.0f equals 0.0f, so only the sign bit shows whether the negative zero survived.
            EXPECT_EQ(std::signbit(read), std::signbit(values[i])) << "index " << i;
        }
        EXPECT_TRUE(std::isnan(this->store().getFloat("nan", 0.0f)));
    });
}

TYPED_TEST(PreferenceStoreContractTest, MissingKeysAnswerTheDefault) {
    // Gives the store one key, so that "coins" can be seen to miss beside a stored "Coins".
    this->store().setInt("Coins", 3);
    this->nowAndAfterReopen([&] {
        EXPECT_EQ(this->store().getInt("TopScore", 0), 0);
        EXPECT_EQ(this->store().getInt("ads_i_max", 5), 5);
        EXPECT_FLOAT_EQ(this->store().getFloat("SOUND_VOLUME", 1.0f), 1.0f);
        EXPECT_FALSE(this->store().hasKey("TopScore"));
        EXPECT_FALSE(this->store().hasKey("coins")) << "keys are case-sensitive";
        EXPECT_TRUE(this->store().hasKey("Coins"));
    });
}

TYPED_TEST(PreferenceStoreContractTest, AValueKeepsItsTypeAndAWriteReplacesIt) {
    this->store().setInt("asInt", 2);
    this->store().setFloat("asFloat", 0.5f);
    this->store().setInt("changes", 7);
    // A key holds one value of one type: after this the int 7 must be gone, not kept beside the
    // float.
    this->store().setFloat("changes", 0.25f);
    this->nowAndAfterReopen([&] {
        // A type mismatch gives the default without converting: the stored 2 is not read as 2.0f.
        EXPECT_FLOAT_EQ(this->store().getFloat("asInt", -1.0f), -1.0f) << "an int is not read as a float";
        EXPECT_EQ(this->store().getInt("asFloat", -1), -1) << "a float is not read as an int";
        EXPECT_TRUE(this->store().hasKey("asInt"));
        EXPECT_TRUE(this->store().hasKey("asFloat"));
        EXPECT_FLOAT_EQ(this->store().getFloat("changes", -1.0f), 0.25f);
        EXPECT_EQ(this->store().getInt("changes", -1), -1) << "the later float replaced the int";
    });
}

TYPED_TEST(PreferenceStoreContractTest, RepeatedWritesKeepTheLastValue) {
    for (int coins = 0; coins <= 200; ++coins)
        this->store().setInt("Coins", coins);
    this->nowAndAfterReopen([&] { EXPECT_EQ(this->store().getInt("Coins", -1), 200); });
}

// A group write behaves as its single writes would, in order: the last of a repeated key wins
// and a float under a key of the group becomes an int.
TYPED_TEST(PreferenceStoreContractTest, AGroupWriteSetsEveryKeyOfIt) {
    this->store().setInt("Coins", 450);
    this->store().setFloat("CurrPen", 2.5f);
    // In order, Coins goes from 450 to 250 and then 249, and CurrPen turns from the float 2.5 into
    // the int 3.
    const PreferenceStore::IntWrite purchase[] = {
        {"Coins", 250}, {"CurrPen", 3}, {"Pen003", 1}, {"Coins", 249}};
    this->store().setInts(purchase);
    // An empty group must be accepted and leave the earlier values alone.
    this->store().setInts({});
    this->nowAndAfterReopen([&] {
        EXPECT_EQ(this->store().getInt("Coins", -1), 249);
        EXPECT_EQ(this->store().getInt("CurrPen", -1), 3);
        EXPECT_FLOAT_EQ(this->store().getFloat("CurrPen", -1), -1) << "no longer a float";
        EXPECT_EQ(this->store().getInt("Pen003", -1), 1);
    });
}

TYPED_TEST(PreferenceStoreContractTest, DeleteKeyRemovesOnlyThatKey) {
    this->store().setInt("RunApp", 4);
    this->store().setInt("RATE_GAME", 1);
    this->store().deleteKey("RunApp");
    // Deleting a key that was never stored has to pass quietly and touch nothing else.
    this->store().deleteKey("neverStored");
    this->nowAndAfterReopen([&] {
        EXPECT_FALSE(this->store().hasKey("RunApp"));
        EXPECT_EQ(this->store().getInt("RunApp", 0), 0);
        EXPECT_EQ(this->store().getInt("RATE_GAME", 0), 1);
    });
}

TYPED_TEST(PreferenceStoreContractTest, DeleteAllEmptiesTheStoreAndItStaysUsable) {
    this->store().setInt("Coins", 90);
    this->store().setFloat("SOUND_VOLUME", 0.3f);
    this->store().deleteAll();
    // Written after deleteAll(), so it must survive; a store that put the clearing off until later
    // would lose it.
    this->store().setInt("RunApp", 1);
    this->nowAndAfterReopen([&] {
        EXPECT_FALSE(this->store().hasKey("Coins"));
        EXPECT_FALSE(this->store().hasKey("SOUND_VOLUME"));
        EXPECT_EQ(this->store().getInt("RunApp", 0), 1);
    });
}

// Keys reach SQLite only as bound parameters: SQL text, quotes and wildcards are plain bytes.
TYPED_TEST(PreferenceStoreContractTest, KeysAreStoredVerbatim) {
    // The key with a NUL gives its length, 8 + 1 + 3 = 12, since a plain literal would be cut at
    // the NUL. Pen001 and pen001 differ only in case and must remain two keys.
    const std::string keys[] = {
        "Robert'); DROP TABLE prefs;--",
        "\" OR 1=1 --",
        "a;b;c",
        "%",
        "_",
        "",
        " leading and trailing ",
        std::string("embedded\0nul", 12),
        "Pen001",
        "pen001",
        "\xc3\xbc\xe2\x82\xac\xf0\x9f\x8e\xae",
        "\xff\xfe not UTF-8",
        std::string(5000, 'k'),
    };
    // Each key gets a value of its own, so keys that were merged or cut short show up as a wrong
    // number: Pen001 at index 8 must read 108 and pen001 109.
    for (int i = 0; i < static_cast<int>(std::size(keys)); ++i)
        this->store().setInt(keys[i], 100 + i);
    // As a LIKE pattern this would match every key; here only the key "%" itself may go.
    this->store().deleteKey("%");
    // No such key exists. Spliced into a quoted condition it would make that condition true for
    // every row and empty the store.
    this->store().deleteKey("' OR '1'='1");
    this->nowAndAfterReopen([&] {
        for (int i = 0; i < static_cast<int>(std::size(keys)); ++i) {
            const int expected = keys[i] == "%" ? -1 : 100 + i;
            EXPECT_EQ(this->store().getInt(keys[i], -1), expected) << "key index " << i;
        }
        EXPECT_FALSE(this->store().hasKey("embedded")) << "the key does not stop at the NUL";
    });
}

} // namespace
} // namespace engine::test
