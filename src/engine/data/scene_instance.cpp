/*
 * Reworks object defs that are already in memory: moves their links when they are copied into
 * another tree, fills skins into picture names, and adds up places from parent to child. The two
 * placing passes go through the tree once, front to back, and so depend on each parent standing
 * before its children. They return the position of the first offending object and leave the
 * message to the caller. Shifting adds to what is there, so each copied object must be shifted
 * exactly once.
 */
#include "engine/data/scene_instance.hpp"

#include <cmath>

#include "engine/base/quoted_text.hpp"

namespace wr::scene {

namespace {

void shift(ObjectLink& link, int offset) {
    // A negative index means no object and must stay negative: -1 moved by 5 would become 4 and
    // point at an unrelated object.
    if (link.index >= 0) link.index += offset;
}

// The search resumes behind the inserted text, so a skin that itself contains the mark is not
// expanded again and the loop ends. With skin "cat", "{skin}-run1" becomes "cat-run1" and the
// search goes on from position 3.
void putSkin(std::string& picture, std::string_view skin) {
    for (std::size_t at = picture.find(kSkinMark); at != std::string::npos;
         at = picture.find(kSkinMark, at + skin.size())) {
        picture.replace(at, kSkinMark.size(), skin);
    }
}

bool waits(const std::string& picture) { return picture.find(kSkinMark) != std::string::npos; }

}  // namespace

// A root's parent of -1 stays as it is. Template links are left alone, because they do not name
// objects of this tree.
void shiftLinks(ObjectDef& o, int offset) {
    if (o.parent >= 0) o.parent += offset;
    for (ComponentDef& c : o.components) {
        for (auto& [field, value] : c.values) {
            if (auto* one = std::get_if<ObjectLink>(&value)) shift(*one, offset);
            if (auto* many = std::get_if<std::vector<ObjectLink>>(&value)) {
                for (ObjectLink& l : *many) shift(l, offset);
            }
        }
    }
    if (o.button) {
        // Needs no test for a negative index, since reading a button refuses a binding that names
        // no object.
        for (BindingDef& b : o.button->onClick) b.object += offset;
    }
}

void applySkin(ObjectDef& o, std::string_view skin) {
    if (o.sprite) putSkin(o.sprite->picture, skin);
    if (o.image) putSkin(o.image->picture, skin);
    if (o.button) putSkin(o.button->pressedPicture, skin);
    if (o.animator) {
        for (AnimState& s : o.animator->states) {
            for (std::string& p : s.pictures) putSkin(p, skin);
        }
    }
}

std::optional<std::string> pictureNeedingSkin(const ObjectDef& o) {
    if (o.sprite && waits(o.sprite->picture)) return "sprite picture " + quotedText(o.sprite->picture);
    if (o.image && waits(o.image->picture)) return "image picture " + quotedText(o.image->picture);
    if (o.button && waits(o.button->pressedPicture))
        return "button pressedPicture " + quotedText(o.button->pressedPicture);
    if (o.animator) {
        for (const AnimState& s : o.animator->states) {
            for (const std::string& p : s.pictures) {
                if (waits(p)) return "animator state " + quotedText(s.name) + " picture " + quotedText(p);
            }
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> placeRects(std::vector<ObjectDef>& objects,
                                      const std::vector<std::optional<ScreenRect>>& written, float bound) {
    // origin[n]: the top left of the nearest rect at or above object n, so each object needs
    // only its parent's entry.
    std::vector<Vec2> origin(objects.size());
    // With a parent rect at (100, 50), a child without a rect passes (100, 50) on, and a
    // grandchild written at (10, 5) lands at (110, 55). `written` needs an entry for every object.
    for (std::size_t n = 0; n < objects.size(); ++n) {
        ObjectDef& o = objects[n];
        const Vec2 above = o.parent >= 0 ? origin[static_cast<std::size_t>(o.parent)] : Vec2{};
        origin[n] = above;
        if (!written[n]) {
            o.rect.reset();
            continue;
        }
        ScreenRect r = *written[n];
        r.x += above.x;
        r.y += above.y;
        o.rect = r;
        origin[n] = {r.x, r.y};
        // Tests only the top left corner; a value equal to the bound passes. Objects after `n` are
        // not placed when this returns.
        if (std::fabs(r.x) > bound || std::fabs(r.y) > bound) return n;
    }
    return std::nullopt;
}

std::optional<std::size_t> bodyOutOfBounds(const std::vector<ObjectDef>& objects, float bound) {
    std::vector<Vec2> world(objects.size());
    for (std::size_t n = 0; n < objects.size(); ++n) {
        const ObjectDef& o = objects[n];
        const Vec2 above = o.parent >= 0 ? world[static_cast<std::size_t>(o.parent)] : Vec2{};
        // Summed for every object, with or without a body, because children build on it. Two
        // nested positions of 60000 and 50000 each fit a bound of 100000, yet their sum of 110000
        // does not. Depth plays no part.
        world[n] = {above.x + o.position.x, above.y + o.position.y};
        if ((o.body || !o.colliders.empty()) && (std::fabs(world[n].x) > bound || std::fabs(world[n].y) > bound))
            return n;
    }
    return std::nullopt;
}

}  // namespace wr::scene
