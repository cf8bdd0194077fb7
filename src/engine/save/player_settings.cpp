/*
 * Carries the player's settings between three forms: the keyed store that the slot loads and
 * saves, a plain PlayerSettings value, and the running program. Loading checks the store's
 * entries, fills gaps with defaults and applies the result to the program. After that, each update
 * compares a snapshot of the program with the last applied one and saves only on a difference. The
 * window's geometry shares the same store but bypasses the program, so loading must come before
 * asking for the window.
 */
#include "engine/save/player_settings.hpp"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>

#include "engine/base/excerpt.hpp"
#include "engine/runtime/program.hpp"

namespace wr {

namespace {

// A player's setting: its entry, what it may hold and where it goes.
struct SettingEntry {
    std::string_view name;
    std::int32_t lowest;
    std::int32_t highest;
    // For a flag the reading code skips the range check above and folds the number instead, so 5
    // reads as 1.
    bool flag;  // 0 or 1 (any whole number other than 0 reads as 1, as older versions wrote)
};

// The position in this table is the link to valuesOf and settingsOf, which use bare indexes: a new
// or moved entry must change in all three, and its name must also be in kSettingKeys or load
// reports it as unknown. The key bindings are text and are handled apart.
constexpr std::array<SettingEntry, 6> kPlayerEntries{{
    {"muted", 0, 1, true},
    {"reducedMotion", 0, 1, true},
    {"musicVolume", 0, 100, false},
    {"effectsVolume", 0, 100, false},
    {"vibration", 0, 1, true},
    {"highContrast", 0, 1, true},
}};

// The entries' values, in the order above.
using EntryValues = std::array<std::int32_t, kPlayerEntries.size()>;

EntryValues valuesOf(const PlayerSettings& s) {
    return {s.muted ? 1 : 0, s.reducedMotion ? 1 : 0, s.musicVolume,
            s.effectsVolume, s.vibration ? 1 : 0,     s.highContrast ? 1 : 0};
}

PlayerSettings settingsOf(const EntryValues& v) {
    PlayerSettings s;
    s.muted = v[0] != 0;
    s.reducedMotion = v[1] != 0;
    s.musicVolume = v[2];
    s.effectsVolume = v[3];
    s.vibration = v[4] != 0;
    s.highContrast = v[5] != 0;
    return s;
}

// Whatever is neither float nor string counts as a whole number.
keys::KeyType typeOf(const Store::Value& value) {
    if (std::holds_alternative<float>(value)) return keys::KeyType::Float;
    if (std::holds_alternative<std::string>(value)) return keys::KeyType::Text;
    return keys::KeyType::Integer;
}

const char* typeName(keys::KeyType type) {
    switch (type) {
        case keys::KeyType::Integer: return "a whole number";
        case keys::KeyType::Float: return "a float";
        case keys::KeyType::Text: return "a string";
    }
    return "?";
}

const keys::KeyInfo* entryNamed(std::string_view name) {
    const auto* found =
        std::find_if(kSettingKeys.begin(), kSettingKeys.end(), [&](const keys::KeyInfo& k) { return k.name == name; });
    // The pointer leads into a constant table, so it stays valid after the call.
    return found == kSettingKeys.end() ? nullptr : found;
}

}  // namespace

PlayerSettings PlayerSettings::of(const Program& program) {
    PlayerSettings s;
    s.muted = program.muted;
    s.reducedMotion = program.reducedMotion;
    // Clamping keeps a saved volume within what load accepts: 130 in the program is kept as 100.
    s.musicVolume = std::clamp(program.musicVolume, 0, 100);
    s.effectsVolume = std::clamp(program.effectsVolume, 0, 100);
    s.vibration = program.vibration;
    s.highContrast = program.highContrast;
    s.keys = program.keyBindings;
    return s;
}

void PlayerSettings::applyTo(Program& program) const {
    program.muted = muted;
    program.reducedMotion = reducedMotion;
    program.musicVolume = musicVolume;
    program.effectsVolume = effectsVolume;
    program.vibration = vibration;
    program.highContrast = highContrast;
    program.keyBindings = keys;
}

void SettingsKeeper::load(Program& program, std::ostream& err, bool forceMute) {
    slot_.load(settings_, err);
    // This pass only reports; the values are taken below, where a wrongly typed entry is passed
    // over without a second message.
    for (const auto& [name, value] : settings_.values()) {
        const keys::KeyInfo* entry = entryNamed(name);
        if (entry == nullptr) {
            err << "Settings: ignored the unknown setting " << excerpt(name) << '\n';
        } else if (typeOf(value) != entry->type) {
            err << "Settings: ignored " << excerpt(name) << ", which is " << typeName(typeOf(value)) << " where "
                << typeName(entry->type) << " belongs\n";
        }
    }
    // Starting from the defaults means a skipped entry simply keeps its default.
    EntryValues values = valuesOf(PlayerSettings{});
    bool complete = true;
    for (std::size_t i = 0; i < kPlayerEntries.size(); ++i) {
        const SettingEntry& entry = kPlayerEntries[i];
        const std::optional<Store::Value> found = settings_.find(entry.name);
        const std::int32_t* number = found ? std::get_if<std::int32_t>(&*found) : nullptr;
        if (number == nullptr) {
            complete = false;  // missing, or wrongly typed (said above)
            continue;
        }
        if (entry.flag) {
            values[i] = *number != 0 ? 1 : 0;
        } else if (*number < entry.lowest || *number > entry.highest) {
            // With musicVolume = 130 the line is written, the default 100 stays, and the entry is
            // rewritten below.
            err << "Settings: ignored " << excerpt(entry.name) << " = " << *number << ", which is not from "
                << entry.lowest << " to " << entry.highest << '\n';
            complete = false;
        } else {
            values[i] = *number;
        }
    }
    PlayerSettings read = settingsOf(values);
    const std::optional<Store::Value> keysFound = settings_.find("keys");
    if (const std::string* text = keysFound ? std::get_if<std::string>(&*keysFound) : nullptr) {
        read.keys = KeyBindings::fromText(*text, err);
        // The bindings are turned back into text and compared, so any difference from the text
        // read causes a rewrite.
        if (read.keys.text() != *text) complete = false;  // a key it could not use goes back to its default
    } else {
        complete = false;  // missing, or wrongly typed (said above)
    }
    read.applyTo(program);
    // The forced mute goes to the program alone; `read` keeps the player's own choice for the
    // write below.
    program.muted = forceMute || read.muted;
    // Taken after the forced mute, so that the next update does not see it as a change.
    applied_ = PlayerSettings::of(program);
    if (!complete) {
        write(read);
        slot_.save(settings_, err);
    }
}

// Sets only the player's entries, leaving window and unknown ones in the store to be saved along
// with them.
void SettingsKeeper::write(const PlayerSettings& settings) {
    const EntryValues values = valuesOf(settings);
    for (std::size_t i = 0; i < kPlayerEntries.size(); ++i) settings_.setInt(kPlayerEntries[i].name, values[i]);
    settings_.setString("keys", settings.keys.text());
}

bool SettingsKeeper::update(const Program& program, std::ostream& err) {
    const PlayerSettings now = PlayerSettings::of(program);
    if (now == applied_) return false;
    applied_ = now;
    write(now);
    slot_.save(settings_, err);
    return true;
}

std::optional<WindowGeometry> SettingsKeeper::window() const {
    // Marks an absent entry, so a stored value equal to it counts as missing too.
    constexpr std::int32_t kMissing = INT32_MIN;
    WindowGeometry g;
    const std::int32_t x = settings_.getInt("windowX", kMissing);
    const std::int32_t y = settings_.getInt("windowY", kMissing);
    const std::int32_t w = settings_.getInt("windowWidth", kMissing);
    const std::int32_t h = settings_.getInt("windowHeight", kMissing);
    const std::int32_t full = settings_.getInt("fullscreen", kMissing);
    if (x == kMissing || y == kMissing || w == kMissing || h == kMissing || full == kMissing) return std::nullopt;
    g.x = x;
    g.y = y;
    g.width = w;
    g.height = h;
    g.fullscreen = full != 0;
    return g;
}

void SettingsKeeper::keepWindow(const WindowGeometry& geometry, std::ostream& err) {
    // With no complete geometry kept, the empty optional equals nothing, so the first call always
    // saves.
    if (window() == geometry) return;
    settings_.setInt("windowX", geometry.x);
    settings_.setInt("windowY", geometry.y);
    settings_.setInt("windowWidth", geometry.width);
    settings_.setInt("windowHeight", geometry.height);
    settings_.setInt("fullscreen", geometry.fullscreen ? 1 : 0);
    slot_.save(settings_, err);
}

}  // namespace wr
