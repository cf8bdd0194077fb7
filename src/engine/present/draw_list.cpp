/*
 * Builds the flat list of pictures, marks, texts and focus ring for one frame. One pass over the
 * objects finds the camera and sorts the visible ones into world and screen objects. World objects
 * are then added from far to near, screen objects after them in scene order and the focus ring
 * last, so that drawing the list in order puts later items on top. `LastDrawn` takes over a
 * finished list together with the size it was drawn at.
 */
#include "engine/present/draw_list.hpp"

#include <algorithm>
#include <utility>

#include "engine/runtime/program.hpp"
#include "engine/present/scene_pictures.hpp"
#include "engine/present/screen.hpp"
#include "engine/runtime/ui.hpp"

namespace wr {

// The generation fills the upper half, so two objects with the same index but different
// generations get different ids: generation 2 and index 5 give 8589934597. It is widened before
// the shift, since shifting a 32-bit value by 32 is undefined.
std::uint64_t lastingIdOf(const Object& o) { return (std::uint64_t{o.generation()} << 32u) | o.index(); }

namespace {

// Callers must be done with the returned reference before the next `add`, as growing the list may
// move its items.
DrawItem& add(DrawList& out, DrawItem::Kind kind, const Object& o) {
    DrawItem& item = out.items.emplace_back();
    item.kind = kind;
    item.id = lastingIdOf(o);
    return item;
}

void addWorldObject(DrawList& out, const Object& o, Vec3 camera, bool marks) {
    const ObjectDef* def = o.def();
    const Vec2 centre = worldToLogical(o.position(), camera);
    if (def->sprite || o.animator()) {
        // An object that has only an animator is drawn one unit wide and high.
        const Vec2 size = def->sprite ? def->sprite->size : Vec2{1, 1};
        const float w = size.x * kPixelsPerUnit;
        const float h = size.y * kPixelsPerUnit;
        DrawItem& item = add(out, DrawItem::Kind::Picture, o);
        // The rect starts at its corner, so half the size is taken off the centre. At P pixels per
        // unit, a sprite of 2 by 1 units starts at x - P and y - P/2.
        item.rect = {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
        item.picture = o.picture();
        item.tint = o.tint();
        if (marks && def->mark != Mark::None) {
            // Copied first, because adding the mark may leave `item` dangling.
            const ScreenRect box = item.rect;
            DrawItem& mark = add(out, DrawItem::Kind::Mark, o);
            mark.rect = box;
            mark.mark = def->mark;
        }
    }
    if (const UiLabel* l = o.label(); l && def->label) {
        DrawItem& item = add(out, DrawItem::Kind::Text, o);
        // The text is centred on a point, so the rect has no size.
        item.rect = {centre.x, centre.y, 0, 0};
        item.text = l->text;
        item.size = def->label->size;
        item.color = def->label->color;
        item.align = Align::Center;
    }
}

void addUiObject(DrawList& out, const Object& o, bool pressed) {
    const ObjectDef* def = o.def();
    // Read without a check: `buildDrawList` passes only objects that have a rect.
    const ScreenRect r = *def->rect;
    if (const UiImage* img = o.image(); img && img->enabled && def->image) {
        DrawItem& item = add(out, DrawItem::Kind::Picture, o);
        item.rect = r;
        // The animation's current picture goes before the image's own; a pressed picture below
        // replaces either.
        item.picture = o.animator() ? o.picture() : img->picture;
        item.tint = def->image->color;
        if (pressed && def->button) {
            if (!def->button->pressedPicture.empty()) {
                item.picture = def->button->pressedPicture;
            } else {
                item.tint = pressedTint(item.tint);
            }
        }
        // Comes after the pressed tint and halves whatever alpha that left: 255 becomes 127.
        if (const UiButton* b = o.button(); b && !b->interactable)
            item.tint.a = static_cast<std::uint8_t>(item.tint.a / 2);
        item.fill = img->fill();
        item.fillMethod = def->image->fillMethod;
    }
    if (const UiLabel* l = o.label(); l && def->label) {
        DrawItem& item = add(out, DrawItem::Kind::Text, o);
        item.rect = r;
        item.text = l->text;
        item.size = def->label->size;
        item.color = def->label->color;
        item.align = def->label->align;
        item.wrap = true;
    }
}

// Whether `o` is a hint for another device than the one `shown`, by its own mark or an
// ancestor's.
bool hintOfAnotherDevice(const Object& o, Hint shown) {
    if (shown == Hint::Any) return false;
    for (Object at = o; at.alive(); at = at.parent()) {
        const ObjectDef* def = at.def();
        // An ancestor meant for the shown device does not end the walk; a mark for another device
        // further up still hides the object.
        if (def && def->hint != Hint::Any && def->hint != shown) return true;
    }
    return false;
}

}  // namespace

void buildDrawList(const Program& program, const std::vector<Object>& held, DrawList& out, Object focus, Hint shown) {
    out.items.clear();
    out.background = Color{40, 44, 52, 255};
    const std::vector<Object> objects = program.objects();
    Vec3 camera{};
    std::vector<std::pair<float, std::size_t>> world;
    std::vector<std::size_t> ui;
    bool cameraFound = false;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Object& o = objects[i];
        const ObjectDef* def = o.def();
        if (!def || !o.active()) continue;
        // The first active camera in scene order wins. This stands before the hint test, so a
        // camera counts even on an object that is not drawn for this device.
        if (def->camera && !cameraFound) {
            camera = o.position();
            out.background = def->camera->background;
            cameraFound = true;
        }
        if (hintOfAnotherDevice(o, shown)) continue;
        // The rect decides first: an object with both a rect and a sprite is treated as a screen
        // object.
        if (def->rect) {
            ui.push_back(i);
        } else if (def->sprite || o.animator() || def->label) {
            world.emplace_back(o.position().z, i);
        }
    }
    // Far first: a larger z lies further from the camera; ties keep scene order.
    std::stable_sort(world.begin(), world.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [z, i] : world) addWorldObject(out, objects[i], camera, program.highContrast);
    for (std::size_t i : ui) {
        const bool pressed = std::find(held.begin(), held.end(), objects[i]) != held.end();
        addUiObject(out, objects[i], pressed);
    }
    // A focus that is dead, inactive or without a rect gets no ring.
    if (const ObjectDef* def = focus.alive() && focus.active() ? focus.def() : nullptr; def && def->rect) {
        DrawItem& ring = add(out, DrawItem::Kind::Focus, focus);
        ring.rect = *def->rect;
        ring.color = Color{255, 214, 64, 255};
    }
}

void LastDrawn::keep(DrawList& list, int width, int height) {
    // The caller gets the previously kept list back in exchange, old items included;
    // `buildDrawList` clears them before filling it again.
    std::swap(list_, list);
    width_ = width;
    height_ = height;
    kept_ = true;
}

}  // namespace wr
