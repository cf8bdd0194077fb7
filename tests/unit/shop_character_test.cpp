// The character shop: purchases (dibelishop), its pages and buy controls
// (aktifnonaktifshop), the development keys M, B, N, F and G, the shop hub (prashop) and the
// fish money label (uangshop).

#include <optional>
#include <string>
#include <vector>

#include "shop_fixture.hpp"
#include "state/markers.hpp"
#include "state/save_keys.hpp"
#include "state/scenes.hpp"

namespace wr::testing {
namespace {

// The purchases sit on their own object, so a scene can leave them unstarted. The buy
// controls are the same objects for both components, as the shop expects.
std::string characterShop(bool purchasesActive) {
    // The text is cut at the one value that varies, the active flag of Purchases. Both halves must
    // join into valid JSON, or prepare() fails its load assertion.
    return std::string(R"({"scene": 4, "objects": [
    {"name": "Purchases", "active": )") +
           (purchasesActive ? "true" : "false") + R"(,
     "components": [{"type": "dibelishop",
        "nonaktifbutton": "Buy", "nonaktifbutton2": "Buy2", "nonaktifbutton3": "Buy3"}]},
    {"name": "Pages", "components": [{"type": "aktifnonaktifshop",
        "player": "Cat", "player2": "Stage",
        "karakkter1": "K1", "karakkter2": "K2", "karakkter3": "K3",
        "teks1": "T1", "teks2": "T2", "teks3": "T3",
        "skill1": "S1", "skill2": "S2", "skill3": "S3",
        "tombolbeli": "Buy", "tombolbeli2": "Buy2", "tombolbeli3": "Buy3"}]},
    {"name": "Wallet", "components": [{"type": "uangshop", "duitText": "Money"}]},
    {"name": "Money", "label": {"text": ""}},
    {"name": "Cat"}, {"name": "Stage"},
    {"name": "K1"}, {"name": "K2"}, {"name": "K3"},
    {"name": "T1"}, {"name": "T2"}, {"name": "T3"},
    {"name": "S1"}, {"name": "S2"}, {"name": "S3"},
    {"name": "Buy", "button": {}}, {"name": "Buy2", "button": {}}, {"name": "Buy3", "button": {}}]})";
}

// Loaded together with the character shop in each catalog built here, so that the hub's
// shopcharacter action has a scene to lead to. The label is called Money in both scenes, which
// lets text("Money") serve either.
const std::string kHub = R"({"scene": 5, "objects": [
    {"name": "Hub", "components": [{"type": "prashop"}, {"type": "uangshop", "duitText": "Money"}]},
    {"name": "Money", "label": {"text": ""}}]})";

class CharacterShopTest : public ShopFixture {
protected:
    // Opens the character shop with the store holding what an earlier program run left.
    void open(std::optional<float> money, std::optional<std::string> beli2 = {}, std::optional<std::string> beli3 = {},
              bool purchasesActive = true) {
        // The order matters: prepare() stops short of the first frame, the seeds go into the
        // store, and only then does frames(1) load the scene. An argument left out leaves its key
        // absent, which the pages treat differently from a saved word.
        prepare({characterShop(purchasesActive), kHub}, scenes::characterShop);
        if (money) store().set(keys::Uangikan, *money);
        if (beli2) store().set(keys::beli2, *beli2);
        if (beli3) store().set(keys::beli3, *beli3);
        frames(1);
    }
    // -999 stands for a key that is not in the store, so missing money cannot pass for a balance
    // of 0.
    float money() { return store().get(keys::Uangikan, -999.0f); }
    std::string marker(SaveKey<std::string> key) { return store().get(key, "<absent>"); }
    // Sets the objects directly and runs no frame, so the next action meets exactly this state.
    void setButtons(bool shownNow) {
        for (const char* o : {"Buy", "Buy2", "Buy3"}) named(o).setActive(shownNow);
    }
    SharedFields::DibelishopFields& bought() { return fields().dibelishop; }
};

// Character 2 costs 500 and character 3 costs 210, but the limit is "more than 499" or "more than
// 209": 499 is refused, while 499.5 passes. The balance is saved rounded half to even, so 212.5 -
// 210 = 2.5 becomes 2.
TEST_F(CharacterShopTest, PurchasesChargeTheMoneyAndSaveTheMarker) {
    struct Case {
        const char* name;
        const char* action;
        float money;
        int calls;
        bool bought;
        float moneyAfter;
    };
    const std::vector<Case> cases = {
        {"character 2 for 500", "beli2", 500.0f, 1, true, 0.0f},
        {"499 is not enough", "beli2", 499.0f, 1, false, 499.0f},
        {"499.5 is", "beli2", 499.5f, 1, true, 0.0f},  // -0.5 rounds to -0
        {"a second purchase charges again", "beli2", 1000.0f, 2, true, 0.0f},
        {"character 3 for 210", "beli3", 210.0f, 1, true, 0.0f},
        {"209 is not enough", "beli3", 209.0f, 1, false, 209.0f},
        {"half to even", "beli3", 212.5f, 1, true, 2.0f},
        {"twice for character 3", "beli3", 420.0f, 2, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.money);
        setButtons(true);  // the first page hid the shared one
        const bool two = std::string(c.action) == "beli2";
        // Owning the character does not stop a second purchase: from 1000, two calls take 500 each
        // and leave 0. Each call runs its own frame.
        for (int i = 0; i < c.calls; ++i) act("Purchases", "dibelishop", c.action);
        EXPECT_EQ(money(), c.moneyAfter);
        // A refused purchase writes no marker, so the key must still be absent and not hold the
        // "not bought" word.
        const std::string mine = c.bought ? std::string(two ? markers::dorun2 : markers::dorun3) : "<absent>";
        EXPECT_EQ(marker(two ? keys::beli2 : keys::beli3), mine);
        EXPECT_EQ(marker(two ? keys::beli3 : keys::beli2), "<absent>") << "the other character untouched";
        EXPECT_EQ(two ? bought().sudahdibeli2 : bought().sudahdibeli3, c.bought);
        EXPECT_FALSE(two ? bought().sudahdibeli3 : bought().sudahdibeli2);
        const std::string inMemory = two ? bought().dibeli2 : bought().dibeli3;
        // Memory and store differ after a refusal: the class-level field holds bukandorun2 or
        // bukandorun3 although nothing was saved.
        EXPECT_EQ(inMemory, c.bought ? mine : std::string(two ? markers::bukandorun2 : markers::bukandorun3));
        // A purchase hides the shared control and the character's own one; the other character's
        // must stay as setButtons(true) left it.
        EXPECT_EQ(shown("Buy"), !c.bought);
        EXPECT_EQ(shown("Buy2"), !(c.bought && two));
        EXPECT_EQ(shown("Buy3"), !(c.bought && !two));
        if (c.bought) {
            const float price = two ? 500.0f : 210.0f;
            // This field keeps the balance before rounding, so 499.5 leaves -0.5 here and -0 in
            // the store. The formula takes off the earlier purchases first, because the last call
            // starts from the saved balance; that works since the cases with two calls use whole
            // amounts.
            EXPECT_EQ(fields().score.jumlahuanguang, c.money - static_cast<float>(c.calls - 1) * price - price);
        }
    }
}

TEST_F(CharacterShopTest, EachPageShowsItsCharacter) {
    struct Case {
        const char* action;
        std::vector<std::string> on, off;
    };
    const std::vector<Case> cases = {
        {"satu", {"K1", "T1", "S1"}, {"K2", "K3", "T2", "T3", "S2", "S3"}},
        {"dua", {"K2", "T2", "S2"}, {"K1", "K3", "T1", "T3", "S1", "S3"}},
        {"tiga", {"K3", "T3", "S3"}, {"K1", "K2", "T1", "T2", "S1", "S2"}},
    };
    // One program serves all three pages, so the loop has to put the objects back into a known
    // state before each action.
    open(0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        for (const char* o : {"Cat", "Stage", "K1", "K2", "K3", "T1", "T2", "T3", "S1", "S2", "S3"}) {
            // A mixed start makes both directions count: "dua" has to hide K1 and S3, which are
            // on, and show T2 and S2, which are off. Cat and Stage begin hidden, so each page must
            // switch them on itself.
            named(o).setActive(std::string(o) == "K1" || std::string(o) == "K2" || std::string(o) == "S3");
        }
        act("Pages", "aktifnonaktifshop", c.action);
        EXPECT_TRUE(shown("Cat"));
        EXPECT_TRUE(shown("Stage"));
        for (const auto& o : c.on) EXPECT_TRUE(shown(o)) << o;
        for (const auto& o : c.off) EXPECT_FALSE(shown(o)) << o;
    }
}

// Unchanged is an outcome of its own: the page must leave the control as it found it, whether that
// was shown or hidden.
enum class Then { Shown, Hidden, Unchanged };

// The marker must match exactly: dorun2 hides the controls on page "dua", bukandorun2 shows them,
// and DORUN2 or the other character's dorun3 does neither. With no marker saved, the controls are
// shown only if the purchases have started.
TEST_F(CharacterShopTest, ThePagesBuyControlsFollowTheMarkers) {
    struct Case {
        const char* name;
        const char* action;
        std::optional<std::string> beli2, beli3;
        bool purchasesStarted;
        Then shared, own;  // tombolbeli, and tombolbeli2 or tombolbeli3
        const char* ownName;
        const char* otherName;  // the other character's control, never touched
    };
    const std::vector<Case> cases = {
        {"2 absent, purchases started", "dua", {}, {}, true, Then::Shown, Then::Shown, "Buy2", "Buy3"},
        {"2 bought", "dua", "dorun2", {}, true, Then::Hidden, Then::Hidden, "Buy2", "Buy3"},
        {"2 reset", "dua", "bukandorun2", {}, false, Then::Shown, Then::Shown, "Buy2", "Buy3"},
        {"2 absent, purchases not started", "dua", {}, {}, false, Then::Unchanged, Then::Unchanged, "Buy2", "Buy3"},
        {"2 other word", "dua", "DORUN2", {}, true, Then::Unchanged, Then::Unchanged, "Buy2", "Buy3"},
        {"2 with 3's word", "dua", "dorun3", {}, true, Then::Unchanged, Then::Unchanged, "Buy2", "Buy3"},
        {"3 absent, purchases started", "tiga", {}, {}, true, Then::Shown, Then::Shown, "Buy3", "Buy2"},
        {"3 bought", "tiga", {}, "dorun3", true, Then::Hidden, Then::Hidden, "Buy3", "Buy2"},
        {"3 bought, purchases not started", "tiga", {}, "dorun3", false, Then::Hidden, Then::Hidden, "Buy3", "Buy2"},
        {"3 absent, purchases not started", "tiga", {}, {}, false, Then::Unchanged, Then::Unchanged, "Buy3", "Buy2"},
        {"satu hides only the shared one", "satu", "bukandorun2", "bukandorun3", true, Then::Hidden, Then::Unchanged,
         "Buy2", "Buy3"},
    };
    const auto expect = [&](Then then, bool before, const std::string& object) {
        // The chained conditional reads as: for Unchanged expect the earlier state, otherwise
        // expect true for Shown and false for Hidden.
        EXPECT_EQ(shown(object), then == Then::Unchanged ? before : then == Then::Shown) << object;
    };
    for (const Case& c : cases) {
        // Both starting states are needed. With one alone, a control left untouched would look the
        // same as one set to that very state.
        for (const bool before : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (before ? ", controls shown before" : ", controls hidden before"));
            // setButtons() has to come after open(), because the start step opens the first page
            // and hides the shared control, which would overwrite the chosen state.
            open(0.0f, c.beli2, c.beli3, c.purchasesStarted);
            setButtons(before);
            act("Pages", "aktifnonaktifshop", c.action);
            expect(c.shared, before, "Buy");
            expect(c.own, before, c.ownName);
            EXPECT_EQ(shown(c.otherName), before) << c.otherName;
        }
    }
}

TEST_F(CharacterShopTest, SatuAfterTigaHidesTheSharedControlAndLeavesCharacter3s) {
    open(0.0f);
    EXPECT_FALSE(shown("Buy")) << "the start step opens on the first page";
    act("Pages", "aktifnonaktifshop", "tiga");
    ASSERT_TRUE(shown("Buy"));
    ASSERT_TRUE(shown("Buy3"));
    // The first page has no control of its own and touches only the shared one, so Buy3 keeps the
    // state that "tiga" gave it even though K3 is hidden.
    act("Pages", "aktifnonaktifshop", "satu");
    EXPECT_FALSE(shown("Buy"));
    EXPECT_TRUE(shown("Buy3"));
    EXPECT_TRUE(shown("K1"));
    EXPECT_FALSE(shown("K3"));
}

// M adds 510 to the money and resets both markers, whereas B sets the money to 5 and N sets it to
// 510 whatever was there: 3.25 becomes 510, not 513.25. F and G leave the money alone; F resets
// character 3's marker and G character 2's.
TEST_F(CharacterShopTest, DevelopmentKeys) {
    struct Case {
        Key key;
        float money;
        float moneyAfter;
        std::string beli2, beli3;      // saved after the key
        std::string dibeli2, dibeli3;  // class-level after the key
        bool controlsShown;
    };
    const std::string d2(markers::dorun2), d3(markers::dorun3);
    const std::string b2(markers::bukandorun2), b3(markers::bukandorun3);
    const std::vector<Case> cases = {
        {Key::M, 100.0f, 610.0f, b2, b3, b2, b3, true},
        {Key::M, 100.5f, 610.0f, b2, b3, b2, b3, true},  // 610.5, half to even
        {Key::B, 1000.0f, 5.0f, d2, d3, d2, d3, false},
        {Key::N, 3.25f, 510.0f, d2, d3, d2, d3, false},
        {Key::F, 1000.0f, 1000.0f, d2, b3, d2, b3, false},
        {Key::G, 1000.0f, 1000.0f, b2, d3, b2, d3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(keyName(c.key)) + " with " + std::to_string(c.money));
        // Both characters start as bought, so a reset word found afterwards is the key's doing.
        open(c.money, d2, d3);
        // Written after open(), so that the start step in its first frame cannot replace these
        // values.
        bought().dibeli2 = d2;  // as after purchases in this program run
        bought().dibeli3 = d3;
        // All controls start hidden, so the ones expected to show after M were shown by the key.
        setButtons(false);
        next.keys.press(c.key);
        frames(1);
        EXPECT_EQ(money(), c.moneyAfter);
        EXPECT_EQ(marker(keys::beli2), c.beli2);
        EXPECT_EQ(marker(keys::beli3), c.beli3);
        EXPECT_EQ(bought().dibeli2, c.dibeli2);
        EXPECT_EQ(bought().dibeli3, c.dibeli3);
        for (const char* o : {"Buy", "Buy2", "Buy3"}) EXPECT_EQ(shown(o), c.controlsShown) << o;
        if (c.key == Key::M) {
            // The class-level amount is not rounded: 100.5 + 510 gives 610.5 here and 610 in the
            // store.
            EXPECT_EQ(fields().score.jumlahuanguang, c.money + 510.0f);
        }
        EXPECT_FALSE(bought().sudahdibeli2) << "only purchases set it";
    }
}

// An absent balance shows as 0, and a changed store reaches the label with the next frame. The
// purchase takes 500 from 520, and the label already shows 20 because act() also runs the frame.
TEST_F(CharacterShopTest, TheMoneyLabelShowsTheSavedMoney) {
    open(std::nullopt);
    EXPECT_EQ(text("Money"), "X 0");
    store().set(keys::Uangikan, 520.0f);
    frames(1);
    EXPECT_EQ(text("Money"), "X 520");
    act("Purchases", "dibelishop", "beli2");
    EXPECT_EQ(text("Money"), "X 20") << "in the frame of the purchase";
    store().set(keys::Uangikan, 10.0f + 10.0f / 3.0f);  // a run's credit
    frames(1);
    EXPECT_EQ(text("Money"), "X 13") << "whole fish; the store keeps the fraction";
    // Showing the money must not write it back: the label says 13 while the store still holds
    // 13.33.
    EXPECT_EQ(store().get(keys::Uangikan, 0.0f), 10.0f + 10.0f / 3.0f);
}

TEST_F(CharacterShopTest, TheHubAddsMoneyAndLeadsToTheCharacterShop) {
    struct Case {
        const char* name;
        std::optional<float> money;
        std::vector<const char*> actions;
        float after;
    };
    // tambahduet adds 50 and tambahduet2 adds 10, starting from 0 when no money is saved. The sum
    // is rounded half to even: 3.5 + 10 = 13.5 becomes 14, but 2.5 + 10 = 12.5 becomes 12. A
    // negative balance is added to like any other.
    const std::vector<Case> cases = {
        {"tambahduet twice from nothing", std::nullopt, {"tambahduet", "tambahduet"}, 100.0f},
        {"tambahduet2", 5.0f, {"tambahduet2"}, 15.0f},
        {"both", 0.0f, {"tambahduet", "tambahduet2"}, 60.0f},
        {"a run's fraction is rounded", 3.5f, {"tambahduet2"}, 14.0f},  // 13.5, half to even
        {"and again", 2.5f, {"tambahduet2"}, 12.0f},                    // 12.5
        {"below zero", -60.0f, {"tambahduet"}, -10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare({characterShop(true), kHub}, scenes::shopHub);
        if (c.money) store().set(keys::Uangikan, *c.money);
        frames(1);
        for (const char* a : c.actions) act("Hub", "prashop", a);
        EXPECT_EQ(money(), c.after);
        // The cast loses nothing, since the expected balances are whole numbers; it only keeps
        // std::to_string from printing decimals.
        EXPECT_EQ(text("Money"), "X " + std::to_string(static_cast<int>(c.after)));
    }

    prepare({characterShop(true), kHub}, scenes::shopHub);
    frames(1);
    // Time is stopped first, so the later check for 1 proves that the action restarts it, and does
    // so before the scene has changed.
    program->setTimeScale(0.0f);
    act("Hub", "prashop", "shopcharacter");
    EXPECT_EQ(program->sceneIndex(), scenes::shopHub) << "the request waits for the end of the frame";
    EXPECT_EQ(program->timeScale(), 1.0f);
    frames(1);
    EXPECT_EQ(program->sceneIndex(), scenes::characterShop);
}

}  // namespace
}  // namespace wr::testing
