// The player's own keys: what each key pressed stands for in the game, which keys an action
// may be given, and the settings' line read back, bad lines falling back with one message.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "engine/runtime/key_bindings.hpp"

namespace wr {
namespace {

// Bindings are made from a settings line with fromText or one at a time with bind, then read back
// through gameKey, secondKey and text. The text form names the actions in one order, jump, slide,
// skill, pause, whatever order they were given in, so a single string shows the whole state.
// Refusals by bind come back in its result, while fromText writes its complaints to a stream,
// where the newlines counted here stand for messages. Listening for a key is a separate state,
// switched by listen and emptied by takeHeard.
std::size_t messageLines(const std::string& text) {
    std::size_t n = 0;
    for (const char c : text) n += c == '\n' ? 1 : 0;
    return n;
}

TEST(KeyBindings, AKeyPressedStandsForItsActionsGameKeyAndAFreedDefaultForNothing) {
    struct Case {
        const char* name;
        const char* bindings;  // applied to the defaults, as the settings keep them
        Key pressed;
        std::optional<Key> game;
    };
    // The game keys stay fixed: Space for jump, Down for slide, X for skill, Escape for pause.
    // With "jump=J slide=Space", jump has left Space, so slide can have it: Space now gives Down,
    // and Down and S give nothing. Up and S are second keys that go once their action leaves its
    // default. A key of no action, such as M, passes as itself.
    const Case cases[] = {
        {"defaults: Space jumps", "", Key::Space, Key::Space},
        {"defaults: Up jumps as itself", "", Key::Up, Key::Up},
        {"defaults: S slides as itself", "", Key::S, Key::S},
        {"defaults: X is the skill", "", Key::X, Key::X},
        {"defaults: a development key", "", Key::M, Key::M},
        {"jump on J", "jump=J", Key::J, Key::Space},
        {"jump on J: Space is free", "jump=J", Key::Space, std::nullopt},
        {"jump on J: Up went with Space", "jump=J", Key::Up, std::nullopt},
        {"jump on Up: Up is jump's own key", "jump=Up", Key::Up, Key::Space},
        {"slide on Space", "jump=J slide=Space", Key::Space, Key::Down},
        {"slide on Space: Down is free", "jump=J slide=Space", Key::Down, std::nullopt},
        {"slide on Space: S went with Down", "jump=J slide=Space", Key::S, std::nullopt},
        {"skill on S: S is the skill, not a slide", "skill=S", Key::S, Key::X},
        {"skill on S: X is free", "skill=S", Key::X, std::nullopt},
        {"pause on P", "pause=P", Key::P, Key::Escape},
        {"pause on P: Escape stays the menus' way back", "pause=P", Key::Escape, Key::Escape},
        {"Return is always the menus'", "jump=J", Key::Return, Key::Return},
    };
    for (const Case& c : cases) {
        std::ostringstream err;
        const KeyBindings b = KeyBindings::fromText(c.bindings, err);
        // A refused entry would fall back to its default and make the key check below misleading,
        // so the line has to be accepted without a word.
        EXPECT_EQ(err.str(), "") << c.name;
        EXPECT_EQ(b.gameKey(c.pressed), c.game) << c.name;
    }
}

TEST(KeyBindings, AKeyInUseOrKeptForTheMenusIsRefusedWithAWord) {
    // One object goes through all the cases, so each refusal must leave the defaults untouched for
    // the next.
    KeyBindings b;
    struct Case {
        KeyAction action;
        Key key;
        KeyBindings::Outcome outcome;
        const char* message;
    };
    // Second keys count as in use here: S is refused to jump while slide has Down, though a
    // settings line may give S to skill. Escape is refused to skill as a menu key, not as pause's.
    const Case cases[] = {
        {KeyAction::Slide, Key::Space, KeyBindings::Outcome::InUse, "Space is already jump"},
        {KeyAction::Skill, Key::Up, KeyBindings::Outcome::InUse, "Up is already jump"},
        {KeyAction::Jump, Key::S, KeyBindings::Outcome::InUse, "S is already slide"},
        {KeyAction::Pause, Key::X, KeyBindings::Outcome::InUse, "X is already skill"},
        {KeyAction::Jump, Key::Return, KeyBindings::Outcome::Kept, "Return is kept for the menus"},
        {KeyAction::Slide, Key::Left, KeyBindings::Outcome::Kept, "Left is kept for the menus"},
        {KeyAction::Skill, Key::Escape, KeyBindings::Outcome::Kept, "Escape is kept for the menus"},
        {KeyAction::Jump, Key::Space, KeyBindings::Outcome::Bound, ""},  // its own key again
    };
    for (const Case& c : cases) {
        const KeyBindings::BindResult r = b.bind(c.action, c.key);
        EXPECT_EQ(r.outcome, c.outcome) << c.message;
        EXPECT_EQ(r.message, c.message);
    }
    EXPECT_TRUE(b.isDefault()) << "nothing refused was bound";

    // From here each step relies on the one before. Jump moving to W frees both Space and Up,
    // which is why skill can take Up and pause can take Space.
    EXPECT_EQ(b.bind(KeyAction::Jump, Key::W).outcome, KeyBindings::Outcome::Bound);
    EXPECT_EQ(b.bind(KeyAction::Skill, Key::Up).outcome, KeyBindings::Outcome::Bound) << "Up went with Space";
    EXPECT_EQ(b.bind(KeyAction::Slide, Key::W).message, "W is already jump");
    EXPECT_EQ(b.bind(KeyAction::Pause, Key::Space).outcome, KeyBindings::Outcome::Bound);
    // Slide still has Down because W was refused, and with its default it keeps S as second key.
    EXPECT_EQ(b.text(), "jump=W slide=Down skill=Up pause=Space");
    EXPECT_EQ(b.secondKey(KeyAction::Slide), Key::S);
    EXPECT_EQ(b.secondKey(KeyAction::Jump), std::nullopt);
    b.restoreDefaults();
    EXPECT_TRUE(b.isDefault());
    EXPECT_EQ(b.text(), "jump=Space slide=Down skill=X pause=Escape");
    // Up is jump's second key again, although skill had it before the defaults came back.
    EXPECT_EQ(b.secondKey(KeyAction::Jump), Key::Up);
}

TEST(KeyBindings, TheSettingsLineReadsBackAndWhatItCannotUseFallsBackWithOneLine) {
    struct Case {
        const char* name;
        std::string text;
        const char* read;
        std::size_t messages;
        const char* says;  // part of the message, when there is one
    };
    // A refused entry costs only its own action: with "jump=K slide=K" jump gets K and slide keeps
    // Down. "jump=X" fails because skill still has X. Unknown entries share one message with their
    // count, so 10,000 characters of rubbish make one short line. In the text made of quotes, the
    // control byte is written out as \x01 in the message.
    const Case cases[] = {
        {"the defaults", "jump=Space slide=Down skill=X pause=Escape", "jump=Space slide=Down skill=X pause=Escape", 0,
         ""},
        {"all four changed", "jump=J slide=K skill=L pause=P", "jump=J slide=K skill=L pause=P", 0, ""},
        {"in any order, some left out", "  pause=P\tjump=W ", "jump=W slide=Down skill=X pause=P", 0, ""},
        {"an unknown key name", "jump=Spacebar", "jump=Space slide=Down skill=X pause=Escape", 1,
         "jump cannot have Spacebar, it keeps Space"},
        {"a key the menus keep", "slide=Return", "jump=Space slide=Down skill=X pause=Escape", 1,
         "slide cannot have Return"},
        {"two actions on one key", "jump=K slide=K", "jump=K slide=Down skill=X pause=Escape", 1,
         "slide cannot have K"},
        {"an action on another's default", "jump=X", "jump=Space slide=Down skill=X pause=Escape", 1,
         "jump cannot have X"},
        {"unknown words", "run=J jump=Q nonsense", "jump=Q slide=Down skill=X pause=Escape", 1,
         "2 entries not understood"},
        {"a text made of quotes", "jump=\"\x01\"", "jump=Space slide=Down skill=X pause=Escape", 1,
         "jump cannot have \"\\\"\\x01\\\"\""},
        {"a very long line of rubbish", std::string(5000, 'x') + " " + std::string(5000, '='),
         "jump=Space slide=Down skill=X pause=Escape", 1, "2 entries not understood"},
    };
    for (const Case& c : cases) {
        std::ostringstream err;
        const KeyBindings b = KeyBindings::fromText(c.text, err);
        EXPECT_EQ(b.text(), c.read) << c.name;
        EXPECT_EQ(messageLines(err.str()), c.messages) << c.name << ": " << err.str();
        // An empty `says` is found in any text, so for the cases without a message it is the count
        // above that does the checking.
        EXPECT_NE(err.str().find(c.says), std::string::npos) << c.name << ": " << err.str();
    }
    // Every action's line at once stays one line for each.
    std::ostringstream err;
    // Four refused keys give a line each and the lone x gives the fifth. The bindings returned are
    // not needed.
    KeyBindings::fromText("jump=? slide=? skill=? pause=? x", err);
    EXPECT_EQ(messageLines(err.str()), 5u) << err.str();
}

TEST(KeyBindings, AKeyHeardWhileListeningIsTakenOnce) {
    KeyBindings b;
    b.hear(Key::J);
    EXPECT_EQ(b.takeHeard(), std::nullopt) << "nothing is heard while no one listens";
    b.listen(true);
    // Two keys are heard before anyone takes one. The first is kept, and K is not queued behind
    // it, as the second take shows.
    b.hear(Key::J);
    b.hear(Key::K);
    EXPECT_EQ(b.takeHeard(), Key::J) << "the first key pressed";
    EXPECT_EQ(b.takeHeard(), std::nullopt);
    // K is pressed while listening is still on, and ending the wait before taking it must drop it.
    b.hear(Key::K);
    b.listen(false);
    EXPECT_EQ(b.takeHeard(), std::nullopt) << "ending the wait forgets what was heard";
}

}  // namespace
}  // namespace wr
