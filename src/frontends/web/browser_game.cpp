/*
 * Runs the game inside a web page by standing between a game loop and the page's host. The page's
 * ticks, keys and pointers go in through the loop and its pending input; draw lists, sound
 * decisions and settings come out as host calls. Most entry points check that the loop has started
 * and do nothing before that. Picture frames and art names are read from the art directory once
 * and kept until artAdded drops them, so drawing and the list of pictures to prepare work from the
 * same sizes.
 */
#include "frontends/web/browser_game.hpp"

#include <cmath>
#include <optional>
#include <sstream>
#include <ostream>

#include "engine/runtime/game_definition.hpp"
#include "engine/runtime/keys.hpp"
#include "engine/present/marks.hpp"
#include "engine/present/nine_slice.hpp"
#include "engine/present/scene_pictures.hpp"
#include "engine/runtime/program.hpp"
#include "frontends/web/key_codes.hpp"

namespace wr::web {

BrowserGame::BrowserGame(const GameDefinition& game, BrowserHost& host, TextStorage& storage, std::ostream& err)
    : game_(game),
      host_(host),
      save_(std::make_shared<BrowserSave>(storage, kSaveName, game.saveKeys)),
      settingsSlot_(storage, kSettingsName, {}),  // the keeper checks the entries itself
      loop_(*this, settingsSlot_, err) {}

// The program is touched only once the loop has started; on failure this returns early and the
// settings are not loaded.
bool BrowserGame::start(const std::filesystem::path& dataDir, std::uint64_t seed) {
    StartOptions options;
    options.dataDir = dataDir;
    options.save = save_;
    options.seed = seed;
    artDir_ = dataDir / "art";
    if (!loop_.start(game_, options)) return false;
    loop_.program().canQuit = false;  // a page is closed by its browser
    loop_.loadSettings();
    return true;
}

void BrowserGame::resize(int pixelWidth, int pixelHeight) {
    box_ = Letterbox::fit(static_cast<float>(pixelWidth), static_cast<float>(pixelHeight));
    width_ = pixelWidth;
    height_ = pixelHeight;
}

void BrowserGame::tick(double nowMs) {
    // Stored before the loop ticks, so that whatever asks for the time during the tick gets this
    // one.
    nowMs_ = nowMs;
    loop_.tick();
}

void BrowserGame::draw(const DrawList& list, const Letterbox& box) {
    host_.beginFrame(box, list.background);
    for (const DrawItem& item : list.items) {
        switch (item.kind) {
            case DrawItem::Kind::Text: host_.text(item); break;
            case DrawItem::Kind::Picture:
                // A picture that cannot be drawn in slices goes to the host whole, as one call.
                if (!drawSliced(item)) host_.picture(item);
                break;
            case DrawItem::Kind::Focus:  // the page gives no menu focus (no gamepads there yet)
                break;
            case DrawItem::Kind::Mark: {
                const MarkLook look = markLook(item.mark, item.rect);
                for (const MarkBand& band : look.bands) {
                    host_.markBand(look.shape == MarkShape::Circle ? 1 : 0, look.box, band.inset, band.width,
                                   band.color);
                }
                break;
            }
        }
    }
    host_.endFrame();
}

bool BrowserGame::drawSliced(const DrawItem& item) {
    if (item.picture.empty() || item.rect.w <= 0 || item.rect.h <= 0) return false;
    // A partly filled picture is not sliced: its fill applies to the picture as a whole, while the
    // pieces are sent one by one.
    if (item.fillMethod != FillMethod::None && item.fill < 1.0f) return false;
    const std::optional<PictureFrame>& frame = frameOf(item.picture);
    if (!frame || !frame->slice) return false;
    const NineSlice slices = nineSlice(item.rect, frame->natural, *frame->slice);
    const float k = slices.scale;
    // The size of the whole picture at the slices' scale. The source rectangles are scaled by the
    // same k, so they address pixels of that raster: with a natural size of 100 by 60 and k 0.5 it
    // is 50 by 30, and a piece starting at x 20 is cut from x 10.
    const Vec2 raster{frame->natural.x * k, frame->natural.y * k};
    for (const SlicePiece& p : slices.pieces) {
        host_.picturePiece(item, raster, {p.source.x * k, p.source.y * k, p.source.w * k, p.source.h * k}, p.dest);
    }
    return true;
}

const std::optional<PictureFrame>& BrowserGame::frameOf(const std::string& picture) {
    auto it = frames_.find(picture);
    // A picture without a readable frame is kept too, as an empty optional, so its file is not
    // tried again at every draw. The reference returned holds until artAdded clears the map.
    if (it == frames_.end()) it = frames_.emplace(picture, readPictureFrame(artDir_ / (picture + ".svg"))).first;
    return it->second;
}

void BrowserGame::settleFirstScene() {
    if (!loop_.started() || loop_.program().frameCount() > 0) return;
    constexpr int kMostFrames = 4;  // a scene that keeps switching is shown as it is then
    // The first frame always runs; more follow only while a scene switch is pending, up to four in
    // all, each with empty input.
    for (int i = 0; i < kMostFrames && (i == 0 || loop_.program().scenePending()); ++i) loop_.runFrame({});
    loop_.redraw();
}

int BrowserGame::sceneShown() {
    if (!loop_.started()) return -1;
    const Program& program = loop_.program();
    // A scene about to be switched to counts as the one shown already.
    return program.pendingScene() >= 0 ? program.pendingScene() : program.sceneIndex();
}

std::vector<int> BrowserGame::scenes() {
    std::vector<int> out;
    if (!loop_.started()) return out;
    for (const auto& entry : loop_.program().catalog().scenes) out.push_back(entry.first);
    return out;
}

std::vector<ScenePicture> BrowserGame::scenePictureSizes(int index) {
    if (!loop_.started()) return {};
    // The directory is listed on the first call only. If it cannot be opened, the error code keeps
    // that from throwing and the set stays empty until artAdded resets it.
    if (!artNames_) {
        artNames_.emplace();
        std::error_code ec;
        for (const auto& file : std::filesystem::directory_iterator(artDir_, ec)) {
            if (file.path().extension() == ".svg") artNames_->insert(file.path().stem().string());
        }
    }
    const auto isPicture = [this](std::string_view name) { return artNames_->find(name) != artNames_->end(); };
    std::vector<ScenePicture> out = scenePictures(loop_.program().catalog(), index, isPicture);
    for (ScenePicture& p : out) {
        // A sliced picture is rasterised at its natural size times the slices' scale, not at the
        // size of its box, so the size given here must be the raster that drawSliced asks for.
        if (const std::optional<PictureFrame>& frame = frameOf(p.picture); frame && frame->slice) {
            const NineSlice slices = nineSlice({0, 0, p.size.x, p.size.y}, frame->natural, *frame->slice);
            p.size = {frame->natural.x * slices.scale, frame->natural.y * slices.scale};
        }
    }
    return out;
}

void BrowserGame::artAdded() {
    artNames_.reset();
    frames_.clear();
}

std::string BrowserGame::scenePictureLines(int index) {
    // As the page rounds: a logical size times the letterbox's scale, to the nearest pixel.
    const auto pixels = [this](float logical) {
        // Halves round up: 61 logical units at scale 0.5 give 30.5, which becomes 31.
        return static_cast<long>(std::floor(static_cast<double>(logical) * static_cast<double>(box_.scale) + 0.5));
    };
    std::ostringstream out;
    for (const ScenePicture& p : scenePictureSizes(index)) {
        const long w = pixels(p.size.x);
        const long h = pixels(p.size.y);
        // Anything under half a pixel rounds to 0 and has no raster to prepare; with a scale of 0
        // that is every picture.
        if (w < 1 || h < 1) continue;
        out << p.picture << ' ' << w << ' ' << h << ' ' << int{p.tint.r} << ' ' << int{p.tint.g} << ' ' << int{p.tint.b}
            << '\n';
    }
    return out.str();
}

void BrowserGame::playSounds(const SoundPlan::Decisions& d) {
    // Stops go first, so that a channel both stopped and started in one batch ends up playing;
    // volumes go last, to reach sounds just started.
    for (int channel : d.stops) host_.soundStop(channel);
    for (const SoundPlan::Start& s : d.starts) host_.soundStart(s.channel, s.clip, s.loop, s.volume);
    for (const SoundPlan::Volume& v : d.volumes) host_.soundVolume(v.channel, v.volume);
}

void BrowserGame::applySettings(const Program& program) {
    host_.setMuted(program.muted);
    host_.setVolumes(program.musicVolume, program.effectsVolume);
}

void BrowserGame::vibrate(int ms) { host_.vibrate(ms); }

void BrowserGame::touchDevice(bool touchOnly) {
    // Once a key has been pressed the key hints stay, even if the page later reports a touch-only
    // device.
    const Hint hints = touchOnly && !keyPressed_ ? Hint::Touch : Hint::Keys;
    if (hints == hints_) return;
    hints_ = hints;
    loop_.redraw();
}

// Returns true when the game takes the key, so that the page leaves it alone. The first press of
// any key counts as having a keyboard, even before the loop has started.
bool BrowserGame::key(std::string_view code, bool down) {
    if (down && !keyPressed_) {
        keyPressed_ = true;
        touchDevice(false);
    }
    if (!loop_.started()) return false;
    Program& program = loop_.program();
    // These keys are handled before a listening menu sees them, so they cannot be bound. They act
    // on the press, but the release is taken as well.
    switch (frontKeyFromCode(code)) {
        case FrontKey::ToggleMute:
            if (down) program.muted = !program.muted;
            return true;
        case FrontKey::ToggleReducedMotion:
            if (down) program.reducedMotion = !program.reducedMotion;
            return true;
        case FrontKey::None: break;
    }
    const std::optional<Key> k = keyFromCode(code);
    if (!k) return false;
    // A menu waiting for a key to bind takes the next one pressed, which the game never sees.
    if (down && program.keyBindings.listening()) {
        // Only the press is taken here; its release goes on to gameKey below.
        program.keyBindings.hear(*k);
        return true;
    }
    // The player's keys stand for the game's (key_bindings.hpp); a key that stands for
    // nothing now is still the game's, kept from the page.
    const std::optional<Key> g = program.keyBindings.gameKey(*k);
    if (!g) return true;
    if (down) {
        loop_.input().keyDown(*g);
    } else {
        loop_.input().keyUp(*g);
    }
    return true;
}

void BrowserGame::pointer(PointerKind kind, std::int64_t id, float x, float y) {
    if (!loop_.started()) return;
    // Uses the letterbox of the last resize, so the page must report its size before pointer
    // positions mean anything.
    const Vec2 at = box_.toLogical({x, y});
    PendingInput& input = loop_.input();
    switch (kind) {
        case PointerKind::Down: input.pointerDown(id, at, loop_.program()); break;
        case PointerKind::Move: input.pointerMove(id, at); break;
        case PointerKind::Up: input.pointerUp(id, at); break;
    }
}

void BrowserGame::hidden() {
    // The page may never hear the release of a key let go while it is hidden, so the input is told
    // of the loss here.
    if (loop_.started()) loop_.input().focusLost();
}

}  // namespace wr::web
