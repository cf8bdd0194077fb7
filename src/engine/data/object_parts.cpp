#include "engine/data/object_parts.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "engine/data/scene_limits.hpp"

namespace wr::scene {

namespace {

bool collider(Values& values, const Json& j, ColliderDef& c, const Where& w) {
    if (!values.part(j, "colliders", {"box", "circle", "offset", "trigger", "friction", "density"}, w)) return false;
    const auto box = j.find("box");
    const auto circle = j.find("circle");
    if ((box == j.end()) == (circle == j.end())) {
        return values.fail(w, "collider: give exactly one of \"box\": [w, h] and \"circle\": radius");
    }
    if (box != j.end()) {
        c.shape = ColliderDef::Shape::Box;
        const float lo = limits::kColliderSizeMin;
        const float hi = limits::kColliderSizeMax;
        const std::string range = rangeText(lo, hi, false);
        if (!box->is_array() || box->size() != 2 || !values.number((*box)[0], c.size.x, w, "collider box") ||
            !values.number((*box)[1], c.size.y, w, "collider box") || !(c.size.x >= lo && c.size.x <= hi) ||
            !(c.size.y >= lo && c.size.y <= hi)) {
            return values.fail(w, "collider box: expected [width, height], both positive, " + range + " units, got " + shown(*box));
        }
    } else {
        c.shape = ColliderDef::Shape::Circle;
        const float lo = limits::kRadiusMin;
        const float hi = limits::kRadiusMax;
        if (!values.number(*circle, c.radius, w, "collider circle") || !(c.radius >= lo && c.radius <= hi)) {
            return values.fail(w, "collider circle: expected a positive radius " + rangeText(lo, hi, false) + " units, got " +
                                      shown(*circle));
        }
    }
    if (auto v = j.find("offset"); v != j.end() && !values.pointWithin(*v, c.offset, limits::kColliderOffset, w, "collider offset")) {
        return false;
    }
    if (auto v = j.find("trigger"); v != j.end() && !values.boolean(*v, c.trigger, w, "collider trigger")) return false;
    if (auto v = j.find("friction");
        v != j.end() && !values.numberIn(*v, c.friction, 0.0f, limits::kFrictionMax, w, "collider friction")) {
        return false;
    }
    if (auto v = j.find("density"); v != j.end() && !values.numberIn(*v, c.density, 0.0f, limits::kDensityMax, w, "collider density")) {
        return false;
    }
    return true;
}

// A dynamic body that turns needs a rotational inertia above zero, which the physics
// library computes in floats about the body's origin and then moves to the centre of mass:
// colliders far from the origin against their size leave nothing but rounding.
bool turningBody(Values& values, const ObjectDef& o, const Where& w) {
    if (!o.body || o.body->type != BodyType::Dynamic || o.body->fixedRotation) return true;
    for (const ColliderDef& c : o.colliders) {
        const float size = c.shape == ColliderDef::Shape::Box ? std::max(c.size.x, c.size.y) : 2.0f * c.radius;
        const float off = std::hypot(c.offset.x, c.offset.y);
        if (o.body->mass > 0.0f && off > 0.0f) {
            return values.fail(w, "collider offset: a dynamic body that turns (\"fixedRotation\": false) and gives a \"mass\" "
                                  "needs its colliders centred on it");
        }
        if (off > 10.0f * size) {
            return values.fail(w, "collider offset: a dynamic body that turns (\"fixedRotation\": false) needs each collider "
                                  "within 10 times its size of the body");
        }
    }
    return true;
}

bool animState(Values& values, const Json& sj, const std::set<std::string, std::less<>>& flags, AnimState& s, const Where& w) {
    if (!values.part(sj, "animator states", {"name", "when", "whenPaused", "pictures", "fps"}, w)) return false;
    if (auto n = sj.find("name"); n != sj.end() && !values.string(*n, s.name, w, "animator state name")) return false;
    const std::string state = "animator state " + shown(Json(s.name));
    if (auto wh = sj.find("when"); wh != sj.end()) {
        if (!wh->is_object()) return values.fail(w, state + " when: expected {\"flag\": true|false}, got " + shown(*wh));
        for (auto it = wh->begin(); it != wh->end(); ++it) {
            if (!flags.count(it.key())) return values.fail(w, state + ": unknown flag " + shown(Json(it.key())));
            bool value = false;
            if (!values.boolean(it.value(), value, w, state + " flag")) return false;
            s.when.emplace_back(it.key(), value);
        }
    }
    if (auto p = sj.find("pictures"); p != sj.end()) {
        if (!p->is_array()) return values.fail(w, state + " pictures: expected a list, got " + shown(*p));
        for (const auto& pic : *p) {
            std::string name;
            if (!values.string(pic, name, w, "animator state pictures")) return false;
            s.pictures.push_back(name);
        }
    }
    if (auto fps = sj.find("fps");
        fps != sj.end() && !values.numberIn(*fps, s.framesPerSecond, 0.0f, 1000.0f, w, state + " fps")) {
        return false;
    }
    if (auto p = sj.find("whenPaused"); p != sj.end() && !values.boolean(*p, s.whenPaused, w, state + " whenPaused")) return false;
    return true;
}

}  // namespace

bool readCamera(Values& values, const Json& j, CameraDef& c, const Where& w) {
    if (!values.part(j, "camera", {"background"}, w)) return false;
    if (auto p = j.find("background"); p != j.end() && !values.color(*p, c.background, w, "camera background")) return false;
    return true;
}

bool readSprite(Values& values, const Json& j, SpriteDef& s, const Where& w) {
    if (!values.part(j, "sprite", {"picture", "size"}, w)) return false;
    if (auto p = j.find("picture"); p != j.end() && !values.string(*p, s.picture, w, "sprite picture")) return false;
    if (auto p = j.find("size"); p != j.end()) {
        if (!p->is_array() || p->size() != 2) return values.fail(w, "sprite size: expected [width, height], got " + shown(*p));
        if (!values.numberIn((*p)[0], s.size.x, 0.0f, limits::kSpriteSize, w, "sprite size", true) ||
            !values.numberIn((*p)[1], s.size.y, 0.0f, limits::kSpriteSize, w, "sprite size", true)) {
            return false;
        }
    }
    return true;
}

bool readBody(Values& values, const Json& j, BodyDef& b, const Where& w) {
    if (!values.part(j, "body", {"type", "gravityScale", "mass", "linearDamping", "fixedRotation"}, w)) return false;
    if (auto t = j.find("type"); t != j.end()) {
        const std::string s = t->is_string() ? t->get<std::string>() : "";
        if (s == "dynamic") b.type = BodyType::Dynamic;
        else if (s == "kinematic") b.type = BodyType::Kinematic;
        else if (s == "static") b.type = BodyType::Static;
        else return values.fail(w, "body type: expected \"dynamic\", \"kinematic\" or \"static\", got " + shown(*t));
    }
    if (auto v = j.find("gravityScale"); v != j.end() &&
        !values.numberIn(*v, b.gravityScale, -limits::kGravityScale, limits::kGravityScale, w, "body gravityScale")) {
        return false;
    }
    if (auto v = j.find("mass"); v != j.end() && !values.numberIn(*v, b.mass, 0.0f, limits::kMassMax, w, "body mass")) return false;
    if (auto v = j.find("linearDamping");
        v != j.end() && !values.numberIn(*v, b.linearDamping, 0.0f, limits::kDampingMax, w, "body linearDamping")) {
        return false;
    }
    if (auto v = j.find("fixedRotation"); v != j.end() && !values.boolean(*v, b.fixedRotation, w, "body fixedRotation")) {
        return false;
    }
    return true;
}

bool readColliders(Values& values, const Json& j, ObjectDef& o, const Where& w) {
    if (!j.is_array()) return values.fail(w, "colliders: expected a list, got " + shown(j));
    if (j.size() > limits::kCollidersPerObject) {
        return values.fail(w, "colliders: " + std::to_string(j.size()) + " colliders; an object has at most " +
                                  std::to_string(limits::kCollidersPerObject));
    }
    for (const auto& cj : j) {
        ColliderDef c;
        if (!collider(values, cj, c, w)) return false;
        o.colliders.push_back(c);
    }
    return turningBody(values, o, w);
}

bool readSound(Values& values, const Json& j, SoundDef& s, const Where& w) {
    if (!values.part(j, "sound", {"clip", "loop", "volume", "length"}, w)) return false;
    auto clip = j.find("clip");
    if (clip == j.end()) return values.fail(w, "sound: needs a \"clip\" name");
    if (!values.string(*clip, s.clip, w, "sound clip")) return false;
    if (auto p = j.find("loop"); p != j.end() && !values.boolean(*p, s.loop, w, "sound loop")) return false;
    if (auto p = j.find("volume"); p != j.end() && !values.numberIn(*p, s.volume, 0.0f, 1.0f, w, "sound volume")) return false;
    if (auto p = j.find("length"); p != j.end() && !values.numberIn(*p, s.length, 0.0f, 86400.0f, w, "sound length")) return false;
    return true;
}

bool readLabel(Values& values, const Json& j, LabelDef& l, const Where& w) {
    if (!values.part(j, "label", {"text", "size", "color", "align"}, w)) return false;
    if (auto p = j.find("text"); p != j.end() && !values.string(*p, l.text, w, "label text")) return false;
    if (auto p = j.find("size"); p != j.end() && !values.numberIn(*p, l.size, 0.0f, limits::kLabelSize, w, "label size", true)) {
        return false;
    }
    if (auto p = j.find("color"); p != j.end() && !values.color(*p, l.color, w, "label color")) return false;
    if (auto p = j.find("align"); p != j.end()) {
        const std::string a = p->is_string() ? p->get<std::string>() : "";
        if (a == "left") l.align = Align::Left;
        else if (a == "center") l.align = Align::Center;
        else if (a == "right") l.align = Align::Right;
        else return values.fail(w, "label align: expected \"left\", \"center\" or \"right\", got " + shown(*p));
    }
    return true;
}

bool readImage(Values& values, const Json& j, ImageDef& img, const Where& w) {
    if (!values.part(j, "image", {"picture", "enabled", "fill", "fillMethod", "color"}, w)) return false;
    if (auto p = j.find("picture"); p != j.end() && !values.string(*p, img.picture, w, "image picture")) return false;
    if (auto p = j.find("enabled"); p != j.end() && !values.boolean(*p, img.enabled, w, "image enabled")) return false;
    if (auto p = j.find("fill"); p != j.end() && !values.number(*p, img.fill, w, "image fill")) return false;
    if (auto p = j.find("color"); p != j.end() && !values.color(*p, img.color, w, "image color")) return false;
    if (auto p = j.find("fillMethod"); p != j.end()) {
        const std::string m = p->is_string() ? p->get<std::string>() : "";
        if (m == "none") img.fillMethod = FillMethod::None;
        else if (m == "vertical") img.fillMethod = FillMethod::Vertical;
        else if (m == "horizontal") img.fillMethod = FillMethod::Horizontal;
        else if (m == "radial") img.fillMethod = FillMethod::Radial;
        else {
            return values.fail(w, "image fillMethod: expected \"none\", \"vertical\", \"horizontal\" or \"radial\", got " +
                                      shown(*p));
        }
    }
    return true;
}

bool readAnimator(Values& values, const Json& j, AnimatorDef& a, const Where& w) {
    if (!values.part(j, "animator", {"flags", "states"}, w)) return false;
    std::set<std::string, std::less<>> flags;
    if (auto f = j.find("flags"); f != j.end()) {
        if (!f->is_array()) return values.fail(w, "animator flags: expected a list of names, got " + shown(*f));
        for (const auto& n : *f) {
            std::string s;
            if (!values.string(n, s, w, "animator flags")) return false;
            flags.insert(s);
            a.flags.push_back(s);
        }
    }
    if (auto st = j.find("states"); st != j.end()) {
        if (!st->is_array()) return values.fail(w, "animator states: expected a list, got " + shown(*st));
        for (const auto& sj : *st) {
            AnimState s;
            if (!animState(values, sj, flags, s, w)) return false;
            a.states.push_back(std::move(s));
        }
    }
    return true;
}

}  // namespace wr::scene
