/*
 * Reads the parts of an object, such as its body, colliders, label and animator, from JSON into
 * their definitions. Each part has a table of keys whose handlers fill its fields and return false
 * once an error is recorded. The plain readers go through readPart, which refuses unknown keys and
 * then runs the table; sound and colliders add checks of their own. Handlers reach the values, the
 * definition and the place through a site made of references, so a site must not outlive the call
 * that made it. Colliders depend on the body having been read, and animator states on the flags.
 */
#include "engine/data/object_parts.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "engine/data/key_table.hpp"
#include "engine/data/scene_limits.hpp"

namespace wr::scene {

namespace {

// The part a table's handlers fill, and what they read against.
template <class Def>
struct PartSite {
    Values& values;
    Def& def;
    const Where& where;
};

// --- camera ---

using CameraSite = PartSite<CameraDef>;

bool cameraBackground(CameraSite& s, const Json& v) {
    return s.values.color(v, s.def.background, s.where, "camera background");
}

constexpr auto kCameraKeys = std::to_array<KeyRule<CameraSite>>({
    {"background", cameraBackground},
});

// --- sprite ---

using SpriteSite = PartSite<SpriteDef>;

bool spritePicture(SpriteSite& s, const Json& v) {
    return s.values.assetName(v, s.def.picture, s.where, "sprite picture", "art");
}

bool spriteSize(SpriteSite& s, const Json& v) {
    // The length is settled first, so that taking elements 0 and 1 below stays within the list.
    if (!v.is_array() || v.size() != 2) {
        return s.values.fail(s.where, "sprite size: expected [width, height], got " + shown(v));
    }
    return s.values.numberIn(v[0], s.def.size.x, 0.0f, limits::kSpriteSize, s.where, "sprite size", true) &&
           s.values.numberIn(v[1], s.def.size.y, 0.0f, limits::kSpriteSize, s.where, "sprite size", true);
}

constexpr auto kSpriteKeys = std::to_array<KeyRule<SpriteSite>>({
    {"picture", spritePicture},
    {"size", spriteSize},
});

// --- body ---

using BodySite = PartSite<BodyDef>;

bool bodyType(BodySite& s, const Json& v) {
    // A value that is not a string is treated as an empty one, which matches no type, so a number
    // and a misspelt word get the same message.
    const std::string t = v.is_string() ? v.get<std::string>() : "";
    if (t == "dynamic") s.def.type = BodyType::Dynamic;
    else if (t == "kinematic") s.def.type = BodyType::Kinematic;
    else if (t == "static") s.def.type = BodyType::Static;
    else return s.values.fail(s.where, "body type: expected \"dynamic\", \"kinematic\" or \"static\", got " + shown(v));
    return true;
}

bool bodyGravityScale(BodySite& s, const Json& v) {
    // The range runs equally far below zero as above, so a negative scale is accepted.
    return s.values.numberIn(v, s.def.gravityScale, -limits::kGravityScale, limits::kGravityScale, s.where,
                             "body gravityScale");
}

bool bodyMass(BodySite& s, const Json& v) {
    // Zero is accepted, and turningBody takes anything above zero as a mass given in the data.
    return s.values.numberIn(v, s.def.mass, 0.0f, limits::kMassMax, s.where, "body mass");
}

bool bodyLinearDamping(BodySite& s, const Json& v) {
    return s.values.numberIn(v, s.def.linearDamping, 0.0f, limits::kDampingMax, s.where, "body linearDamping");
}

bool bodyFixedRotation(BodySite& s, const Json& v) {
    return s.values.boolean(v, s.def.fixedRotation, s.where, "body fixedRotation");
}

constexpr auto kBodyKeys = std::to_array<KeyRule<BodySite>>({
    {"type", bodyType},
    {"gravityScale", bodyGravityScale},
    {"mass", bodyMass},
    {"linearDamping", bodyLinearDamping},
    {"fixedRotation", bodyFixedRotation},
});

// --- one collider ---

using ColliderSite = PartSite<ColliderDef>;

bool colliderBox(ColliderSite& s, const Json& v) {
    ColliderDef& c = s.def;
    // The shape tells turningBody whether to measure the size or the radius. It is set before the
    // value is checked; when the check fails, readColliders drops the whole collider.
    c.shape = ColliderDef::Shape::Box;
    const float lo = limits::kColliderSizeMin;
    const float hi = limits::kColliderSizeMax;
    // The tests run left to right: the list's length guards the two elements, and each number is
    // read before it is compared. The ranges are written as a negated "inside", so a NaN, for
    // which both comparisons are false, is refused too.
    if (!v.is_array() || v.size() != 2 || !s.values.number(v[0], c.size.x, s.where, "collider box") ||
        !s.values.number(v[1], c.size.y, s.where, "collider box") || !(c.size.x >= lo && c.size.x <= hi) ||
        !(c.size.y >= lo && c.size.y <= hi)) {
        return s.values.fail(s.where, "collider box: expected [width, height], both positive, " +
                                          rangeText(lo, hi, false) + " units, got " + shown(v));
    }
    return true;
}

bool colliderCircle(ColliderSite& s, const Json& v) {
    ColliderDef& c = s.def;
    c.shape = ColliderDef::Shape::Circle;
    const float lo = limits::kRadiusMin;
    const float hi = limits::kRadiusMax;
    if (!s.values.number(v, c.radius, s.where, "collider circle") || !(c.radius >= lo && c.radius <= hi)) {
        return s.values.fail(s.where, "collider circle: expected a positive radius " + rangeText(lo, hi, false) +
                                          " units, got " + shown(v));
    }
    return true;
}

bool colliderOffset(ColliderSite& s, const Json& v) {
    return s.values.pointWithin(v, s.def.offset, limits::kColliderOffset, s.where, "collider offset");
}

bool colliderTrigger(ColliderSite& s, const Json& v) {
    return s.values.boolean(v, s.def.trigger, s.where, "collider trigger");
}

bool colliderFriction(ColliderSite& s, const Json& v) {
    return s.values.numberIn(v, s.def.friction, 0.0f, limits::kFrictionMax, s.where, "collider friction");
}

bool colliderDensity(ColliderSite& s, const Json& v) {
    return s.values.numberIn(v, s.def.density, 0.0f, limits::kDensityMax, s.where, "collider density");
}

constexpr auto kColliderKeys = std::to_array<KeyRule<ColliderSite>>({
    {"box", colliderBox},
    {"circle", colliderCircle},
    {"offset", colliderOffset},
    {"trigger", colliderTrigger},
    {"friction", colliderFriction},
    {"density", colliderDensity},
});

bool collider(Values& values, const Json& j, ColliderDef& c, const Where& w) {
    if (!onlyPartKeys(values, "colliders", kColliderKeys, j, w)) return false;
    // The two answers are equal when both keys are there or both are missing, and either case is
    // refused; a lone "box" gives true and false and goes on.
    if (j.contains("box") == j.contains("circle")) {
        return values.fail(w, "collider: give exactly one of \"box\": [w, h] and \"circle\": radius");
    }
    ColliderSite site{values, c, w};
    return readTableKeys(kColliderKeys, site, j);
}

// A dynamic body that turns needs a rotational inertia above zero, which the physics
// library computes in floats about the body's origin and then moves to the centre of mass:
// colliders far from the origin against their size leave nothing but rounding.
bool turningBody(Values& values, const ObjectDef& o, const Where& w) {
    // The checks that follow concern turning alone: without a body, with a static or kinematic
    // one, or with fixed rotation, colliders may sit anywhere their own range allows.
    if (!o.body || o.body->type != BodyType::Dynamic || o.body->fixedRotation) return true;
    for (const ColliderDef& c : o.colliders) {
        // The size is the longest side or the diameter: a box of 2 by 0.5 counts as 2, a circle of
        // radius 0.5 as 1. Triggers are measured like the rest.
        const float size = c.shape == ColliderDef::Shape::Box ? std::max(c.size.x, c.size.y) : 2.0f * c.radius;
        // Straight-line distance from the body's origin, so an offset of 3 and 4 gives 5,
        // whichever signs they have.
        const float off = std::hypot(c.offset.x, c.offset.y);
        // With a mass given, any offset at all is refused, whatever the size of the collider.
        if (o.body->mass > 0.0f && off > 0.0f) {
            return values.fail(
                w,
                "collider offset: a dynamic body that turns (\"fixedRotation\": false) and gives a \"mass\" "
                "needs its colliders centred on it");
        }
        // The limit grows with the collider: a size of 0.5 allows a distance up to and including
        // 5, so the offset 3, 4 passes and 3, 5 does not.
        if (off > 10.0f * size) {
            return values.fail(
                w,
                "collider offset: a dynamic body that turns (\"fixedRotation\": false) needs each collider "
                "within 10 times its size of the body");
        }
    }
    return true;
}

// --- sound ---

using SoundSite = PartSite<SoundDef>;

bool soundClip(SoundSite& s, const Json& v) {
    return s.values.assetName(v, s.def.clip, s.where, "sound clip", "sounds");
}

bool soundLoop(SoundSite& s, const Json& v) { return s.values.boolean(v, s.def.loop, s.where, "sound loop"); }

bool soundVolume(SoundSite& s, const Json& v) {
    return s.values.numberIn(v, s.def.volume, 0.0f, 1.0f, s.where, "sound volume");
}

bool soundLength(SoundSite& s, const Json& v) {
    return s.values.numberIn(v, s.def.length, 0.0f, 86400.0f, s.where, "sound length");
}

bool soundContinues(SoundSite& s, const Json& v) {
    return s.values.boolean(v, s.def.continues, s.where, "sound continues");
}

constexpr auto kSoundKeys = std::to_array<KeyRule<SoundSite>>({
    {"clip", soundClip},
    {"loop", soundLoop},
    {"volume", soundVolume},
    {"length", soundLength},
    {"continues", soundContinues},
});

// --- label ---

using LabelSite = PartSite<LabelDef>;

bool labelText(LabelSite& s, const Json& v) { return s.values.string(v, s.def.text, s.where, "label text"); }

bool labelSize(LabelSite& s, const Json& v) {
    return s.values.numberIn(v, s.def.size, 0.0f, limits::kLabelSize, s.where, "label size", true);
}

bool labelColor(LabelSite& s, const Json& v) { return s.values.color(v, s.def.color, s.where, "label color"); }

bool labelAlign(LabelSite& s, const Json& v) {
    const std::string a = v.is_string() ? v.get<std::string>() : "";
    if (a == "left") s.def.align = Align::Left;
    else if (a == "center") s.def.align = Align::Center;
    else if (a == "right") s.def.align = Align::Right;
    else return s.values.fail(s.where, "label align: expected \"left\", \"center\" or \"right\", got " + shown(v));
    return true;
}

constexpr auto kLabelKeys = std::to_array<KeyRule<LabelSite>>({
    {"text", labelText},
    {"size", labelSize},
    {"color", labelColor},
    {"align", labelAlign},
});

// --- image ---

using ImageSite = PartSite<ImageDef>;

bool imagePicture(ImageSite& s, const Json& v) {
    return s.values.assetName(v, s.def.picture, s.where, "image picture", "art");
}

bool imageEnabled(ImageSite& s, const Json& v) { return s.values.boolean(v, s.def.enabled, s.where, "image enabled"); }

bool imageFill(ImageSite& s, const Json& v) { return s.values.number(v, s.def.fill, s.where, "image fill"); }

bool imageFillMethod(ImageSite& s, const Json& v) {
    const std::string m = v.is_string() ? v.get<std::string>() : "";
    if (m == "none") s.def.fillMethod = FillMethod::None;
    else if (m == "vertical") s.def.fillMethod = FillMethod::Vertical;
    else if (m == "horizontal") s.def.fillMethod = FillMethod::Horizontal;
    else if (m == "radial") s.def.fillMethod = FillMethod::Radial;
    else {
        return s.values.fail(
            s.where,
            "image fillMethod: expected \"none\", \"vertical\", \"horizontal\" or \"radial\", got " + shown(v));
    }
    return true;
}

bool imageColor(ImageSite& s, const Json& v) { return s.values.color(v, s.def.color, s.where, "image color"); }

// The fill method stands beside "fill" so that messages list the two together, while the late pass
// moves its check to the end.
constexpr auto kImageKeys = std::to_array<KeyRule<ImageSite>>({
    {"picture", imagePicture},
    {"enabled", imageEnabled},
    {"fill", imageFill},
    {"fillMethod", imageFillMethod, kLate},  // checked after the colour
    {"color", imageColor},
});

// --- one animation state ---

struct StateSite {
    Values& values;
    AnimState& def;
    const Where& where;
    // The set belongs to animatorStates and is shared by the states of one animator, so it must
    // outlive each site.
    const std::set<std::string, std::less<>>& flags;  // the animator's

    // "animator state "NAME"", once the name is read.
    std::string label() const { return "animator state " + shown(Json(def.name)); }
};

bool stateName(StateSite& s, const Json& v) { return s.values.string(v, s.def.name, s.where, "animator state name"); }

bool stateWhen(StateSite& s, const Json& v) {
    if (!v.is_object()) {
        return s.values.fail(s.where, s.label() + " when: expected {\"flag\": true|false}, got " + shown(v));
    }
    for (auto it = v.begin(); it != v.end(); ++it) {
        // A flag is looked up before its value is read, so a misspelt flag is reported even if its
        // value is wrong as well.
        if (!s.flags.count(it.key())) {
            return s.values.fail(s.where, s.label() + ": unknown flag " + shown(Json(it.key())));
        }
        bool value = false;
        if (!s.values.boolean(it.value(), value, s.where, s.label() + " flag")) return false;
        // Conditions are appended in the order the object is walked, and an empty "when" adds
        // none.
        s.def.when.emplace_back(it.key(), value);
    }
    return true;
}

bool statePictures(StateSite& s, const Json& v) {
    if (!v.is_array()) return s.values.fail(s.where, s.label() + " pictures: expected a list, got " + shown(v));
    for (const auto& pic : v) {
        std::string name;
        // Each name is read into a local first, so a bad one is not added; the names before it
        // stay in the state, which animatorStates drops on failure. Order and repeats are kept.
        if (!s.values.assetName(pic, name, s.where, "animator state pictures", "art")) return false;
        s.def.pictures.push_back(name);
    }
    return true;
}

bool stateFps(StateSite& s, const Json& v) {
    return s.values.numberIn(v, s.def.framesPerSecond, 0.0f, 1000.0f, s.where, s.label() + " fps");
}

bool stateWhenPaused(StateSite& s, const Json& v) {
    return s.values.boolean(v, s.def.whenPaused, s.where, s.label() + " whenPaused");
}

// The name comes first: the messages of the other keys name the state.
constexpr auto kStateKeys = std::to_array<KeyRule<StateSite>>({
    {"name", stateName},
    {"when", stateWhen},
    {"whenPaused", stateWhenPaused, kLate},  // checked after the pictures and fps
    {"pictures", statePictures},
    {"fps", stateFps},
});

// --- animator ---

using AnimatorSite = PartSite<AnimatorDef>;

bool animatorFlags(AnimatorSite& s, const Json& v) {
    if (!v.is_array()) return s.values.fail(s.where, "animator flags: expected a list of names, got " + shown(v));
    for (const auto& n : v) {
        std::string name;
        if (!s.values.string(n, name, s.where, "animator flags")) return false;
        // Repeats are kept in this list; the set built by animatorStates merges them.
        s.def.flags.push_back(name);
    }
    return true;
}

bool animatorStates(AnimatorSite& s, const Json& v) {
    if (!v.is_array()) return s.values.fail(s.where, "animator states: expected a list, got " + shown(v));
    // Built once for the whole list from the flags read so far. Without any flags the set is
    // empty, and a state whose "when" names one is refused.
    const std::set<std::string, std::less<>> flags(s.def.flags.begin(), s.def.flags.end());
    for (const auto& sj : v) {
        AnimState state;
        StateSite site{s.values, state, s.where, flags};
        // Unknown keys are looked for before the values are read; the state joins the list after
        // both steps succeed.
        if (!onlyPartKeys(s.values, "animator states", kStateKeys, sj, s.where) ||
            !readTableKeys(kStateKeys, site, sj)) {
            return false;
        }
        s.def.states.push_back(std::move(state));
    }
    return true;
}

// The flags come before the states, whose conditions name them.
constexpr auto kAnimatorKeys = std::to_array<KeyRule<AnimatorSite>>({
    {"flags", animatorFlags},
    {"states", animatorStates},
});

// A part read by its table alone.
template <class Def, std::size_t N>
bool readPart(Values& values, std::string_view name, const KeyTable<PartSite<Def>, N>& table, const Json& j, Def& def,
              const Where& w) {
    PartSite<Def> site{values, def, w};
    // The key check also refuses a value that is not an object, so it has to come first: the
    // handlers' keys are looked up in it.
    return onlyPartKeys(values, name, table, j, w) && readTableKeys(table, site, j);
}

}  // namespace

// LoadContext derives from Values, so the object reader can pass its context here and use these
// functions as template arguments of its own part handler.
bool readCamera(Values& values, const Json& j, CameraDef& c, const Where& w) {
    return readPart(values, "camera", kCameraKeys, j, c, w);
}

bool readSprite(Values& values, const Json& j, SpriteDef& s, const Where& w) {
    return readPart(values, "sprite", kSpriteKeys, j, s, w);
}

bool readBody(Values& values, const Json& j, BodyDef& b, const Where& w) {
    return readPart(values, "body", kBodyKeys, j, b, w);
}

// Unlike the other parts, colliders are appended straight to the object, because the closing check
// needs the body and the whole list together.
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
    // Runs once after the list is complete; the body must have been read by then, or a turning one
    // would go unnoticed. An empty list passes.
    return turningBody(values, o, w);
}

bool readSound(Values& values, const Json& j, SoundDef& s, const Where& w) {
    // readPart is not used here because the missing clip is looked for between its two steps: a
    // sound with neither a clip nor a valid volume is reported for the clip.
    if (!onlyPartKeys(values, "sound", kSoundKeys, j, w)) return false;
    if (!j.contains("clip")) return values.fail(w, "sound: needs a \"clip\" name");
    SoundSite site{values, s, w};
    return readTableKeys(kSoundKeys, site, j);
}

bool readLabel(Values& values, const Json& j, LabelDef& l, const Where& w) {
    return readPart(values, "label", kLabelKeys, j, l, w);
}

bool readImage(Values& values, const Json& j, ImageDef& img, const Where& w) {
    return readPart(values, "image", kImageKeys, j, img, w);
}

bool readAnimator(Values& values, const Json& j, AnimatorDef& a, const Where& w) {
    return readPart(values, "animator", kAnimatorKeys, j, a, w);
}

}  // namespace wr::scene
