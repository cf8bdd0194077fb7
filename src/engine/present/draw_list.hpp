#pragma once
// What the screen shows this frame, as a list of pictures and texts in logical page pixels,
// back to front: the world through the camera (far z first, ties in scene order), then the
// user interface in scene order on top. Hidden objects and disabled images are left out; a
// button held down comes pressed (its pressed picture, or darker); one that cannot be
// pressed comes at half opacity. The button holding a gamepad's focus (menu_focus.hpp) gets
// a focus ring, the last item, over everything. Objects marked as a hint for one device
// ("hint": "keys" or "touch", with their children) come only when the front end's device
// shows that kind (`shown`: the desktop keys, a phone touch; Any shows both). With the
// player's high contrast on, a world object marked in the scene data ("mark": "hazard" or
// "pickup") gets a Mark item right after its picture, over the same box: a hazard a bold
// square frame, a pickup a ring, both dark round bright, so that telling them apart takes
// neither colour nor colour vision. Every front end draws the same list its own way.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/runtime/object.hpp"
#include "engine/data/scene_def.hpp"

namespace wr {

class Program;

struct DrawItem {
    enum class Kind : std::uint8_t { Picture, Text, Focus, Mark };
    Kind kind = Kind::Picture;
    std::uint64_t id = 0;  // the object's lasting id: a front end may cache per object
    ScreenRect rect;       // the picture's box; a text's box, or its centre when w and h are 0;
                           // the focused button's box, which the ring goes round
    // Picture: its name, tint (multiplies its colours; alpha scales opacity) and fill.
    std::string picture;
    Color tint{255, 255, 255, 255};
    float fill = 1.0f;
    FillMethod fillMethod = FillMethod::None;
    // Text: the label, its size in logical pixels and colour; it is aligned in the box and
    // centred on it vertically, wrapped at the box's width when `wrap`. Focus: the ring's
    // colour in `color`.
    std::string text;
    float size = 0.0f;
    Color color{};
    Align align = Align::Center;
    bool wrap = false;
    // Mark: which one (its box is `rect`, the picture's).
    Mark mark = Mark::None;

    friend bool operator==(const DrawItem&, const DrawItem&) = default;
};

struct DrawList {
    Color background{40, 44, 52, 255};  // the camera's, behind everything on the page
    std::vector<DrawItem> items;

    friend bool operator==(const DrawList&, const DrawList&) = default;
};

// `held`: buttons a pointer holds down now; `focus`: the button with the focus ring, if any;
// `shown`: which hints the device shows. Reuses `out`'s storage.
void buildDrawList(const Program& program, const std::vector<Object>& held, DrawList& out, Object focus = {},
                   Hint shown = Hint::Keys);

std::uint64_t lastingIdOf(const Object& o);

// Whether a front end must draw again, or may leave the screen as it is: when this frame's
// list, on an output of the same size, is the one last drawn (a menu at rest, a paused run),
// drawing it again would show the same pixels. The held buttons are part of the list (they
// come pressed), so a press is drawn the moment it happens.
class LastDrawn {
public:
    // True when `list` on an output of `width` x `height` pixels is not what was last kept,
    // or nothing is kept.
    bool differs(const DrawList& list, int width, int height) const {
        return !kept_ || width != width_ || height != height_ || !(list == list_);
    }
    // Remembers `list` as drawn; takes its items and leaves `list` with the storage of the
    // previous ones, for the next build to reuse.
    void keep(DrawList& list, int width, int height);
    // The screen's content is gone (the window was exposed, resized or its device reset):
    // the next frame is drawn whatever it holds.
    void forget() { kept_ = false; }

private:
    DrawList list_;
    int width_ = 0;
    int height_ = 0;
    bool kept_ = false;
};

}  // namespace wr
