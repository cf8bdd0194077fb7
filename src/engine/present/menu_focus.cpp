#include "engine/present/menu_focus.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/runtime/program.hpp"
#include "engine/data/scene_def.hpp"
#include "engine/present/screen.hpp"
#include "engine/runtime/ui.hpp"
#include "engine/present/ui_hit.hpp"

namespace wr {

namespace {

bool shownAndInteractable(const Object& o) {
    const ObjectDef* def = o.def();
    const UiButton* b = o.button();
    return def && def->rect && def->button && b && b->interactable && o.active();
}

Vec2 centreOf(const ScreenRect& r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }

// The gap between [a0, a1] and [b0, b1]; 0 when they overlap.
float gap(float a0, float a1, float b0, float b1) { return std::max({0.0f, b0 - a1, a0 - b1}); }

bool contains(const std::vector<Object>& list, const Object& o) {
    return std::find(list.begin(), list.end(), o) != list.end();
}

Object firstChoice(const std::vector<Object>& buttons) {
    for (const Object& b : buttons) {
        for (Key k : b.def()->button->keys) {
            if (k == Key::Return || k == Key::Space) return b;
        }
    }
    Object best;
    float bestDistance = std::numeric_limits<float>::max();
    for (const Object& b : buttons) {
        const Vec2 c = centreOf(*b.def()->rect);
        const float d = std::hypot(c.x - kLogicalWidth * 0.5f, c.y - kLogicalHeight * 0.5f);
        if (d < bestDistance) {
            bestDistance = d;
            best = b;
        }
    }
    return best;
}

// The nearest button from `from` in `direction`. Distances are between the rectangles'
// edges, the sideways gap counting twice, so that a button straight ahead beats a nearer
// one off to the side. Buttons whose centres lie within 45 degrees of the direction come
// first; only when there is none is any button that way taken.
Object nearest(const Object& from, FocusMove direction, const std::vector<Object>& buttons) {
    const ScreenRect a = *from.def()->rect;
    const Vec2 ac = centreOf(a);
    Object best;
    bool bestInCone = false;
    float bestScore = std::numeric_limits<float>::max();
    float bestDistance = std::numeric_limits<float>::max();
    for (const Object& o : buttons) {
        if (o == from) continue;
        const ScreenRect b = *o.def()->rect;
        const Vec2 bc = centreOf(b);
        const float dx = bc.x - ac.x;
        const float dy = bc.y - ac.y;
        float ahead = 0.0f;     // how far the centre lies in the direction
        float across = 0.0f;    // and how far to the side
        float forward = 0.0f;   // the edge gap in the direction
        float sideways = 0.0f;  // the edge gap across it
        switch (direction) {
            case FocusMove::Up: ahead = -dy, across = dx, forward = std::max(0.0f, a.y - (b.y + b.h)); break;
            case FocusMove::Down: ahead = dy, across = dx, forward = std::max(0.0f, b.y - (a.y + a.h)); break;
            case FocusMove::Left: ahead = -dx, across = dy, forward = std::max(0.0f, a.x - (b.x + b.w)); break;
            case FocusMove::Right: ahead = dx, across = dy, forward = std::max(0.0f, b.x - (a.x + a.w)); break;
        }
        if (ahead <= 0.0f) continue;
        if (direction == FocusMove::Up || direction == FocusMove::Down) {
            sideways = gap(a.x, a.x + a.w, b.x, b.x + b.w);
        } else {
            sideways = gap(a.y, a.y + a.h, b.y, b.y + b.h);
        }
        const bool inCone = ahead >= std::fabs(across);
        const float score = forward + 2.0f * sideways;
        const float distance = std::hypot(dx, dy);
        const bool better =
            (inCone && !bestInCone) ||
            (inCone == bestInCone && (score < bestScore || (score == bestScore && distance < bestDistance)));
        if (!best || better) {
            best = o;
            bestInCone = inCone;
            bestScore = score;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

bool playedWithKeys(const Program& program) {
    for (const Object& o : program.objects()) {
        if (shownAndInteractable(o) && o.def()->button->pressesKey) return true;
    }
    return false;
}

std::vector<Object> focusableButtons(const Program& program) {
    std::vector<Object> out;
    for (const Object& o : program.objects()) {
        if (!shownAndInteractable(o)) continue;
        const ButtonDef& b = *o.def()->button;
        if (b.onClick.empty() && !b.pressesKey) continue;  // a shade that only stops clicks
        if (buttonAt(program, centreOf(*o.def()->rect)) != o) continue;
        out.push_back(o);
    }
    return out;
}

void MenuFocus::move(FocusMove direction, const Program& program) {
    if (playedWithKeys(program)) return;
    const std::vector<Object> buttons = focusableButtons(program);
    if (!contains(buttons, focused_)) {
        focused_ = firstChoice(buttons);
        visible_ = static_cast<bool>(focused_);
        return;
    }
    if (!visible_) {  // shown again where it was
        visible_ = true;
        return;
    }
    if (const Object next = nearest(focused_, direction, buttons)) focused_ = next;
}

Object MenuFocus::current(const Program& program) {
    if (!visible_ || playedWithKeys(program)) return {};
    const std::vector<Object> buttons = focusableButtons(program);
    if (!contains(buttons, focused_)) focused_ = firstChoice(buttons);
    return focused_;
}

}  // namespace wr
