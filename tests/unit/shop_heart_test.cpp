// The heart shop (shopheart): the price table of the three slots, the 0.3 s before the next
// slot's gate opens, the cues, the displays and buttons, the development keys C and V, and
// the gate that must survive leaving the shop within those 0.3 s.

#include <optional>
#include <string>
#include <vector>

#include "shop_fixture.hpp"
#include "state/save_keys.hpp"
#include "state/scenes.hpp"

namespace wr::testing {
namespace {

// Cues and displays start as a designer would leave them: cues off, both displays on.
const std::string kHeartShop = R"({"scene": 6, "objects": [
    {"name": "Shop", "components": [{"type": "shopheart",
        "nonaktifbutton": "Buy", "nonaktifbutton2": "BuyFrame", "hargasetelah": "Later",
        "hargaawal": "First", "audio": "Yes", "audiofail": "No", "hargaText": "Price"}]},
    {"name": "Buy", "button": {}},
    {"name": "BuyFrame"},
    {"name": "First", "label": {"text": "Price 50$"}},
    {"name": "Later"},
    {"name": "Price", "parent": "Later", "label": {"text": ""}},
    {"name": "Yes", "active": false},
    {"name": "No", "active": false}]})";

// What an earlier visit left in the store; absent unless given.
struct Seed {
    // With every argument defaulted, a table row can stop early: {50.0f, 2} means 50 fish and two
    // slots, with the price and both gates absent. The order is money, slots, price, gate for the
    // fourth slot, gate for the fifth.
    Seed(std::optional<float> m = {}, std::optional<std::int32_t> s = {}, std::optional<std::int32_t> h = {},
         std::optional<std::int32_t> g2 = {}, std::optional<std::int32_t> g3 = {})
        : money(m), slots(s), harga(h), gate2(g2), gate3(g3) {}
    std::optional<float> money;
    std::optional<std::int32_t> slots;
    std::optional<std::int32_t> harga;
    // 2 lets the fourth slot be bought; 0 keeps it shut.
    std::optional<std::int32_t> gate2;  // "cobaa2"
    // 3 lets the fifth slot be bought; 0 keeps it shut.
    std::optional<std::int32_t> gate3;  // "cobaa3"
};

class HeartShopTest : public ShopFixture {
protected:
    void open(const Seed& seed) {
        // The empty main menu is there so that a test can leave the shop and come back within one
        // program.
        prepare({kHeartShop, emptyShopScene(scenes::mainMenu)}, scenes::heartShop);
        if (seed.money) store().set(keys::Uangikan, *seed.money);
        if (seed.slots) store().set(keys::nyawakucing, *seed.slots);
        if (seed.harga) store().set(keys::Harga, *seed.harga);
        if (seed.gate2) store().set(keys::cobaa2, *seed.gate2);
        if (seed.gate3) store().set(keys::cobaa3, *seed.gate3);
        frames(1);
    }
    // Uses up one frame, which the tests count as frame 0 when they time what follows.
    void tap() {
        call("Shop", "shopheart", "tambahnyawa");
        frames(1);
    }
    float money() { return store().get(keys::Uangikan, -999.0f); }
    std::int32_t slots() { return store().get(keys::nyawakucing, -999); }
    // Returns the optional itself, so a key that was never written differs from one that holds 0,
    // a difference the table relies on.
    std::optional<Store::Value> saved(std::string_view key) { return store().find(key); }
};

// None means the tap was ignored, because the gate is shut or no slot is for sale; Failure means
// the slot is for sale but the money falls short.
enum class Cue { None, Success, Failure };

// The slots owned decide the price: 50 with two, 210 with three, 450 with four. The money must be
// more than the price less one, so 49 fails and 49.4 passes; 49.4 - 50 = -0.6 is then saved as -1.
// A purchase also saves the next slot's price, except the fifth, which leaves 450.
TEST_F(HeartShopTest, PriceTable) {
    struct Case {
        const char* name;
        Seed seed;
        Cue cue;
        std::int32_t slotsAfter;
        float moneyAfter;
        std::optional<std::int32_t> hargaAfter;  // nullopt: left absent
        const char* gateKey;                     // saved 0.3 s later, or null
        std::int32_t gateValue;
    };
    const std::vector<Case> cases = {
        {"no fish", {0.0f, 2}, Cue::Failure, 2, 0.0f, std::nullopt, nullptr, 0},
        {"absent money", {std::nullopt, 2}, Cue::Failure, 2, -999.0f, std::nullopt, nullptr, 0},
        {"49 is not more than 49", {49.0f, 2}, Cue::Failure, 2, 49.0f, std::nullopt, nullptr, 0},
        {"third slot for exactly 50", {50.0f, 2}, Cue::Success, 3, 0.0f, 210, "cobaa2", 2},
        {"49.4 passes and leaves -1", {49.4f, 2}, Cue::Success, 3, -1.0f, 210, "cobaa2", 2},
        {"a fraction rounds half to even", {52.5f, 2}, Cue::Success, 3, 2.0f, 210, "cobaa2", 2},
        {"fourth slot", {210.0f, 3, 210, 2}, Cue::Success, 4, 0.0f, 450, "cobaa3", 3},
        {"fourth slot refused", {209.0f, 3, 210, 2}, Cue::Failure, 3, 209.0f, 210, nullptr, 0},
        {"fourth slot gate shut", {1000.0f, 3, 210, 0}, Cue::None, 3, 1000.0f, 210, nullptr, 0},
        {"fifth slot keeps the price", {450.0f, 4, 450, 2, 3}, Cue::Success, 5, 0.0f, 450, nullptr, 0},
        {"fifth slot refused", {449.0f, 4, 450, 2, 3}, Cue::Failure, 4, 449.0f, 450, nullptr, 0},
        {"fifth slot gate shut", {1000.0f, 4, 450, 2, 0}, Cue::None, 4, 1000.0f, 450, nullptr, 0},
        {"five slots", {10000.0f, 5, 450, 2, 3}, Cue::None, 5, 10000.0f, 450, nullptr, 0},
        {"slots absent", {10000.0f, std::nullopt}, Cue::None, -999, 10000.0f, std::nullopt, nullptr, 0},
        {"one slot", {10000.0f, 1}, Cue::None, 1, 10000.0f, std::nullopt, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.seed);
        // Read after open(), so that whatever the first frame did to the field is not taken for
        // the tap's work.
        const std::int32_t heartsBefore = fields().nyawa.numofHearts;
        const float wallet = c.seed.money.value_or(0.0f);
        tap();
        EXPECT_EQ(slots(), c.slotsAfter);
        EXPECT_EQ(money(), c.moneyAfter);
        // A refusal with two slots leaves the price key absent: the shop asks 50 for the third
        // slot without having saved that price.
        EXPECT_EQ(saved(keys::Harga.name), c.hargaAfter ? std::optional<Store::Value>(*c.hargaAfter) : std::nullopt);
        EXPECT_EQ(shown("Yes"), c.cue == Cue::Success);
        EXPECT_EQ(shown("No"), c.cue == Cue::Failure);
        if (c.cue == Cue::Success) {
            // Chosen by the slots owned before the tap, since the saved price has already moved on
            // to the next slot.
            const float price = c.seed.slots == 2 ? 50.0f : c.seed.slots == 3 ? 210.0f : 450.0f;
            EXPECT_EQ(fields().nyawa.numofHearts, c.slotsAfter);
            // The unrounded rest stays in this field: 49.4 fish leave about -0.6 here and -1 in
            // the store.
            EXPECT_EQ(fields().score.jumlahuanguang, wallet - price) << "kept before rounding";
        } else {
            EXPECT_EQ(fields().nyawa.numofHearts, heartsBefore);
        }

        // Taken after the tap because a seed may already hold open gates, so only a change from
        // here on counts as the delayed save.
        const auto gateBefore2 = saved(keys::cobaa2.name);
        const auto gateBefore3 = saved(keys::cobaa3.name);
        // At 60 frames a second 0.3 s is 18 frames, so frame 17 is the last one in which the gate
        // must still be as it was.
        frames(17);  // the tap was frame 0: this is frame 17
        EXPECT_EQ(saved(keys::cobaa2.name), gateBefore2) << "not yet";
        EXPECT_EQ(saved(keys::cobaa3.name), gateBefore3) << "not yet";
        frames(1);  // frame 18, 0.3 s after the tap
        if (c.gateKey) {
            EXPECT_EQ(saved(c.gateKey), std::optional<Store::Value>(c.gateValue));
        } else {
            // This covers the fifth slot as well as the taps that bought nothing: there is no
            // further slot, so a successful purchase opens no gate.
            EXPECT_EQ(saved(keys::cobaa2.name), gateBefore2);
            EXPECT_EQ(saved(keys::cobaa3.name), gateBefore3);
        }
    }
}

TEST_F(HeartShopTest, TheSuccessCueSoundsForZeroPointThreeSecondsAndTheFailureCueForZeroPointOne) {
    open({50.0f, 2});
    tap();
    ASSERT_TRUE(shown("Yes"));
    // 18 frames are 0.3 s at 60 frames a second; the failure cue's 0.1 s below are 6.
    EXPECT_EQ(framesUntilChange("Yes", true), 18);

    open({0.0f, 2});
    tap();
    ASSERT_TRUE(shown("No"));
    EXPECT_EQ(framesUntilChange("No", true), 6);

    // Each tap hides its own cue: the first tap's task cuts the second tap's cue short.
    open({0.0f, 2});
    tap();
    frames(3);
    tap();  // 4 frames after the first
    // The first tap's task ends in frame 6 and the second tap came in frame 4, so its cue lasts 2
    // frames and not 6.
    EXPECT_EQ(framesUntilChange("No", true), 2);
}

TEST_F(HeartShopTest, With260FishATapWithinZeroPointThreeSecondsDoesNothingAndALaterOneBuysTheFourthSlot) {
    // 260 - 50 leaves exactly the 210 that the fourth slot costs, so money cannot be why the early
    // taps do nothing; only the gate can.
    open({260.0f, 2});
    tap();  // frame 0
    ASSERT_EQ(slots(), 3);
    ASSERT_EQ(money(), 210.0f);
    // Frames 1 to 16 pass here, which makes the two taps in the loop fall in frames 17 and 18.
    frames(16);
    for (int f : {17, 18}) {
        tap();  // in frame 18 the gate is saved only after the buttons have run
        SCOPED_TRACE(f);
        EXPECT_EQ(slots(), 3);
        EXPECT_EQ(money(), 210.0f);
        EXPECT_FALSE(shown("No")) << "no cue either";
    }
    EXPECT_EQ(store().get(keys::cobaa2, 0), 2);
    EXPECT_FALSE(shown("Yes"));
    // The gate saved in frame 18 is there before this tap begins, so it buys: 210 - 210 = 0.
    tap();  // frame 19
    EXPECT_EQ(slots(), 4);
    EXPECT_EQ(money(), 0.0f);
    EXPECT_EQ(store().get(keys::Harga, 0), 450);
    EXPECT_TRUE(shown("Yes"));
}

TEST_F(HeartShopTest, DisplaysAndButtonsFollowTheOwnedSlotsEveryFrame) {
    struct Case {
        std::optional<std::int32_t> slots;
        bool first, later, buttons;  // after hiding everything, and after showing everything
        bool firstAfterShow, laterAfterShow;
    };
    // With two slots the first display is on, with three or four the later one. With five, seven
    // or no saved count neither display is touched, so each keeps the state it was given. The
    // buttons go at five and seven but stay when the count is absent.
    const std::vector<Case> cases = {
        {2, true, false, true, true, false},
        {3, false, true, true, false, true},
        {4, false, true, true, false, true},
        {5, false, false, false, true, true},  // displays left as they are
        {std::nullopt, false, false, true, true, true},
        {7, false, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slots ? std::to_string(*c.slots) : "absent");
        open({0.0f, c.slots});
        for (const bool everything : {false, true}) {
            // Hiding everything and then showing everything separates a display that the shop sets
            // from one it leaves alone.
            for (const char* o : {"Buy", "BuyFrame", "First", "Later"}) named(o).setActive(everything);
            // Health is spoiled before both frames, so finding 5 each time shows that the shop
            // refills it every frame and not just at the start.
            fields().nyawa.health = -3;
            frames(1);
            EXPECT_EQ(shown("First"), everything ? c.firstAfterShow : c.first);
            EXPECT_EQ(shown("Later"), everything ? c.laterAfterShow : c.later);
            EXPECT_EQ(shown("Buy"), c.buttons);
            EXPECT_EQ(shown("BuyFrame"), c.buttons);
            EXPECT_EQ(fields().nyawa.health, 5);
        }
    }
}

TEST_F(HeartShopTest, ThePriceLabelShowsTheSavedPrice) {
    open({});
    EXPECT_EQ(text("Price"), "Price 0$") << "a fresh store";
    open({0.0f, 5, 450});
    EXPECT_EQ(text("Price"), "Price 450$") << "set by the start step while its display is hidden";
    store().set(keys::Harga, 210);
    frames(1);
    EXPECT_EQ(text("Price"), "Price 210$") << "read afresh every frame";
}

TEST_F(HeartShopTest, DevelopmentKeysResetTheShop) {
    struct Case {
        Key key;
        float money;
        float kept;   // score.jumlahuanguang
        float saved;  // "Uangikan"
    };
    // C adds 510 to the money, so -1 becomes 509, while V sets it to 5 whatever it was. The field
    // keeps 610.5 where the store gets 610.
    const std::vector<Case> cases = {
        {Key::C, 100.0f, 610.0f, 610.0f}, {Key::C, 100.5f, 610.5f, 610.0f},  // half to even
        {Key::C, -1.0f, 509.0f, 509.0f},  {Key::V, 1000.0f, 5.0f, 5.0f},    {Key::V, 0.25f, 5.0f, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(keyName(c.key)) + " with " + std::to_string(c.money));
        // Everything starts bought and both gates open, so each reset value below differs from its
        // seed.
        open({c.money, 5, 450, 2, 3});
        fields().nyawa.numofHearts = 5;
        next.keys.press(c.key);
        frames(1);
        EXPECT_EQ(slots(), 2);
        EXPECT_EQ(fields().nyawa.numofHearts, 2);
        EXPECT_EQ(fields().score.jumlahuanguang, c.kept);
        EXPECT_EQ(money(), c.saved);
        EXPECT_EQ(store().get(keys::Harga, 0), 50);
        EXPECT_EQ(store().get(keys::cobaa2, -1), 0);
        EXPECT_EQ(store().get(keys::cobaa3, -1), 0);
        EXPECT_EQ(text("Price"), "Price 450$") << "the label was set before the key";
        EXPECT_FALSE(shown("Buy")) << "and so were the buttons";
        // The shop sets its label and buttons before it reads the keys, so the reset takes one
        // more frame to show.
        frames(1);
        EXPECT_EQ(text("Price"), "Price 50$");
        EXPECT_TRUE(shown("Buy"));
        EXPECT_TRUE(shown("First"));
    }
}

// The purchase in frame 0 has its gate save due in frame 18. V writes 0 in frame 1, and the save
// then puts 2 over it.
TEST_F(HeartShopTest, AResetWithinZeroPointThreeSecondsIsUndoneByThePendingGate) {
    open({50.0f, 2});
    tap();  // frame 0
    next.keys.press(Key::V);
    frames(1);
    ASSERT_EQ(store().get(keys::cobaa2, -1), 0);
    frames(17);  // frame 18, 0.3 s after the tap
    EXPECT_EQ(store().get(keys::cobaa2, -1), 2) << "nothing cancels the settle task";
}

// Leaving the shop 0.1 s after a purchase ends its settle task unrun; the gate is saved as the
// shop goes, so the next slot can be bought on the next visit.
TEST_F(HeartShopTest, LeavingWithinZeroPointThreeSecondsKeepsTheNextSlotsGate) {
    struct Case {
        const char* name;
        Seed seed;
        SaveKey<std::int32_t> gate;
        std::int32_t open;
        std::int32_t slotsAfterNextVisit;
    };
    // Each sum pays for exactly two slots: 260 - 50 - 210 = 0 and 660 - 210 - 450 = 0. Ending at 0
    // shows that the second purchase went through at its full price.
    const std::vector<Case> cases = {
        {"third slot", {260.0f, 2}, keys::cobaa2, 2, 4},
        {"fourth slot", {660.0f, 3, 210, 2}, keys::cobaa3, 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.seed);
        tap();
        frames(5);  // 0.1 s after the tap
        program->requestScene(scenes::mainMenu);
        frames(1);
        ASSERT_EQ(program->sceneIndex(), scenes::mainMenu);
        EXPECT_EQ(store().get(c.gate, 0), c.open);
        // No task is left over, so the gate found above was saved by leaving the shop and not by a
        // timer that runs on.
        EXPECT_EQ(program->pendingTasks(), 0u);

        // The visit goes on in the same program, because open() would build a new one and seed the
        // store again, hiding whether the gate was kept.
        program->requestScene(scenes::heartShop);
        frames(1);
        tap();
        EXPECT_EQ(slots(), c.slotsAfterNextVisit);
        EXPECT_EQ(money(), 0.0f);
    }

    // A settled gate is not saved again: a reset after it stays in place.
    open({50.0f, 2});
    tap();
    // 20 frames take the settle task past frame 18, so it has saved its gate before V resets it to
    // 0. Leaving must then write nothing, or the check would find 2.
    frames(20);
    next.keys.press(Key::V);
    frames(1);
    program->requestScene(scenes::mainMenu);
    frames(1);
    EXPECT_EQ(store().get(keys::cobaa2, -1), 0);
}

}  // namespace
}  // namespace wr::testing
