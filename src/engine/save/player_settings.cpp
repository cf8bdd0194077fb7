#include "engine/save/player_settings.hpp"

#include <cstdint>

#include "engine/runtime/program.hpp"

namespace wr {

void SettingsKeeper::load(Program& program, std::ostream& err, bool forceMute) {
    slot_.load(settings_, err);
    program.reducedMotion = settings_.getInt("reducedMotion", 0) != 0;
    program.muted = forceMute || settings_.getInt("muted", 0) != 0;
    muted_ = program.muted;
    reducedMotion_ = program.reducedMotion;
    loadLooksAndKeys(program, err);
}

void SettingsKeeper::loadLooksAndKeys(Program& program, std::ostream& err) {
    program.highContrast = settings_.getInt("highContrast", 0) != 0;
    const std::string defaults = KeyBindings{}.text();
    program.keyBindings = KeyBindings::fromText(settings_.getString("keys", defaults), err);
    highContrast_ = program.highContrast;
    keyBindings_ = program.keyBindings;
}

bool SettingsKeeper::keepLooksAndKeys(const Program& program) {
    if (program.highContrast == highContrast_ && program.keyBindings == keyBindings_) return false;
    highContrast_ = program.highContrast;
    keyBindings_ = program.keyBindings;
    settings_.setInt("highContrast", highContrast_ ? 1 : 0);
    settings_.setString("keys", keyBindings_.text());
    return true;
}

bool SettingsKeeper::update(const Program& program, std::ostream& err) {
    const bool looksOrKeys = keepLooksAndKeys(program);
    if (program.muted == muted_ && program.reducedMotion == reducedMotion_) {
        if (looksOrKeys) slot_.save(settings_, err);
        return looksOrKeys;
    }
    muted_ = program.muted;
    reducedMotion_ = program.reducedMotion;
    settings_.setInt("muted", muted_ ? 1 : 0);
    settings_.setInt("reducedMotion", reducedMotion_ ? 1 : 0);
    slot_.save(settings_, err);
    return true;
}

std::optional<WindowGeometry> SettingsKeeper::window() const {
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
    if (window() == geometry) return;
    settings_.setInt("windowX", geometry.x);
    settings_.setInt("windowY", geometry.y);
    settings_.setInt("windowWidth", geometry.width);
    settings_.setInt("windowHeight", geometry.height);
    settings_.setInt("fullscreen", geometry.fullscreen ? 1 : 0);
    slot_.save(settings_, err);
}

}  // namespace wr
