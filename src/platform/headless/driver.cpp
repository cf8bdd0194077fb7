/*
 * Plays the game from a text script with no display and turns the outcome into an exit status. The
 * options name a script, a data folder and a save folder; the script is split and the data loaded
 * before the Program is built. Scenario then carries out the script line by line. Key, click, call
 * and contact commands gather input that reaches the game with the next frame run, while show,
 * hide, set and store act at once. The print and expect commands read the game's state through one
 * shared expression evaluator.
 */
#include "platform/headless/driver.hpp"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <unistd.h>

#include "platform/animator.hpp"
#include "platform/headless/script.hpp"
#include "platform/headless/value_text.hpp"
#include "platform/program.hpp"
#include "platform/registry.hpp"
#include "platform/save_file.hpp"
#include "platform/scene_loader.hpp"
#include "platform/sound.hpp"
#include "platform/ui.hpp"
#include "state/shared_fields.hpp"

namespace wr {

namespace {

using headless::Line;
using headless::Result;
using headless::Word;

struct ScriptError {
    std::string message;
};

// Empty pieces are kept: "a..b" gives "a", "" and "b". The result holds at least one piece, even
// for an empty string, and resolveRef relies on that when it reads segs[0].
std::vector<std::string> splitDots(const std::string& s) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (true) {
        const std::size_t dot = s.find('.', pos);
        out.push_back(s.substr(pos, dot == std::string::npos ? std::string::npos : dot - pos));
        if (dot == std::string::npos) break;
        pos = dot + 1;
    }
    return out;
}

// "hearts[2]" -> "hearts", 2
bool splitIndex(const std::string& seg, std::string& name, std::optional<std::size_t>& index) {
    const std::size_t open = seg.find('[');
    if (open == std::string::npos) {
        name = seg;
        index.reset();
        return true;
    }
    // A '[' was found, so the segment is not empty and back() is valid. With ']' as the last
    // character the length is at least open + 2, so the subtraction below cannot wrap: "hearts[2]"
    // has 9 characters and open 6, which leaves 1 character, "2".
    if (seg.back() != ']') return false;
    name = seg.substr(0, open);
    std::int32_t i = 0;
    if (!headless::parseInt(seg.substr(open + 1, seg.size() - open - 2), i) || i < 0) return false;
    index = static_cast<std::size_t>(i);
    return true;
}

// Carries out script lines against a running Program. It keeps references to the program, the
// registry and the output stream, so all three must outlive it. Input still waiting when the
// script ends is dropped, because no further frame is run for it.
class Scenario {
public:
    Scenario(Program& program, const ComponentRegistry& registry, std::ostream& out)
        : program_(program), registry_(registry), out_(out) {}

    // The newest log line, written by the log sink that runHeadless installs and read by the
    // `lastlog` expression. It stays empty until something is logged.
    std::string lastLog;

    // 0: done; 1: an expectation failed; 2: a bad script. `message` says what happened.
    int run(const std::vector<Line>& lines, std::string& message) {
        // The first line with a status other than 0 ends the script; later lines are not carried
        // out.
        for (const Line& line : lines) {
            line_ = line.number;
            std::string error;
            const int status = command(line, error);
            if (status != 0) {
                message = "line " + std::to_string(line.number) + ": " + error;
                return status;
            }
        }
        return 0;
    }

private:
    // --- commands ---

    int command(const Line& line, std::string& error) {
        const auto& w = line.words;
        // The first word is read without a check, so a Line must hold at least one word.
        const std::string& verb = w[0].text;
        // Counts the verb as well: `key Down press` needs 3. On a mismatch it fills in the usage
        // text, and the caller returns status 2.
        auto need = [&](std::size_t n, const char* usage) {
            if (w.size() != n) {
                error = std::string("usage: ") + usage;
                return false;
            }
            return true;
        };

        if (verb == "frames") {
            std::int32_t n = 0;
            if (!need(2, "frames N")) return 2;
            if (!headless::parseInt(w[1].text, n) || n < 0) return bad(error, "frames: expected a whole number of frames, got " + w[1].text);
            // `frames 0` is accepted; it runs nothing and leaves the waiting input in place for a
            // later frame.
            runFrames(static_cast<std::uint64_t>(n));
            return 0;
        }
        if (verb == "wait") {
            float s = 0;
            if (!need(2, "wait SECONDS")) return 2;
            // Written as !(s >= 0) so that NaN is refused together with negative numbers. Infinity
            // has to be refused too, since it could not be converted to a frame count.
            if (!headless::parseFloat(w[1].text, s) || !(s >= 0) || !std::isfinite(s)) return bad(error, "wait: expected seconds, got " + w[1].text);
            // Counts 60 frames to the second and rounds up, so part of a frame costs a whole one:
            // 0.25 s gives 15 frames, and 0.01 s gives 0.6 and so 1. For 0 s the small subtraction
            // still rounds up to 0, and no frame runs.
            runFrames(static_cast<std::uint64_t>(std::ceil(static_cast<double>(s) * 60.0 - 1e-9)));
            return 0;
        }
        if (verb == "load") {
            std::int32_t n = 0;
            if (!need(2, "load N")) return 2;
            if (!headless::parseInt(w[1].text, n)) return bad(error, "load: expected a scene index, got " + w[1].text);
            // Checked here so that a wrong index ends the script with its line number instead of
            // reaching the program as a request.
            if (!program_.catalog().scene(n)) return bad(error, "load: there is no scene " + w[1].text);
            program_.requestScene(n);
            return 0;
        }
        if (verb == "store") {
            if (!need(4, "store KEY int|float|string VALUE")) return 2;
            const std::string& key = w[1].text;
            const std::string& type = w[2].text;
            const std::string& value = w[3].text;
            // Numbers are parsed before the store is touched, so a value that cannot be read
            // leaves the key as it was.
            if (type == "int") {
                std::int32_t i = 0;
                if (!headless::parseInt(value, i)) return bad(error, "store: expected an integer, got " + value);
                program_.store().setInt(key, i);
            } else if (type == "float") {
                float f = 0;
                if (!headless::parseFloat(value, f)) return bad(error, "store: expected a number, got " + value);
                program_.store().setFloat(key, f);
            } else if (type == "string") {
                program_.store().setString(key, value);
            } else {
                return bad(error, "store: the type is int, float or string, not " + type);
            }
            program_.flush();
            return 0;
        }
        if (verb == "key") {
            if (!need(3, "key NAME press|release")) return 2;
            // Presses and releases collect in the waiting input. A press and a release with no
            // frame run between them therefore arrive together in the same frame.
            const std::optional<Key> key = keyFromName(w[1].text);
            if (!key) return bad(error, "key: unknown key " + w[1].text + " (Down, Up, Left, Right, Space, Escape, Return, A-Z)");
            if (w[2].text == "press") {
                next_.keys.press(*key);
            } else if (w[2].text == "release") {
                next_.keys.release(*key);
            } else {
                return bad(error, "key: expected press or release, got " + w[2].text);
            }
            return 0;
        }
        if (verb == "click") {
            if (!need(2, "click REF")) return 2;
            Object o;
            if (!commandRef(w[1].text, o, error)) return 2;
            if (!o.button()) return bad(error, "click: " + w[1].text + " is not a button");
            // The reference is resolved now, while the click itself waits for the next frame. What
            // counts is the object found at this point in the script, not what the name would find
            // later.
            next_.clicks.push_back(o);
            return 0;
        }
        if (verb == "call") {
            if (w.size() != 2 && w.size() != 3) return bad(error, "usage: call [REF] Component.action");
            const std::string& def = w.back().text;
            const std::size_t dot = def.find('.');
            if (dot == std::string::npos) return bad(error, "call: expected Component.action, got " + def);
            const std::string typeName = def.substr(0, dot);
            const std::string actionName = def.substr(dot + 1);
            const ComponentType* type = registry_.find(typeName);
            if (!type) return bad(error, "call: unknown component " + typeName);
            const ActionDesc* action = type->action(actionName);
            if (!action) return bad(error, "call: " + typeName + " has no button action " + actionName);
            Object target;
            std::size_t slot = 0;
            // With a REF, the first component of that type on the object is called. Without one,
            // the type must occur exactly once among the loaded objects: onlyComponent refuses
            // several, but reports none as success with an empty object, hence the extra test on
            // `target`.
            if (w.size() == 3) {
                if (!commandRef(w[1].text, target, error)) return 2;
                if (!slotOf(target, typeName, slot)) return bad(error, "call: " + w[1].text + " carries no " + typeName);
            } else {
                if (!onlyComponent(typeName, target, slot, error)) return 2;
                if (!target) return bad(error, "call: no " + typeName + " in the loaded scene");
            }
            next_.calls.push_back({target, slot, action});
            return 0;
        }
        if (verb == "contact") {
            if (!need(4, "contact REF begin|end TAG")) return 2;
            Object o;
            if (!commandRef(w[1].text, o, error)) return 2;
            if (w[2].text != "begin" && w[2].text != "end") return bad(error, "contact: expected begin or end, got " + w[2].text);
            // The tag is passed on as written; nothing here compares it with the tags in use, so a
            // misspelt one is queued like any other.
            next_.contacts.push_back({o, w[2].text == "begin", w[3].text});
            return 0;
        }
        if (verb == "show" || verb == "hide") {
            if (!need(2, "show|hide REF")) return 2;
            Object o;
            if (!commandRef(w[1].text, o, error)) return 2;
            // Takes effect at once, ahead of input that was queued by earlier lines and still
            // waits for a frame.
            o.setActive(verb == "show");
            return 0;
        }
        if (verb == "set") {
            if (!need(3, "set Class.field VALUE")) return 2;
            auto field = findSharedField(program_.shared(), w[1].text);
            if (!field) return bad(error, "set: unknown class-level field " + w[1].text);
            const std::string& v = w[2].text;
            // The field's own type picks the parser. A string takes the word as it is, while the
            // others can fail and then end the script. A type added to the field variant lands in
            // the parseInt branch unless it gets a branch of its own.
            bool ok = std::visit(
                [&](auto* p) {
                    using T = std::remove_pointer_t<decltype(p)>;
                    if constexpr (std::is_same_v<T, std::string>) {
                        *p = v;
                        return true;
                    } else if constexpr (std::is_same_v<T, bool>) {
                        return headless::parseBool(v, *p);
                    } else if constexpr (std::is_same_v<T, float>) {
                        return headless::parseFloat(v, *p);
                    } else {
                        return headless::parseInt(v, *p);
                    }
                },
                field->ref);
            if (!ok) return bad(error, "set: " + v + " is not a value for " + w[1].text);
            return 0;
        }
        if (verb == "print") {
            if (w.size() < 2) return bad(error, "usage: print EXPR");
            Result r;
            if (!evaluate(w, 1, w.size(), r, error)) return 2;
            out_ << headless::joinWords(w, 1, w.size()) << " = " << headless::formatResult(r) << '\n';
            return 0;
        }
        if (verb == "expect") {
            if (w.size() < 3) return bad(error, "usage: expect EXPR VALUE");
            // The value is the last word, or a point written with spaces: (1, 2, 0).
            std::size_t valueAt = w.size() - 1;
            // For `expect @Cat.position (1, 2, 0)` the words 2 to 4 are "(1,", "2," and "0)": the
            // search starts at 4, walks back to the word that opens with '(' and stops at 2. It
            // never goes below 2, so the expression keeps at least one word. If no opening word is
            // found, the last word alone is the value.
            if (!w.back().quoted && !w.back().text.empty() && w.back().text.back() == ')') {
                while (valueAt > 2 && w[valueAt].text.front() != '(') --valueAt;
                if (w[valueAt].text.front() != '(') valueAt = w.size() - 1;
            }
            std::string expected = valueAt == w.size() - 1 ? w.back().text : headless::joinWords(w, valueAt, w.size());
            Result r;
            if (!evaluate(w, 1, valueAt, r, error)) return 2;
            bool equal = false;
            std::string parseError;
            // Two kinds of failure are kept apart: a value that cannot be compared with the result
            // is a bad script, status 2, while a readable value that differs is a failed
            // expectation, status 1.
            if (!headless::sameAs(r, expected, w.back().quoted, equal, parseError)) return bad(error, "expect: " + parseError);
            if (!equal) {
                error = "expected " + headless::joinWords(w, valueAt, w.size()) + ", got " + headless::formatResult(r);
                return 1;
            }
            return 0;
        }
        return bad(error, "unknown command " + verb +
                              " (frames, wait, load, store, key, click, call, contact, show, hide, set, print, expect)");
    }

    // Stores the message and returns the bad-script status, so a command can report and leave in
    // one statement.
    static int bad(std::string& error, const std::string& message) {
        error = message;
        return 2;
    }

    void runFrames(std::uint64_t n) {
        for (std::uint64_t i = 0; i < n; ++i) {
            // The waiting input goes to the first frame alone and is then cleared. After `key Down
            // press`, `frames 3` gives the press to frame one and empty input to the other two.
            program_.frame(next_);
            next_ = FrameInput{};
        }
    }

    // --- references ---

    bool nameKnown(const std::string& name) const {
        // Searches the scene's definition and the templates of the whole catalog, not the live
        // objects. A name thus stays known after its object was removed or before a template was
        // spawned, and resolveRef can tell a missing object from a misspelt name.
        if (const SceneDef* s = program_.catalog().scene(program_.sceneIndex())) {
            for (const auto& o : s->tree.objects) {
                if (o.name == name) return true;
            }
        }
        for (const auto& [tname, t] : program_.catalog().templates) {
            for (const auto& o : t->objects) {
                if (o.name == name) return true;
            }
        }
        return false;
    }

    // Takes the first slot whose type name matches and leaves `slot` unchanged when there is none.
    bool slotOf(const Object& o, const std::string& typeName, std::size_t& slot) const {
        for (std::size_t s = 0; s < o.componentCount(); ++s) {
            const ComponentType* t = program_.componentType(o, s);
            if (t && t->name == typeName) {
                slot = s;
                return true;
            }
        }
        return false;
    }

    // Finds the single component of a type among the program's objects. An unknown type or more
    // than one match is an error, and two matching components on one object count as two. No match
    // is a success with an empty `obj`, so callers must test the object before they use the slot.
    bool onlyComponent(const std::string& typeName, Object& obj, std::size_t& slot, std::string& error) const {
        if (!registry_.find(typeName)) {
            error = "unknown component %" + typeName;
            return false;
        }
        int found = 0;
        for (const Object& o : program_.objects()) {
            for (std::size_t s = 0; s < o.componentCount(); ++s) {
                const ComponentType* t = program_.componentType(o, s);
                if (t && t->name == typeName) {
                    ++found;
                    obj = o;
                    slot = s;
                }
            }
        }
        if (found > 1) {
            error = "%" + typeName + " is ambiguous: " + std::to_string(found) + " such components are loaded";
            return false;
        }
        if (found == 0) obj = {};
        return true;
    }

    bool readField(const Object& o, std::size_t slot, const std::string& seg, Result& out, std::string& error) const {
        const ComponentType* type = program_.componentType(o, slot);
        std::string name;
        std::optional<std::size_t> index;
        if (!type || !splitIndex(seg, name, index)) {
            error = "malformed field " + seg;
            return false;
        }
        const FieldDesc* f = type->field(name);
        if (!f) {
            error = type->name + " has no field " + name;
            return false;
        }
        const Component* c = o.componentAt(slot);
        // A list field named without an index is read whole, as in `hearts`, while `hearts[2]`
        // reads one element. An index on a field that is not a list is refused below, so the read
        // at index 0 further down is how a plain field is read.
        if (isListKind(f->kind) && !index) {
            out.isList = true;
            for (std::size_t i = 0; i < f->size(*c); ++i) out.items.push_back(f->read(*c, i));
            return true;
        }
        if (index && !isListKind(f->kind)) {
            error = type->name + "." + name + " is not a list";
            return false;
        }
        out.value = f->read(*c, index.value_or(0));
        return true;
    }

    // Resolves the object part of a reference (segs[0], and for %Component.field segs[1]).
    // `consumed` tells how many segments it used. Leaves `obj` empty for a missing object.
    bool resolveRef(const std::vector<std::string>& segs, bool wholeIsExpression, Object& obj, std::size_t& consumed,
                    Result* fieldValue, std::string& error) const {
        const std::string& head = segs[0];
        // A reference needs its marker and at least one more character; this also covers the empty
        // piece that splitDots gives for a leading dot.
        if (head.size() < 2) {
            error = "malformed reference " + head;
            return false;
        }
        const std::string name = head.substr(1);
        consumed = 1;
        if (head[0] == '@') {
            // An unknown name is an error, but a known name without a live object gives an empty
            // `obj` and succeeds. A script can therefore expect an object to be gone and still be
            // told about a typing mistake.
            if (!nameKnown(name)) {
                error = "no object named " + name + " in scene " + std::to_string(program_.sceneIndex()) + " or its templates";
                return false;
            }
            const auto found = program_.findByName(name);
            if (found.size() > 1) {
                error = "@" + name + " is ambiguous: " + std::to_string(found.size()) + " objects have that name";
                return false;
            }
            obj = found.empty() ? Object{} : found.front();
            return true;
        }
        if (head[0] == '#') {
            // Only active objects count, so several may share the tag as long as at most one of
            // them is shown. With none shown the result is an empty object and no error, whether
            // or not the tag exists.
            int n = 0;
            obj = {};
            for (const Object& o : program_.objects()) {
                if (o.tag() == name && o.active()) {
                    ++n;
                    obj = o;
                }
            }
            if (n > 1) {
                error = "#" + name + " is ambiguous: " + std::to_string(n) + " shown objects bear that tag";
                return false;
            }
            return true;
        }
        if (head[0] == '%') {
            std::size_t slot = 0;
            if (!onlyComponent(name, obj, slot, error)) return false;
            if (segs.size() < 2) return true;
            const ComponentType* type = registry_.find(name);
            std::string fieldName;
            std::optional<std::size_t> index;
            // Component fields come before properties: a field that is called `text` hides the
            // property of that name. The type pointer needs no test, because onlyComponent has
            // already refused names that the registry lacks.
            if (!splitIndex(segs[1], fieldName, index) || !type->field(fieldName)) return true;  // a property follows
            Result r;
            if (obj && !readField(obj, slot, segs[1], r, error)) return false;
            if (!obj && !type->field(fieldName)) {
                error = name + " has no field " + fieldName;
                return false;
            }
            consumed = 2;
            // `%transisi.timeBtwSpawn` as a whole expression gives the field's value itself. In a
            // longer reference, or in a command, the field must be a link that is followed to its
            // object: `%transisi.obstacle.active` asks whether the linked object is active.
            if (wholeIsExpression && segs.size() == 2) {
                if (fieldValue) *fieldValue = r;
                obj = {};
                return true;
            }
            const Object* linked = std::get_if<Object>(&r.value);
            if (obj && !linked) {
                error = "%" + name + "." + segs[1] + " is not a link to an object";
                return false;
            }
            // When the component is not loaded there is no field to read, and the reference ends
            // in an empty object instead of an error.
            obj = linked ? *linked : Object{};
            return true;
        }
        error = "malformed reference " + head + " (use @Name, #tag or %Component)";
        return false;
    }

    // Commands need an object that exists, so an empty result, which expressions accept, is an
    // error here. The whole text must also name the object: `%transisi.obstacle` is accepted
    // through its link, while `@Cat.active` leaves one piece over and is refused.
    bool commandRef(const std::string& text, Object& obj, std::string& error) const {
        const auto segs = splitDots(text);
        std::size_t consumed = 0;
        if (!resolveRef(segs, false, obj, consumed, nullptr, error)) return false;
        if (consumed != segs.size()) {
            error = "malformed reference " + text;
            return false;
        }
        if (!obj) {
            error = "no object for " + text + " in the loaded scene";
            return false;
        }
        return true;
    }

    // --- expressions ---

    bool evaluate(const std::vector<Word>& w, std::size_t from, std::size_t to, Result& out, std::string& error) {
        // The words from `from` up to, but not including, `to` form the expression. Where the
        // object is missing, the code below returns true and leaves `out` as the caller made it,
        // which stands for none.
        const std::size_t n = to - from;
        const std::string& head = w[from].text;
        auto one = [&](const char* what) {
            if (n != 1) {
                error = std::string(what) + " takes nothing after it";
                return false;
            }
            return true;
        };
        if (head == "scene") {
            if (!one("scene")) return false;
            // A negative index means that no scene is loaded, and the expression then has no
            // value.
            if (program_.sceneIndex() < 0) {
                out.value = std::monostate{};
            } else {
                out.value = static_cast<std::int32_t>(program_.sceneIndex());
            }
            return true;
        }
        // The comma expression assigns the value and yields true. When extra words follow, the &&
        // stops before the assignment and the error set by `one` stands.
        if (head == "timescale") return one("timescale") && (out.value = program_.timeScale(), true);
        if (head == "time") return one("time") && (out.value = static_cast<float>(program_.time()), true);
        if (head == "frame") return one("frame") && (out.value = static_cast<std::int32_t>(program_.frameCount()), true);
        if (head == "lastlog") {
            if (!one("lastlog")) return false;
            out.value = lastLog;
            return true;
        }
        if (head == "saved" || head == "count") {
            if (n != 2) {
                error = head + (head == "saved" ? " KEY" : " TAG") + " takes one word";
                return false;
            }
            const std::string& arg = w[from + 1].text;
            if (head == "count") {
                out.value = static_cast<std::int32_t>(program_.countTag(arg));
                return true;
            }
            // A key that is not in the store is marked absent, apart from the empty value that a
            // missing object gives.
            const auto v = program_.store().find(arg);
            if (!v) {
                out.absent = true;
            } else {
                std::visit([&](const auto& x) { out.value = x; }, *v);
            }
            return true;
        }
        if (head.empty()) {
            error = "empty expression";
            return false;
        }
        if (head[0] != '@' && head[0] != '#' && head[0] != '%') {
            if (!one("a class-level field")) return false;
            // Class-level fields are looked up by their full text, dot included; splitDots is
            // applied to references only.
            const auto field = findSharedField(program_.shared(), head);
            if (!field) {
                error = "unknown expression " + head + " (a class-level field Class.field, saved, count, scene, time, timescale, frame, or a reference)";
                return false;
            }
            std::visit(
                [&](auto* p) {
                    if constexpr (std::is_same_v<std::remove_pointer_t<decltype(p)>, std::string>) {
                        out.value = *p;
                    } else {
                        out.value = *p;
                    }
                },
                field->ref);
            return true;
        }

        const auto segs = splitDots(head);
        Object obj;
        std::size_t consumed = 0;
        Result fieldValue;
        if (!resolveRef(segs, n == 1, obj, consumed, &fieldValue, error)) return false;
        // Matches the case in which resolveRef fills `fieldValue`: a %Component.field that is the
        // whole expression. The two conditions must change together, or the value would be lost
        // and the emptied object returned in its place.
        if (consumed == 2 && segs.size() == 2 && n == 1 && head[0] == '%') {
            out = fieldValue;
            return true;
        }
        // The pieces left over decide the meaning: none is the object itself, as in `@Cat`; one is
        // a property, as in `@Cat.position`; two are a component and its field, as in
        // `@Cat.spawnlaba.panggil`. For `%transisi.obstacle.active` two pieces are already used,
        // which leaves one.
        const std::size_t rest = segs.size() - consumed;
        if (rest == 0) {
            if (!one("a reference")) return false;
            out.value = obj;
            return true;
        }
        if (rest == 2) {
            if (!one("a component field")) return false;
            // Checked before the object, so a misspelt component is an error even while the object
            // is missing. The field's name is checked only once there is an object to read it
            // from.
            if (!registry_.find(segs[consumed])) {
                error = "unknown component " + segs[consumed];
                return false;
            }
            if (!obj) return true;  // none
            std::size_t slot = 0;
            if (!slotOf(obj, segs[consumed], slot)) {
                error = obj.name() + " carries no " + segs[consumed];
                return false;
            }
            return readField(obj, slot, segs[consumed + 1], out, error);
        }
        if (rest != 1) {
            error = "malformed expression " + head;
            return false;
        }
        const std::string& prop = segs[consumed];
        if (prop == "flag") {
            if (n != 2) {
                error = "REF.flag takes the flag's name";
                return false;
            }
            const std::string& flag = w[from + 1].text;
            if (!obj) return true;
            const Animator* a = obj.animator();
            if (!a) {
                error = obj.name() + " has no animation state machine";
                return false;
            }
            if (!a->hasFlag(flag)) {
                error = obj.name() + "'s animation has no flag " + flag;
                return false;
            }
            out.value = a->flag(flag);
            return true;
        }
        if (!one(prop.c_str())) return false;
        // Names are checked against this list before the object is, so an unknown property fails
        // for a missing object as well. Keep the list in step with the chain below: a name without
        // a branch there would read as none.
        static const char* kProps[] = {"active", "position", "localposition", "text", "fill", "enabled", "picture", "playing", "tag", "name"};
        if (std::find_if(std::begin(kProps), std::end(kProps), [&](const char* p) { return prop == p; }) == std::end(kProps)) {
            error = "unknown property " + prop + " (active, position, localposition, text, fill, enabled, picture, playing, tag, name, flag NAME, Component.field)";
            return false;
        }
        if (!obj) return true;  // a missing object reads as none
        if (prop == "active") out.value = obj.active();
        else if (prop == "position") out.value = obj.position();
        else if (prop == "localposition") out.value = obj.localPosition();
        else if (prop == "tag") out.value = obj.tag();
        else if (prop == "name") out.value = obj.name();
        else if (prop == "picture") out.value = obj.picture();
        else if (prop == "text") {
            // An object without a label reads as none, not as an empty text. Fill, enabled and
            // playing likewise stay none when the object lacks the part they ask about.
            if (obj.label()) out.value = obj.label()->text;
        } else if (prop == "fill") {
            if (obj.image()) out.value = obj.image()->fill();
        } else if (prop == "enabled") {
            // An object with both an image and a button reports the image's state; the button is
            // asked only when there is no image.
            if (obj.image()) out.value = obj.image()->enabled;
            else if (obj.button()) out.value = obj.button()->interactable;
        } else if (prop == "playing") {
            if (obj.sound()) out.value = obj.sound()->playing;
        }
        return true;
    }

    Program& program_;
    const ComponentRegistry& registry_;
    std::ostream& out_;
    // Input gathered since the last frame; runFrames hands it over and clears it.
    FrameInput next_;
    int line_ = 0;
};

// Reads the file as raw bytes, so line ends arrive unchanged. An empty file is a success with
// empty text; false means that the file could not be opened, and `out` is then left alone.
bool readText(const std::filesystem::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

std::filesystem::path makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "whisker-run-XXXXXX").string();
    // mkdtemp replaces the trailing X characters in place and creates the folder, so it needs a
    // writable string, and `pattern` then holds the real path. An empty path tells the caller that
    // it failed.
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace

int runHeadless(const HeadlessOptions& options, const ComponentRegistry& registry, std::ostream& out, std::ostream& err) {
    std::string text;
    if (!readText(options.script, text)) {
        err << options.script.string() << ": cannot read the script\n";
        return 2;
    }
    std::vector<Line> lines;
    std::string error;
    if (!headless::splitScript(text, lines, error)) {
        err << error << '\n';
        return 2;
    }

    // The data is checked whole before anything runs or any save is touched.
    Catalog catalog;
    const LoadReport report = loadCatalog(options.dataDir, registry, catalog);
    if (!report.ok) {
        err << report.error << '\n';
        return 2;
    }

    std::filesystem::path saveDir;
    bool temporary = false;
    // A folder given by the caller is kept after the run, so a later run can continue from its
    // save. Without one, each run starts in a new folder that is removed at the end.
    if (options.saveDir) {
        saveDir = *options.saveDir;
    } else {
        saveDir = makeTempDir();
        temporary = true;
        if (saveDir.empty()) {
            err << "cannot make a temporary folder for the save\n";
            return 2;
        }
    }

    int status = 0;
    {
        // The inner block closes the log and destroys the program and the save before the
        // temporary folder is removed. The save is declared ahead of the program because the
        // persist callback refers to it; destruction runs in reverse, so the save outlives the
        // program.
        SaveFile save(saveDir);
        Program program(catalog, options.seed);
        save.load(program.store(), err);
        program.persist = [&save, &err](const Store& s) { return save.save(s, err); };
        program.onFault = [&program, &err](std::string_view fault) {
            err << "frame " << program.frameCount() << ": " << fault << '\n';
        };

        std::ofstream logFile;
        if (options.logFile) logFile.open(*options.logFile);
        Scenario scenario(program, registry, out);
        // Installed after the scenario exists, since the sink writes into its `lastLog`. The line
        // is copied into a string because a view does not own its text.
        program.logSink = [&](std::string_view line) {
            scenario.lastLog = std::string(line);
            if (logFile) logFile << line << '\n';
        };

        std::string message;
        status = scenario.run(lines, message);
        // Runs for failed scripts too, and before the folder is removed, so changes made up to the
        // failing line are still handed on.
        program.flush();
        if (status != 0) err << message << '\n';
    }
    if (temporary) {
        // The overload with an error code does not throw on a file system error, so a failed
        // clean-up leaves the script's status unchanged.
        std::error_code ec;
        std::filesystem::remove_all(saveDir, ec);
    }
    return status;
}

// Turns the arguments into options and starts the run. A repeated option overwrites the earlier
// one, and an unknown option, a missing value or a missing script returns 2 before anything is
// loaded.
int headlessMain(const std::vector<std::string>& args, const ComponentRegistry& registry,
                 const std::filesystem::path& defaultData, std::ostream& out, std::ostream& err) {
    HeadlessOptions options;
    options.dataDir = defaultData;
    bool haveScript = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                err << a << " needs " << what << '\n';
                return nullptr;
            }
            // Moves `i` onto the value, so the loop goes on after it. The next argument is taken
            // whatever it looks like: `--headless --seed` makes "--seed" the script's name.
            return &args[++i];
        };
        if (a == "--headless") {
            const std::string* v = value("a script file");
            if (!v) return 2;
            options.script = *v;
            haveScript = true;
        } else if (a == "--save-dir") {
            const std::string* v = value("a folder");
            if (!v) return 2;
            options.saveDir = *v;
        } else if (a == "--data") {
            const std::string* v = value("a folder");
            if (!v) return 2;
            options.dataDir = *v;
        } else if (a == "--log") {
            const std::string* v = value("a file");
            if (!v) return 2;
            options.logFile = *v;
        } else if (a == "--seed") {
            const std::string* v = value("a number");
            if (!v) return 2;
            char* end = nullptr;
            options.seed = std::strtoull(v->c_str(), &end, 10);
            // Parsing has to reach the end of the text, so "12x" is refused. Empty text needs its
            // own test, because there the end is reached without a digit.
            if (v->empty() || *end != '\0') {
                err << "--seed needs a whole number, got " << *v << '\n';
                return 2;
            }
        } else {
            err << "unknown option " << a << " (--headless SCRIPT, --save-dir DIR, --data DIR, --seed N, --log FILE)\n";
            return 2;
        }
    }
    if (!haveScript) {
        err << "--headless needs a script file\n";
        return 2;
    }
    return runHeadless(options, registry, out, err);
}

}  // namespace wr
