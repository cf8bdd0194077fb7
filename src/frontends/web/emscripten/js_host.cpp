/*
 * Carries the game's drawing, sound and storage calls from C++ into the page's JavaScript. Each
 * EM_JS function is a JavaScript body that C++ can call. The JsHost methods flatten rectangles,
 * colours and flags into plain numbers for Module.host, which the page must have set up before the
 * first such call; the LocalStorage methods reach window.localStorage and the page's store for
 * damaged documents. Text crosses as pointers to UTF-8 in the module's memory, so either side has
 * to copy it while the pointer is still good.
 */
#include "frontends/web/emscripten/js_host.hpp"

#include <emscripten.h>

#include <cstdlib>

// clang-format off
EM_JS(void, wr_js_begin_frame, (float scale, float x, float y, int r, int g, int b), {
    Module.host.beginFrame(scale, x, y, r, g, b);
});
// Pictures go by number: the page is told each name once (wr_js_picture_name), so that a
// frame's picture calls make no strings.
EM_JS(void, wr_js_picture_name, (int id, const char* name), { Module.host.pictureName(id, UTF8ToString(name)); });
// The method arrives as the bare number of the C++ enum, so the page's reading of it must change
// together with the enum's order.
EM_JS(void, wr_js_picture, (int id, float x, float y, float w, float h, int r, int g, int b, int a, float fill,
                            int method), {
    Module.host.picture(id, x, y, w, h, r, g, b, a, fill, method);
});
// After the id come the raster size (rw, rh), the source rectangle (sx to sh) and the destination
// (dx to dh); the wrapper below must pass them in this order, since mixed-up floats would still
// compile.
EM_JS(void, wr_js_picture_piece, (int id, float rw, float rh, float sx, float sy, float sw, float sh, float dx,
                                  float dy, float dw, float dh, int r, int g, int b, int a), {
    Module.host.picturePiece(id, rw, rh, sx, sy, sw, sh, dx, dy, dw, dh, r, g, b, a);
});
// Unlike picture names, the text is decoded into a new JavaScript string on each call.
EM_JS(void, wr_js_text, (const char* text, float x, float y, float w, float h, float size, int r, int g, int b,
                         int a, int align, int wrap), {
    Module.host.text(UTF8ToString(text), x, y, w, h, size, r, g, b, a, align, wrap);
});
EM_JS(void, wr_js_mark_band, (int shape, float x, float y, float w, float h, float inset, float width, int r, int g,
                              int b, int a), {
    Module.host.markBand(shape, x, y, w, h, inset, width, r, g, b, a);
});
EM_JS(void, wr_js_end_frame, (), { Module.host.endFrame(); });
// Flags cross as ints, and the comparison turns them into real JavaScript booleans.
EM_JS(void, wr_js_sound_start, (int channel, const char* clip, int loop, float volume), {
    Module.host.soundStart(channel, UTF8ToString(clip), loop !== 0, volume);
});
EM_JS(void, wr_js_sound_stop, (int channel), { Module.host.soundStop(channel); });
EM_JS(void, wr_js_sound_volume, (int channel, float volume), { Module.host.soundVolume(channel, volume); });
EM_JS(void, wr_js_set_muted, (int muted), { Module.host.setMuted(muted !== 0); });
EM_JS(void, wr_js_set_volumes, (int music, int effects), { Module.host.setVolumes(music, effects); });
EM_JS(void, wr_js_vibrate, (int ms), { Module.host.vibrate(ms); });

// Storage may be turned off (a private window, a policy): then nothing is kept, and saving
// reports that it failed.
EM_JS(char*, wr_js_storage_get, (const char* name), {
    var text = null;
    try { text = window.localStorage.getItem(UTF8ToString(name)); } catch (e) { text = null; }
    if (text === null) return 0;
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
// setItem throws when the quota is exceeded, and reaching localStorage can itself throw when
// storage is off; both become 0. A refused setItem leaves the earlier value in place. BrowserSave
// relies on this answer to find out how much room there is.
EM_JS(int, wr_js_storage_set, (const char* name, const char* text), {
    try { window.localStorage.setItem(UTF8ToString(name), UTF8ToString(text)); return 1; } catch (e) { return 0; }
});
// Removing a name that is not there does nothing, and an exception is swallowed because the caller
// gets no result to check.
EM_JS(void, wr_js_storage_remove, (const char* name), {
    try { window.localStorage.removeItem(UTF8ToString(name)); } catch (e) {}
});
// A damaged document goes to the page's store for them (damaged_saves.js, IndexedDB), which
// works in the background; when that fails, the page hands the text back to the game
// (wr_keep_damaged) to keep what fits of it in localStorage. 0 when the page has no such store.
EM_JS(int, wr_js_storage_keep_damaged, (const char* name, const char* text), {
    var store = window.whiskerRunDamagedSaves;
    if (!store || typeof store.keep !== 'function') return 0;
    var giveBack = function(keptName, keptText, reason) {
        // The strings are copied into the module's memory with one byte more for the terminator,
        // which lengthBytesUTF8 does not count. String() lets the reason be an error object as
        // well as text.
        var args = [keptName, keptText, String(reason)].map(function(s) {
            var size = lengthBytesUTF8(s) + 1;
            var at = _malloc(size);
            stringToUTF8(s, at, size);
            return at;
        });
        // The copies are freed even if the call throws, so wr_keep_damaged must not hold on to the
        // pointers after it returns.
        try { _wr_keep_damaged(args[0], args[1], args[2]); } finally { args.forEach(function(at) { _free(at); }); }
    };
    try { return store.keep(UTF8ToString(name), UTF8ToString(text), giveBack) ? 1 : 0; } catch (e) { return 0; }
});
// clang-format on

namespace wr::web {

void JsHost::beginFrame(const Letterbox& box, Color background) {
    // The background's alpha is not passed on; the page gets red, green and blue only.
    wr_js_begin_frame(box.scale, box.offsetX, box.offsetY, background.r, background.g, background.b);
}

// Returns the number that stands for a picture's name, telling the page about the name on first
// use.
int JsHost::pictureId(const std::string& name) {
    const auto found = pictureIds_.find(name);
    if (found != pictureIds_.end()) return found->second;
    // The map's size before the insertion is the next free number: the first name gets 0, the
    // second 1. This holds as long as no entry is removed.
    const int id = static_cast<int>(pictureIds_.size());
    pictureIds_.emplace(name, id);
    wr_js_picture_name(id, name.c_str());
    return id;
}

void JsHost::picture(const DrawItem& item) {
    // pictureId runs while the arguments are worked out, so the page has heard a new name before
    // the number is used to draw.
    wr_js_picture(pictureId(item.picture), item.rect.x, item.rect.y, item.rect.w, item.rect.h, item.tint.r, item.tint.g,
                  item.tint.b, item.tint.a, item.fill, static_cast<int>(item.fillMethod));
}

void JsHost::picturePiece(const DrawItem& item, Vec2 raster, const ScreenRect& source, const ScreenRect& dest) {
    wr_js_picture_piece(pictureId(item.picture), raster.x, raster.y, source.x, source.y, source.w, source.h, dest.x,
                        dest.y, dest.w, dest.h, item.tint.r, item.tint.g, item.tint.b, item.tint.a);
}

void JsHost::text(const DrawItem& item) {
    // Mapped by hand to 0 left, 1 centre and 2 for the remaining case, so the numbers the page
    // sees do not depend on the enum's order.
    const int align = item.align == Align::Left ? 0 : (item.align == Align::Center ? 1 : 2);
    wr_js_text(item.text.c_str(), item.rect.x, item.rect.y, item.rect.w, item.rect.h, item.size, item.color.r,
               item.color.g, item.color.b, item.color.a, align, item.wrap ? 1 : 0);
}

void JsHost::markBand(int shape, const ScreenRect& box, float inset, float width, Color color) {
    wr_js_mark_band(shape, box.x, box.y, box.w, box.h, inset, width, color.r, color.g, color.b, color.a);
}

void JsHost::endFrame() { wr_js_end_frame(); }

void JsHost::soundStart(int channel, const std::string& clip, bool loop, float volume) {
    wr_js_sound_start(channel, clip.c_str(), loop ? 1 : 0, volume);
}

void JsHost::soundStop(int channel) { wr_js_sound_stop(channel); }
void JsHost::soundVolume(int channel, float volume) { wr_js_sound_volume(channel, volume); }
void JsHost::setMuted(bool muted) { wr_js_set_muted(muted ? 1 : 0); }
void JsHost::setVolumes(int music, int effects) { wr_js_set_volumes(music, effects); }
void JsHost::vibrate(int ms) { wr_js_vibrate(ms); }

std::optional<std::string> LocalStorage::get(const std::string& name) {
    // A null pointer means no entry or no storage. An entry holding empty text still gives a
    // pointer, so it comes back as an empty string and not as nullopt.
    char* text = wr_js_storage_get(name.c_str());
    if (!text) return std::nullopt;
    std::string out(text);
    // The buffer came from _malloc on the JavaScript side and belongs to this caller, which frees
    // it once the text is copied.
    std::free(text);
    return out;
}

bool LocalStorage::set(const std::string& name, const std::string& text) {
    return wr_js_storage_set(name.c_str(), text.c_str()) != 0;
}

void LocalStorage::remove(const std::string& name) { wr_js_storage_remove(name.c_str()); }

// True means only that the page took the text; a later failure comes back through wr_keep_damaged.
// Both strings are decoded into JavaScript copies before the store sees them, so they need not
// outlive this call.
bool LocalStorage::keepDamaged(const std::string& name, const std::string& text) {
    return wr_js_storage_keep_damaged(name.c_str(), text.c_str()) != 0;
}

}  // namespace wr::web
