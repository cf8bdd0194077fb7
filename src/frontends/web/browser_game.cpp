#include "frontends/web/browser_game.hpp"

#include <ostream>

#include "engine/runtime/game_definition.hpp"
#include "frontends/web/key_codes.hpp"

namespace wr::web {

BrowserGame::BrowserGame(const GameDefinition& game, BrowserHost& host, TextStorage& storage, std::ostream& err)
    : game_(game),
      host_(host),
      err_(err),
      save_(std::make_shared<BrowserSave>(storage, kSaveName, game.saveKeys)),
      settingsSlot_(storage, kSettingsName, kSettingKeys),
      settings_(settingsSlot_) {}

bool BrowserGame::start(const std::filesystem::path& dataDir, std::uint64_t seed) {
    StartOptions options;
    options.dataDir = dataDir;
    options.save = save_;
    options.seed = seed;
    session_ = Session::start(game_, options, err_);
    if (!session_) return false;
    Program& program = session_->program();
    program.canQuit = false;  // a page is closed by its browser
    settings_.load(program, err_);
    host_.setMuted(program.muted);
    return true;
}

void BrowserGame::resize(int pixelWidth, int pixelHeight) {
    box_ = Letterbox::fit(static_cast<float>(pixelWidth), static_cast<float>(pixelHeight));
    width_ = pixelWidth;
    height_ = pixelHeight;
}

void BrowserGame::tick(double nowMs) {
    if (!session_) return;
    Program& program = session_->program();
    int due = 1;
    if (lastTick_) due = clock_.advance((nowMs - *lastTick_) / 1000.0);
    lastTick_ = nowMs;
    for (int i = 0; i < due; ++i) program.frame(input_.take());
    if (settings_.update(program, err_)) host_.setMuted(program.muted);
    if (due > 0) playSounds();
    if (due > 0 || dirty_) draw();
}

void BrowserGame::draw() {
    buildDrawList(session_->program(), input_.held(), list_);
    if (!dirty_ && !lastDrawn_.differs(list_, width_, height_)) return;
    host_.beginFrame(box_, list_.background);
    for (const DrawItem& item : list_.items) {
        switch (item.kind) {
            case DrawItem::Kind::Text:
                host_.text(item);
                break;
            case DrawItem::Kind::Picture:
                host_.picture(item);
                break;
            case DrawItem::Kind::Focus:  // the page gives no menu focus (no gamepads there yet)
                break;
        }
    }
    host_.endFrame();
    lastDrawn_.keep(list_, width_, height_);
    dirty_ = false;
    ++framesDrawn_;
}

void BrowserGame::playSounds() {
    const SoundPlan::Decisions d = sounds_.update(soundsOf(session_->program()));
    for (int channel : d.stops) host_.soundStop(channel);
    for (const SoundPlan::Start& s : d.starts) host_.soundStart(s.channel, s.clip, s.loop, s.volume);
    for (const SoundPlan::Volume& v : d.volumes) host_.soundVolume(v.channel, v.volume);
}

bool BrowserGame::key(std::string_view code, bool down) {
    if (!session_) return false;
    Program& program = session_->program();
    switch (frontKeyFromCode(code)) {
        case FrontKey::ToggleMute:
            if (down) program.muted = !program.muted;
            return true;
        case FrontKey::ToggleReducedMotion:
            if (down) program.reducedMotion = !program.reducedMotion;
            return true;
        case FrontKey::None:
            break;
    }
    const std::optional<Key> k = keyFromCode(code);
    if (!k) return false;
    if (down) {
        input_.keyDown(*k);
    } else {
        input_.keyUp(*k);
    }
    return true;
}

void BrowserGame::pointer(PointerKind kind, std::int64_t id, float x, float y) {
    if (!session_) return;
    const Vec2 at = box_.toLogical({x, y});
    switch (kind) {
        case PointerKind::Down:
            input_.pointerDown(id, at, session_->program());
            break;
        case PointerKind::Move:
            input_.pointerMove(id, at);
            break;
        case PointerKind::Up:
            input_.pointerUp(id, at);
            break;
    }
}

void BrowserGame::hidden() {
    if (session_) input_.focusLost();
}

}  // namespace wr::web
