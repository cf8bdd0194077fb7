/*
 * Turns the words of an expression or reference into a value read from the running program.
 * evaluate answers the keyword and class-field heads itself and hands heads starting with @, # or
 * % to walk, which finds a first object and then follows the dotted path step by step. object and
 * field run the same walk but accept only an object, or a component field on a live object, at its
 * end. A missing object travels along the path as an empty handle and reads as none, while a name
 * without meaning throws ScriptError.
 */
#include "scenario/evaluator.hpp"

#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/runtime/animator.hpp"
#include "engine/base/excerpt.hpp"
#include "scenario/errors.hpp"
#include "engine/runtime/program.hpp"
#include "engine/runtime/registry.hpp"
#include "engine/runtime/sound.hpp"
#include "engine/runtime/ui.hpp"

namespace wr::scenario {

namespace {

// Splits a path at its dots, leaving those inside parentheses (#tag:nearest(@A.b)) alone.
std::vector<std::string> splitPath(const std::string& s) {
    // Starting with one empty segment means the result is never empty, so walk can take front()
    // even for an empty path.
    std::vector<std::string> out(1);
    int depth = 0;
    for (const char c : s) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == '.' && depth == 0) {
            out.emplace_back();
        } else {
            // Parentheses stay in the segment for tagged to parse: "#Coin:nearest(@A.b).position"
            // splits into "#Coin:nearest(@A.b)" and "position".
            out.back() += c;
        }
    }
    return out;
}

// Rebuilds the first `count` segments for error messages; a count past the end stops at the last
// segment.
std::string joinPath(const std::vector<std::string>& segs, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count && i < segs.size(); ++i) out += (i ? "." : "") + segs[i];
    return out;
}

// "hearts[2]" -> "hearts", 2
bool splitIndex(const std::string& seg, std::string& name, std::optional<std::size_t>& index) {
    // Returns false for a malformed index; without a bracket the whole segment is the name and
    // `index` is emptied.
    const std::size_t open = seg.find('[');
    if (open == std::string::npos) {
        name = seg;
        index.reset();
        return true;
    }
    // With the last character known to be ']', the size is at least open + 2, so the length
    // computed below cannot wrap. For "hearts[2]" open is 6 and the size 9, which takes one
    // character from position 7.
    if (seg.back() != ']') return false;
    name = seg.substr(0, open);
    std::int32_t i = 0;
    if (!parseInt(seg.substr(open + 1, seg.size() - open - 2), i) || i < 0) return false;
    index = static_cast<std::size_t>(i);
    return true;
}

// walk lets only these names through to property(), which needs a branch for each; one listed here
// without a branch would read as none.
constexpr const char* kProperties[] = {"active",  "position", "localposition", "text", "fill", "enabled",
                                       "picture", "playing",  "tag",           "name", "flag"};

bool isProperty(const std::string& name) {
    return std::find_if(std::begin(kProperties), std::end(kProperties), [&](const char* p) { return name == p; }) !=
           std::end(kProperties);
}

// Gives an empty handle both for no object and for a value of another type, so callers test
// Walk::isObject first to tell the two apart.
Object objectIn(const Result& r) {
    const Object* o = std::get_if<Object>(&r.value);
    return o ? *o : Object{};
}

}  // namespace

// What walk knows after the segments read so far. Each step replaces the result, and isObject
// decides whether another step may follow.
struct Evaluator::Walk {
    Result result;
    bool isObject = false;            // the value is an object handle (or none standing for one)
    std::optional<FieldPlace> place;  // the last step read a component field
    bool indexed = false;             // ... one item of a list field
    bool usedAfter = false;           // the words after the path were taken (REF.flag NAME)
};

// `words` must hold at least one word, since the head is taken without a test. Keywords are
// compared first, so they win over class-level fields.
Result Evaluator::evaluate(std::span<const Word> words) const {
    const std::string& head = words.front().text;
    const std::span<const Word> rest = words.subspan(1);
    auto alone = [&](const std::string& what) {
        if (!rest.empty()) throw ScriptError(excerptWord(what) + " takes nothing after it");
    };
    Result out;
    if (head == "scene") {
        alone(head);
        // A negative scene index leaves the value unset instead of showing the number.
        if (program_.sceneIndex() >= 0) out.value = static_cast<std::int32_t>(program_.sceneIndex());
        return out;
    }
    if (head == "timescale") {
        alone(head);
        out.value = program_.timeScale();
        return out;
    }
    if (head == "time") {
        alone(head);
        out.value = static_cast<float>(program_.time());
        return out;
    }
    if (head == "frame") {
        alone(head);
        out.value = static_cast<std::int32_t>(program_.frameCount());
        return out;
    }
    if (head == "tasks") {
        alone(head);
        out.value = static_cast<std::int32_t>(program_.pendingTasks());
        return out;
    }
    if (head == "lastlog") {
        alone(head);
        out.value = lastLog_;
        return out;
    }
    if (head == "saved" || head == "count") {
        if (rest.size() != 1)
            throw ScriptError(excerptWord(head) + (head == "saved" ? " KEY" : " TAG") + " takes one word");
        const std::string& arg = rest.front().text;
        if (head == "count") {
            // `count name:Shield` counts live objects by name, `count musuh` by tag.
            constexpr std::string_view kByName = "name:";
            // rfind with position 0 matches only at the start, so it is a prefix test:
            // "name:Shield" looks up "Shield".
            const std::size_t n = arg.rfind(kByName, 0) == 0 ? program_.findByName(arg.substr(kByName.size())).size()
                                                             : program_.countTag(arg);
            out.value = static_cast<std::int32_t>(n);
            return out;
        }
        if (const auto v = program_.store().find(arg)) {
            std::visit([&](const auto& x) { out.value = x; }, *v);
        } else {
            // Marks a key that is not in the store, so it can be told from a stored value.
            out.absent = true;
        }
        return out;
    }
    if (head.empty()) throw ScriptError("empty expression");
    if (head[0] != '@' && head[0] != '#' && head[0] != '%') {
        const auto field = registry_.findClassField(program_, head);
        if (!field) {
            throw ScriptError("unknown expression " + excerptWord(head) +
                              " (a class-level field Class.field, saved, count, scene, time, timescale, frame, tasks, "
                              "lastlog, or a reference)");
        }
        alone("a class-level field");
        // `ref` holds a pointer of one of several types; visiting it copies the field's value at
        // this moment.
        std::visit([&](auto* p) { out.value = *p; }, field->ref);
        return out;
    }
    Walk w = walk(head, rest);
    // walk does not reject surplus words itself. Only REF.flag uses one, so `@Door.active 1` ends
    // here.
    if (!w.usedAfter && !rest.empty()) throw ScriptError(excerptWord(head) + " takes nothing after it");
    return w.result;
}

Object Evaluator::object(const std::string& reference) const {
    const Walk w = walk(reference, {});
    // Tested before the handle: "@A.position" is the wrong kind of reference, while an empty
    // handle is a valid reference with nothing behind it now.
    if (!w.isObject) throw ScriptError(excerptWord(reference) + " is not an object");
    const Object o = objectIn(w.result);
    if (!o) throw ScriptError("no object for " + excerptWord(reference) + " in the loaded scene");
    return o;
}

FieldPlace Evaluator::field(const std::string& path) const {
    const Walk w = walk(path, {});
    // A property at the end clears `place`, so a path such as @A.Mover.target.position is refused
    // here even though it passed through a component field.
    if (!w.place)
        throw ScriptError(excerptWord(path) + " is not a component field (REF.Component.field or %Component.field)");
    if (w.indexed) throw ScriptError(excerptWord(path) + " is an item of a list: lists cannot be set");
    if (!w.place->object) throw ScriptError("no object for " + excerptWord(path) + " in the loaded scene");
    return *w.place;
}

Evaluator::Walk Evaluator::walk(const std::string& path, std::span<const Word> after) const {
    const std::vector<std::string> segs = splitPath(path);
    const std::string& head = segs.front();
    if (head.size() < 2 || (head[0] != '@' && head[0] != '#' && head[0] != '%')) {
        throw ScriptError("malformed reference " + excerptWord(head) + " (use @Name, #tag or %Component)");
    }
    Walk w;
    // `i` is the next segment to read; the head has used segment 0, and the % form may use segment
    // 1 too.
    std::size_t i = 1;
    if (head[0] == '@') {
        w.result.value = named(head.substr(1));
        w.isObject = true;
    } else if (head[0] == '#') {
        w.result.value = tagged(head);
        w.isObject = true;
    } else {
        const std::string typeName = head.substr(1);
        std::size_t slot = 0;
        const Object o = onlyComponent(typeName, slot);
        // find cannot come back null here, because onlyComponent has already thrown for an unknown
        // type.
        const ComponentType& type = *registry_.find(typeName);
        std::string fieldName;
        std::optional<std::size_t> index;
        // After %Component the next segment is tried as a field of that component first. If it is
        // none, the head stands for the carrying object and the loop below reads the segment, so
        // %Mover.position gives the object's position unless Mover has a field of that name.
        if (segs.size() > 1 && splitIndex(segs[1], fieldName, index) && type.field(fieldName)) {
            FieldPlace place{o, slot, nullptr};
            w.result = readField(o, type, o ? std::optional(slot) : std::nullopt, segs[1], &place);
            w.place = place;
            w.indexed = index.has_value();
            // Only a link can be followed further: a single object field, or one item of an object
            // list. "targets[0]" may go on, "targets" may not.
            w.isObject = place.field->kind == FieldKind::ObjectRef ||
                         (index && place.field->kind == FieldKind::ObjectList);
            i = 2;
        } else {
            w.result.value = o;
            w.isObject = true;
        }
    }

    // At the top of each turn `w` describes the value of the segments before `i`.
    while (i < segs.size()) {
        const std::string sofar = joinPath(segs, i);
        if (!w.isObject) throw ScriptError(excerptWord(sofar) + " is not a link to an object");
        const Object o = objectIn(w.result);
        const std::string& seg = segs[i];
        // Components are looked up before properties, so a component type sharing a property's
        // name hides it. This step uses two segments, the type and its field.
        if (const ComponentType* type = registry_.find(seg)) {
            if (i + 1 >= segs.size())
                throw ScriptError(excerptWord(sofar) + "." + excerptWord(seg) + " needs a field of " +
                                  excerptWord(seg) + " after it");
            std::optional<std::size_t> slot;
            // The search for the component is skipped when there is no object, so the path reads
            // as none; readField still refuses an unknown field name.
            if (o) {
                slot = slotOf(o, seg);
                if (!slot) throw ScriptError(excerptWord(o.name()) + " carries no " + excerptWord(seg));
            }
            std::string fieldName;
            std::optional<std::size_t> index;
            // Slot 0 only fills the gap when the object is missing; field() rejects such a place
            // by its empty object.
            FieldPlace place{o, slot.value_or(0), nullptr};
            w.result = readField(o, *type, slot, segs[i + 1], &place);
            // The result can be ignored: readField has already thrown for a segment that does not
            // split.
            splitIndex(segs[i + 1], fieldName, index);
            w.place = place;
            w.indexed = index.has_value();
            w.isObject = place.field->kind == FieldKind::ObjectRef ||
                         (index && place.field->kind == FieldKind::ObjectList);
            i += 2;
            continue;
        }
        if (!isProperty(seg)) {
            throw ScriptError("unknown property " + excerptWord(seg) +
                              " (active, position, localposition, text, fill, enabled, picture, playing, tag, name, "
                              "flag NAME, Component.field)");
        }
        // A property is a plain value and must end the path, so "@A.position.x" is an error.
        if (i + 1 != segs.size()) throw ScriptError(joinPath(segs, i + 1) + " is not a link to an object");
        if (seg == "flag") {
            if (after.size() != 1) throw ScriptError("REF.flag takes the flag's name");
            w.usedAfter = true;
        }
        w.result = property(o, seg, after);
        w.isObject = false;
        w.place.reset();
        ++i;
    }
    return w;
}

// Looks the name up in the definitions first and among the live objects second. A misspelt name is
// therefore an error, while an object of a template that has not been spawned yet gives an empty
// handle.
Object Evaluator::named(const std::string& name) const {
    bool known = false;
    if (const SceneDef* s = program_.catalog().scene(program_.sceneIndex())) {
        for (const auto& o : s->tree.objects) known = known || o.name == name;
    }
    for (const auto& [templateName, t] : program_.catalog().templates) {
        for (const auto& o : t->objects) known = known || o.name == name;
    }
    if (!known) {
        throw ScriptError("no object named " + excerptWord(name) + " in scene " +
                          std::to_string(program_.sceneIndex()) + " or its templates");
    }
    const auto found = program_.findByName(name);
    if (found.size() > 1) {
        throw ScriptError("@" + excerptWord(name) + " is ambiguous: " + std::to_string(found.size()) +
                          " objects have that name");
    }
    return found.empty() ? Object{} : found.front();
}

Object Evaluator::tagged(const std::string& head) const {
    // The first colon splits the head, so colons of a nested reference stay in the selector. For
    // "#Enemy:newest" it is at 6, giving the tag "Enemy" and the selector "newest"; nothing after
    // the colon counts as no selector.
    const std::size_t colon = head.find(':');
    const std::string tag = head.substr(1, colon == std::string::npos ? std::string::npos : colon - 1);
    const std::string selector = colon == std::string::npos ? "" : head.substr(colon + 1);
    if (tag.empty())
        throw ScriptError("malformed reference " + excerptWord(head) + " (use #tag, #tag:newest or #tag:nearest(REF))");
    const std::vector<Object> objects = program_.objects();

    if (selector.empty()) {
        // Hidden objects are passed over, and a tag that no shown object bears gives none, not an
        // error.
        Object found;
        int shown = 0;
        for (const Object& o : objects) {
            if (o.tag() == tag && o.active()) {
                ++shown;
                found = o;
            }
        }
        if (shown > 1) {
            throw ScriptError("#" + excerptWord(tag) + " is ambiguous: " + std::to_string(shown) +
                              " shown objects bear that tag (#" + excerptWord(tag) + ":newest or #" + excerptWord(tag) +
                              ":nearest(REF) picks one)");
        }
        return found;
    }
    if (selector == "newest") {
        // Going backwards finds the newest only because objects() lists objects in the order they
        // were built. Hidden ones count here.
        for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
            if (it->tag() == tag) return *it;
        }
        return {};
    }
    const std::string open = "nearest(";
    // The size test asks for at least one character between the parentheses, so "nearest()" falls
    // through to the error at the end.
    if (selector.rfind(open, 0) == 0 && selector.size() > open.size() + 1 && selector.back() == ')') {
        const std::string inner = selector.substr(open.size(), selector.size() - open.size() - 1);
        // The inner reference gets a full walk, so it may follow links or hold another
        // nearest(...).
        const Walk from = walk(inner, {});
        if (!from.isObject) throw ScriptError(excerptWord(head) + ": " + excerptWord(inner) + " is not an object");
        const Object origin = objectIn(from.result);
        if (!origin) return {};
        const Vec3 at = origin.position();
        Object best;
        double bestDistance = 0.0;
        for (const Object& o : objects) {
            if (o.tag() != tag || !o.active() || o == origin) continue;
            const Vec3 p = o.position();
            const double dx = static_cast<double>(p.x) - static_cast<double>(at.x);
            const double dy = static_cast<double>(p.y) - static_cast<double>(at.y);
            // Squared distances order the same way as distances, so no root is needed: offsets
            // (3,4) give 25 and beat (0,6) with 36. The strict comparison below keeps the earlier
            // object on a tie.
            const double d = dx * dx + dy * dy;
            if (!best || d < bestDistance) {
                best = o;
                bestDistance = d;
            }
        }
        return best;
    }
    throw ScriptError("unknown choice :" + excerptWord(selector) + " in " + excerptWord(head) + " (#" +
                      excerptWord(tag) + ", #" + excerptWord(tag) + ":newest or #" + excerptWord(tag) +
                      ":nearest(REF))");
}

// Slots are searched upwards, so the lowest one wins when the object carries several of the type.
std::optional<std::size_t> Evaluator::slotOf(const Object& o, const std::string& typeName) const {
    for (std::size_t s = 0; s < o.componentCount(); ++s) {
        const ComponentType* t = program_.componentType(o, s);
        if (t && t->name == typeName) return s;
    }
    return std::nullopt;
}

// Counts components, not objects, so two on one object are ambiguous as well, and hidden objects
// are included. `slot` is left as it was when none is found.
Object Evaluator::onlyComponent(const std::string& typeName, std::size_t& slot) const {
    if (!registry_.find(typeName)) throw ScriptError("unknown component " + excerptWord(typeName));
    Object found;
    int count = 0;
    for (const Object& o : program_.objects()) {
        for (std::size_t s = 0; s < o.componentCount(); ++s) {
            const ComponentType* t = program_.componentType(o, s);
            if (t && t->name == typeName) {
                ++count;
                found = o;
                slot = s;
            }
        }
    }
    if (count > 1) {
        throw ScriptError("%" + excerptWord(typeName) + " is ambiguous: " + std::to_string(count) +
                          " such components are loaded");
    }
    return found;
}

Result Evaluator::readField(const Object& o, const ComponentType& type, std::optional<std::size_t> slot,
                            const std::string& segment, FieldPlace* place) const {
    std::string name;
    std::optional<std::size_t> index;
    if (!splitIndex(segment, name, index)) throw ScriptError("malformed field " + excerptWord(segment));
    const FieldDesc* f = type.field(name);
    if (!f) throw ScriptError(excerptWord(type.name) + " has no field " + excerptWord(name));
    if (index && !isListKind(f->kind))
        throw ScriptError(excerptWord(type.name) + "." + excerptWord(name) + " is not a list");
    // Set before the early return below, because walk reads place.field->kind even when there is
    // no object.
    if (place) place->field = f;
    Result out;
    if (!o || !slot) return out;  // a missing object reads as none
    const Component* c = o.componentAt(*slot);
    // A list without an index is read whole, item by item.
    if (isListKind(f->kind) && !index) {
        out.isList = true;
        for (std::size_t i = 0; i < f->size(*c); ++i) out.items.push_back(f->read(*c, i));
        return out;
    }
    // A field that is no list is read at index 0.
    out.value = f->read(*c, index.value_or(0));
    return out;
}

Result Evaluator::property(const Object& o, const std::string& name, std::span<const Word> after) const {
    Result out;
    if (!o) return out;  // a missing object reads as none
    if (name == "flag") {
        // walk has made sure that exactly one word follows `flag`.
        const std::string& flag = after.front().text;
        const Animator* a = o.animator();
        // A missing animator is an error, whereas a missing label, image or sound below leaves the
        // value unset.
        if (!a) throw ScriptError(excerptWord(o.name()) + " has no animation state machine");
        if (!a->hasFlag(flag))
            throw ScriptError(excerptWord(o.name()) + "'s animation has no flag " + excerptWord(flag));
        out.value = a->flag(flag);
    } else if (name == "active") {
        out.value = o.active();
    } else if (name == "position") {
        out.value = o.position();
    } else if (name == "localposition") {
        out.value = o.localPosition();
    } else if (name == "tag") {
        out.value = o.tag();
    } else if (name == "name") {
        out.value = o.name();
    } else if (name == "picture") {
        out.value = o.picture();
    } else if (name == "text") {
        if (o.label()) out.value = o.label()->text;
    } else if (name == "fill") {
        if (o.image()) out.value = o.image()->fill();
    } else if (name == "enabled") {
        // The image takes precedence: on an object with both, the button's state is not consulted.
        if (o.image()) {
            out.value = o.image()->enabled;
        } else if (o.button()) {
            out.value = o.button()->interactable;
        }
    } else if (name == "playing") {
        if (o.sound()) out.value = o.sound()->playing;
    }
    return out;
}

}  // namespace wr::scenario
