#pragma once
// The player's own settings, kept beside the save but not among the game's keys: settings.json
// on the desktop, its own storage key in a browser, in the save's document (save_text.hpp), so
// that a player can read and edit them:
//
//   muted          0 or 1   no sound at all (F8, the sound switch); the volumes stay
//   reducedMotion  0 or 1   no camera shake (F7, the shake switch)
//   musicVolume    0..100   the looped tunes, in percent
//   effectsVolume  0..100   every other sound, in percent
//   vibration      0 or 1   a pulse of the phone or the gamepad when the cat is hit
//   highContrast   0 or 1   bolder outlines on what hurts
//   keys           a line   the player's keys, "jump=Space slide=Down skill=X pause=Escape"
//                           (key_bindings.hpp)
//
// The keeper loads them into the program and saves them once after any frame that changed
// them, be it by a key of the front end or by a menu's switch. When the kept settings lack one
// (a first start, a file of an older version) or hold one it cannot take, it writes them all
// at once, each at the value in force. An entry it does not know, or one of the wrong type or
// out of its range, is ignored with one line on the error stream, and the rest are read as
// they are; an unknown entry stays in the file (a later version's), a wrong one is replaced by
// the value in force. (A document that is not a save at all is set aside as the save's is.)
//
// The desktop also keeps its window there (position, size, full screen): the window's own, not
// the player's settings of the game, written only when the window is kept.

#include <array>
#include <iosfwd>
#include <optional>

#include "engine/runtime/key_bindings.hpp"
#include "engine/save/save_slot.hpp"
#include "engine/save/store.hpp"
#include "engine/save/key_info.hpp"

namespace wr {

class Program;

// Every entry the settings may hold, with its type.
inline constexpr std::array<keys::KeyInfo, 12> kSettingKeys{keys::KeyInfo{"muted", keys::KeyType::Integer},
                                                            keys::KeyInfo{"reducedMotion", keys::KeyType::Integer},
                                                            keys::KeyInfo{"musicVolume", keys::KeyType::Integer},
                                                            keys::KeyInfo{"effectsVolume", keys::KeyType::Integer},
                                                            keys::KeyInfo{"vibration", keys::KeyType::Integer},
                                                            keys::KeyInfo{"highContrast", keys::KeyType::Integer},
                                                            keys::KeyInfo{"keys", keys::KeyType::Text},
                                                            keys::KeyInfo{"windowX", keys::KeyType::Integer},
                                                            keys::KeyInfo{"windowY", keys::KeyType::Integer},
                                                            keys::KeyInfo{"windowWidth", keys::KeyType::Integer},
                                                            keys::KeyInfo{"windowHeight", keys::KeyType::Integer},
                                                            keys::KeyInfo{"fullscreen", keys::KeyType::Integer}};

// The desktop window as it was left: its place and size as a window (in screen coordinates,
// kept while it was full screen too, so that leaving full screen gives them back) and whether
// it was full screen.
struct WindowGeometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool fullscreen = false;
    bool operator==(const WindowGeometry&) const = default;
};

// The player's settings as the program holds them.
struct PlayerSettings {
    bool muted = false;
    bool reducedMotion = false;
    int musicVolume = 100;
    int effectsVolume = 100;
    bool vibration = true;
    bool highContrast = false;
    KeyBindings keys;
    bool operator==(const PlayerSettings&) const = default;

    static PlayerSettings of(const Program& program);
    void applyTo(Program& program) const;
};

class SettingsKeeper {
public:
    explicit SettingsKeeper(SaveSlot& slot) : slot_(slot) {}

    // Reads the settings into `program`; `forceMute` (the desktop's --mute) mutes on top of them
    // (and is not written as the player's).
    void load(Program& program, std::ostream& err, bool forceMute = false);
    // After a frame: saves the settings when the program's differ from the last applied ones.
    // Returns true when they changed, so the front end applies them (the sound above all).
    bool update(const Program& program, std::ostream& err);

    // The window kept at the last exit; none when any of its keys is missing.
    std::optional<WindowGeometry> window() const;
    // Keeps `geometry` for the next start, saving at once when it differs from the one kept.
    void keepWindow(const WindowGeometry& geometry, std::ostream& err);

private:
    void write(const PlayerSettings& settings);

    SaveSlot& slot_;
    Store settings_;
    PlayerSettings applied_;
};

}  // namespace wr
