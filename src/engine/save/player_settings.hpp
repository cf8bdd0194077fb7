#pragma once
// The player's own settings (no sound, less motion), kept beside the save but not among the
// game's keys: settings.json on the desktop, its own storage key in a browser. The keeper
// loads them into the program and saves them once after any frame that changed them, be it
// by a key of the front end or by a menu's switch. The desktop also keeps its window there
// (position, size, full screen): the window's own, not the player's settings of the game.

#include <array>
#include <iosfwd>
#include <optional>

#include "engine/runtime/key_bindings.hpp"
#include "engine/save/save_slot.hpp"
#include "engine/save/store.hpp"
#include "engine/save/key_info.hpp"

namespace wr {

class Program;

// `highContrast` is 0 or 1 like `muted`; `keys` the player's keys as a line one can read and
// edit, "jump=Space slide=Down skill=X pause=Escape" (key_bindings.hpp).
inline constexpr std::array<keys::KeyInfo, 9> kSettingKeys{keys::KeyInfo{"muted", keys::KeyType::Integer},
                                                           keys::KeyInfo{"reducedMotion", keys::KeyType::Integer},
                                                           keys::KeyInfo{"windowX", keys::KeyType::Integer},
                                                           keys::KeyInfo{"windowY", keys::KeyType::Integer},
                                                           keys::KeyInfo{"windowWidth", keys::KeyType::Integer},
                                                           keys::KeyInfo{"windowHeight", keys::KeyType::Integer},
                                                           keys::KeyInfo{"fullscreen", keys::KeyType::Integer},
                                                           keys::KeyInfo{"highContrast", keys::KeyType::Integer},
                                                           keys::KeyInfo{"keys", keys::KeyType::Text}};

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

class SettingsKeeper {
public:
    explicit SettingsKeeper(SaveSlot& slot) : slot_(slot) {}

    // Reads the settings into `program`; `forceMute` (the desktop's --mute) mutes on top of them.
    void load(Program& program, std::ostream& err, bool forceMute = false);
    // After a frame: saves the settings when the program's differ from the last applied ones.
    // Returns true when they changed, so the front end applies them (the sound's mute).
    bool update(const Program& program, std::ostream& err);

    // The window kept at the last exit; none when any of its keys is missing.
    std::optional<WindowGeometry> window() const;
    // Keeps `geometry` for the next start, saving at once when it differs from the one kept.
    void keepWindow(const WindowGeometry& geometry, std::ostream& err);

private:
    // High contrast and the player's keys: read into the program, and whether the program's
    // differ from the last kept (then kept in `settings_`).
    void loadLooksAndKeys(Program& program, std::ostream& err);
    bool keepLooksAndKeys(const Program& program);

    SaveSlot& slot_;
    Store settings_;
    bool muted_ = false;
    bool reducedMotion_ = false;
    bool highContrast_ = false;
    KeyBindings keyBindings_;
};

}  // namespace wr
