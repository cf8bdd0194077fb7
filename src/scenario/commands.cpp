/*
 * Carries out the lines of a scenario script by looking the first word up in a table and passing
 * the rest to that command's handler. Handlers for input (key, click, call, contact) only add to
 * scenario.next, while frames and wait run frames; others act at once on the store, objects or
 * fields, or read values back. Bad input ends in a ScriptError, and a value that differs from the
 * expected one in an ExpectationFailed. checkLength is a separate pass over all lines that adds up
 * their frames without running anything.
 */
#include "scenario/commands.hpp"

#include <charconv>
#include <cmath>
#include <optional>
#include <ostream>

#include "engine/base/excerpt.hpp"
#include "scenario/errors.hpp"
#include "scenario/scenario.hpp"
#include "scenario/value_text.hpp"
#include "engine/runtime/program.hpp"
#include "engine/runtime/registry.hpp"

namespace wr::scenario {

namespace {

using Words = std::span<const Word>;

// A value of one or more words in a message: as written when it reads as it is, else as an
// excerpt.
std::string shownValue(const std::string& text) {
    std::string quoted = excerpt(text);
    // Two characters more than the text means that only the quotes were added, so the bare text
    // reads as it is: abc has 3 characters and its quoted form 5. With any other length the
    // excerpt is shown.
    return quoted.size() == text.size() + 2 ? text : quoted;
}

// The frames a `frames N` line runs; none when N is not a number of frames.
std::optional<std::uint64_t> framesOf(const std::string& text) {
    std::uint64_t n = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), n);
    // For an unsigned type from_chars takes no sign and no leading space, and it reports overflow
    // through ec. The r.ptr test refuses trailing text: 12x reads as 12 but stops before the x.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || n > kMaxFrames) return std::nullopt;
    return n;
}

// The frames a `wait SECONDS` line runs: ceil(seconds x 60). The seconds are read as a 32-bit
// float, which lies a little off the decimal text (0.3 reads as 0.300000012): what lies
// within a thousandth of a frame of a whole number of frames counts as that number, so
// `wait 0.3` runs 18 frames.
std::optional<std::uint64_t> waitOf(const std::string& text) {
    float seconds = 0.0f;
    // The comparisons are written as negated conditions so that NaN, which fails every ordered
    // comparison, is refused as well.
    if (!parseFloat(text, seconds) || !(seconds >= 0.0f) || !(static_cast<double>(seconds) <= kMaxWaitSeconds)) {
        return std::nullopt;
    }
    // Zero seconds give ceil(-0.001), a negative zero that converts to 0 frames; 0.01 seconds are
    // 0.6 frames, and ceil(0.599) runs 1.
    return static_cast<std::uint64_t>(std::ceil(static_cast<double>(seconds) * 60.0 - 1e-3));
}

void frames(Scenario& s, Words w) {
    const std::optional<std::uint64_t> n = framesOf(w[0].text);
    if (!n) {
        throw ScriptError("frames: expected a whole number of frames from 0 to " + std::to_string(kMaxFrames) +
                          " (a day), got " + excerptWord(w[0].text));
    }
    s.runFrames(*n);
}

void wait(Scenario& s, Words w) {
    const std::optional<std::uint64_t> n = waitOf(w[0].text);
    if (!n) {
        throw ScriptError("wait: expected seconds from 0 to " + formatFloat(static_cast<float>(kMaxWaitSeconds)) +
                          " (a day), got " + excerptWord(w[0].text));
    }
    s.runFrames(*n);
}

void load(Scenario& s, Words w) {
    std::int32_t n = 0;
    if (!parseInt(w[0].text, n)) throw ScriptError("load: expected a scene index, got " + excerptWord(w[0].text));
    if (!s.program.catalog().scene(n)) throw ScriptError("load: there is no scene " + excerptWord(w[0].text));
    s.program.requestScene(n);
}

// Each typed branch parses the value completely before it touches the store, so a line that fails
// leaves the key as it was.
void store(Scenario& s, Words w) {
    const std::string& key = w[0].text;
    const std::string& type = w[1].text;
    const std::string& value = w[2].text;
    if (type == "int") {
        std::int32_t i = 0;
        if (!parseInt(value, i)) throw ScriptError("store: expected an integer, got " + excerptWord(value));
        s.program.store().setInt(key, i);
    } else if (type == "float") {
        float f = 0;
        if (!parseFloat(value, f)) throw ScriptError("store: expected a number, got " + excerptWord(value));
        // Tested apart from the parse so that an infinity or NaN gets its own message instead of
        // being called no number.
        if (!std::isfinite(f)) {
            throw ScriptError("store: the store keeps finite numbers only, not " + excerptWord(value));
        }
        s.program.store().setFloat(key, f);
    } else if (type == "string") {
        s.program.store().setString(key, value);
    } else {
        throw ScriptError("store: the type is int, float or string, not " + excerptWord(type));
    }
    s.program.flush();
}

void unstore(Scenario& s, Words w) {
    s.program.store().erase(w[0].text);
    s.program.flush();
}

void key(Scenario& s, Words w) {
    const std::optional<Key> k = keyFromName(w[0].text);
    if (!k)
        throw ScriptError("key: unknown key " + excerptWord(w[0].text) +
                          " (Down, Up, Left, Right, Space, Escape, Return, A-Z)");
    if (w[1].text == "press") {
        s.next.keys.press(*k);
    } else if (w[1].text == "release") {
        s.next.keys.release(*k);
    } else {
        throw ScriptError("key: expected press or release, got " + excerptWord(w[1].text));
    }
}

void click(Scenario& s, Words w) {
    const Object o = s.evaluator.object(w[0].text);
    if (!o.button()) throw ScriptError("click: " + excerptWord(w[0].text) + " is not a button");
    s.next.clicks.push_back(o);
}

// The last word is the Component.action in both forms; a word before it names the object. Without
// that word, the component type alone has to lead to the target. Type and action are looked up
// first, so a misspelt name is reported before any object is searched for.
void call(Scenario& s, Words w) {
    const std::string& def = w.back().text;
    // The split is at the first dot, so whatever follows it, further dots included, belongs to the
    // action name.
    const std::size_t dot = def.find('.');
    if (dot == std::string::npos) throw ScriptError("call: expected Component.action, got " + excerptWord(def));
    const std::string typeName = def.substr(0, dot);
    const std::string actionName = def.substr(dot + 1);
    const ComponentType* type = s.registry.find(typeName);
    if (!type) throw ScriptError("call: unknown component " + excerptWord(typeName));
    const ActionDesc* action = type->action(actionName);
    if (!action)
        throw ScriptError("call: " + excerptWord(typeName) + " has no button action " + excerptWord(actionName));
    Object target;
    std::size_t slot = 0;
    if (w.size() == 2) {
        target = s.evaluator.object(w[0].text);
        const auto found = s.evaluator.slotOf(target, typeName);
        if (!found) throw ScriptError("call: " + excerptWord(w[0].text) + " carries no " + excerptWord(typeName));
        slot = *found;
    } else {
        // This lookup is handed slot to fill in, as the queued call needs both the object and the
        // component's place on it.
        target = s.evaluator.onlyComponent(typeName, slot);
        if (!target) throw ScriptError("call: no " + excerptWord(typeName) + " in the loaded scene");
    }
    s.next.calls.push_back({target, slot, action});
}

void contact(Scenario& s, Words w) {
    const Object o = s.evaluator.object(w[0].text);
    // With other words refused here, the comparison with begin further down can only be false for
    // end.
    if (w[1].text != "begin" && w[1].text != "end")
        throw ScriptError("contact: expected begin or end, got " + excerptWord(w[1].text));
    s.next.contacts.push_back({o, w[1].text == "begin", w[2].text});
}

void show(Scenario& s, Words w) { s.evaluator.object(w[0].text).show(); }
void hide(Scenario& s, Words w) { s.evaluator.object(w[0].text).hide(); }

// --- set ---

// Hands the one object a `set` names to FieldDesc::apply, which takes scene links.
class OneLink : public LinkResolver {
public:
    explicit OneLink(Object o) : object_(o) {}
    // setComponentField writes index 0 for an object it has found and -1 for none, so none
    // resolves to an empty Object.
    Object object(const ObjectLink& link) const override { return link.index == 0 ? object_ : Object{}; }

private:
    Object object_;
};

// Completes the message "takes ..., not ..." in setComponentField. That function turns lists away
// before it asks for this text, so the default is there for the remaining kinds.
const char* writtenAs(FieldKind kind) {
    switch (kind) {
        case FieldKind::Int: return "an integer";
        case FieldKind::Float: return "a number";
        case FieldKind::Bool: return "true or false";
        case FieldKind::String: return "a string";
        case FieldKind::Point: return "a point (x, y)";
        case FieldKind::ObjectRef: return "a reference to an object, or none";
        case FieldKind::TemplateRef: return "a template's name, or none";
        default: return "a list";
    }
}

// Reads the value according to the field's kind into a FieldValue and applies it as the last step.
// Every refusal is thrown before that step, so a bad value leaves the field unchanged.
void setComponentField(Scenario& s, const std::string& path, Words value) {
    const FieldPlace place = s.evaluator.field(path);
    const FieldDesc& f = *place.field;
    if (isListKind(f.kind)) {
        throw ScriptError("set: " + excerptWord(path) +
                          " is a list; lists cannot be set (int, float, bool, string, point, "
                          "object and template fields can)");
    }
    const std::string text = joinWords(value);
    // Only builds the error; each caller throws it. The text is put together on failure alone.
    auto bad = [&]() {
        return ScriptError("set: " + excerptWord(path) + " takes " + writtenAs(f.kind) + ", not " + shownValue(text));
    };
    // A point may be written with spaces, as in (1, 2), and then arrives as two words; its case
    // parses the joined text. Other kinds take exactly one word.
    if (f.kind != FieldKind::Point && value.size() != 1) throw bad();
    const std::string& word = value[0].text;
    // Quoting tells a name from the keyword: none clears a reference, while "none" in quotes looks
    // for something of that name.
    const bool none = !value[0].quoted && word == "none";

    FieldValue v;
    Object linked;
    switch (f.kind) {
        case FieldKind::Int: {
            std::int32_t i = 0;
            if (!parseInt(word, i)) throw bad();
            v = i;
            break;
        }
        case FieldKind::Float: {
            float x = 0;
            if (!parseFloat(word, x)) throw bad();
            v = x;
            break;
        }
        case FieldKind::Bool: {
            bool b = false;
            if (!parseBool(word, b)) throw bad();
            v = b;
            break;
        }
        case FieldKind::String: v = word; break;
        case FieldKind::Point: {
            std::vector<float> xy;
            // The count is checked as well because the field holds a Vec2: a point with three
            // numbers must not lose its last one silently.
            if (!parsePoint(text, xy) || xy.size() != 2) throw bad();
            v = Vec2{xy[0], xy[1]};
            break;
        }
        case FieldKind::ObjectRef:
            if (!none) linked = s.evaluator.object(word);
            // The link carries only an index; the object itself travels in linked, and OneLink
            // joins the two again during apply.
            v = ObjectLink{none ? -1 : 0, {}};
            break;
        case FieldKind::TemplateRef: {
            const TreeDef* t = none ? nullptr : s.program.catalog().findTemplate(word);
            // A null t has two meanings, kept apart by none: cleared on purpose, or a name that
            // the catalog does not have.
            if (!none && !t) throw ScriptError("set: there is no template " + excerptWord(word));
            v = TemplateLink{t};
            break;
        }
        default: throw bad();
    }
    // The OneLink is a temporary that ends with this statement, so it can serve apply only while
    // the call runs.
    f.apply(*place.object.componentAt(place.slot), v, OneLink(linked));
}

void set(Scenario& s, Words w) {
    const std::string& target = w[0].text;
    const Words value = w.subspan(1);
    // One of these three characters at the front marks a path that starts at an object; any other
    // target is looked up as a class-level field. The empty test has to come first, since a quoted
    // word could be empty.
    if (!target.empty() && (target[0] == '@' || target[0] == '#' || target[0] == '%')) {
        setComponentField(s, target, value);
        return;
    }
    const auto field = s.registry.findClassField(s.program, target);
    if (!field) throw ScriptError("set: unknown class-level field " + excerptWord(target));
    const std::string& v = value[0].text;
    // Visits the pointer held in field->ref and picks the parser by the type it points to; types
    // other than string, bool and float go to parseInt. The parser is given the field itself, with
    // no copy in between.
    auto parse = [&](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        if constexpr (std::is_same_v<T, std::string>) {
            *p = v;
            return true;
        } else if constexpr (std::is_same_v<T, bool>) {
            return parseBool(v, *p);
        } else if constexpr (std::is_same_v<T, float>) {
            return parseFloat(v, *p);
        } else {
            return parseInt(v, *p);
        }
    };
    // The word count is tested first, so a value of several words is refused without the field
    // being touched.
    const bool ok = value.size() == 1 && std::visit(parse, field->ref);
    if (!ok) throw ScriptError("set: " + shownValue(joinWords(value)) + " is not a value for " + excerptWord(target));
}

// --- reading back ---

void print(Scenario& s, Words w) {
    // Evaluated before anything is written, so an expression that throws leaves no half line in
    // the output.
    const Result r = s.evaluator.evaluate(w);
    s.out << joinWords(w) << " = " << formatResult(r) << '\n';
}

void expect(Scenario& s, Words w) {
    // The value is the last word, or a point written with spaces: (1, 2, 0).
    auto opens = [&](std::size_t i) { return !w[i].quoted && !w[i].text.empty() && w[i].text.front() == '('; };
    // Words here exclude the command's name. For EXPR (1, 2, 0) they are EXPR, "(1,", "2," and
    // "0)": the search starts at index 3, walks back to index 1, finds the bracket there and
    // leaves EXPR alone as the expression. It never goes below 1, so the expression keeps at least
    // one word.
    std::size_t valueAt = w.size() - 1;
    if (!w.back().quoted && !w.back().text.empty() && w.back().text.back() == ')') {
        while (valueAt > 1 && !opens(valueAt)) --valueAt;
        // No word opens the bracket, so the closing one is just part of an ordinary last word.
        if (!opens(valueAt)) valueAt = w.size() - 1;
    }
    const Words value = w.subspan(valueAt);
    const std::string expected = value.size() == 1 ? value[0].text : joinWords(value);
    const Result r = s.evaluator.evaluate(w.first(valueAt));
    bool equal = false;
    std::string parseError;
    // A false return means the expected text could not be compared with the result at all, which
    // is a mistake in the script. A comparison that worked but found a difference throws the other
    // type below, so a catcher can tell the two apart.
    if (!sameAs(r, expected, w.back().quoted, equal, parseError)) throw ScriptError("expect: " + parseError);
    if (!equal) throw ExpectationFailed("expected " + shownValue(joinWords(value)) + ", got " + formatResult(r));
}

constexpr std::size_t kAny = Command::kAny;

// The two numbers are the fewest and the most words after the command's name. Handlers index their
// words without checking, so a minimum must cover every index its handler uses: store reads w[2]
// and needs 3. The order is also the one in which an unknown command's message lists the names.
constexpr Command kCommands[] = {
    {"frames", "frames N", 1, 1, frames},
    {"wait", "wait SECONDS", 1, 1, wait},
    {"load", "load N", 1, 1, load},
    {"store", "store KEY int|float|string VALUE", 3, 3, store},
    {"unstore", "unstore KEY", 1, 1, unstore},
    {"key", "key NAME press|release", 2, 2, key},
    {"click", "click REF", 1, 1, click},
    {"call", "call [REF] Component.action", 1, 2, call},
    {"contact", "contact REF begin|end TAG", 3, 3, contact},
    {"show", "show REF", 1, 1, show},
    {"hide", "hide REF", 1, 1, hide},
    {"set", "set Class.field|REF.Component.field VALUE", 2, kAny, set},
    {"print", "print EXPR", 1, kAny, print},
    {"expect", "expect EXPR VALUE", 2, kAny, expect},
};

}  // namespace

std::span<const Command> commandTable() { return kCommands; }

// Returns false at the first line whose running total passes the limit and describes it in error;
// on success error is left untouched. Lines it cannot count are skipped here, not reported.
bool checkLength(const std::vector<Line>& lines, std::string& error) {
    std::uint64_t total = 0;
    for (const Line& line : lines) {
        if (line.words.size() != 2 || line.words[0].quoted) continue;
        const std::string& name = line.words[0].text;
        // A line that is not a number of frames stops the script when it comes.
        std::optional<std::uint64_t> n;
        if (name == "frames") n = framesOf(line.words[1].text);
        if (name == "wait") n = waitOf(line.words[1].text);
        if (!n) continue;
        total += *n;  // each at most a day: no overflow
        if (total > kMaxFrames) {
            error = "line " + std::to_string(line.number) + ": by this line the script runs " + std::to_string(total) +
                    " frames, more than a day (" + std::to_string(kMaxFrames) + ") in all";
            return false;
        }
    }
    return true;
}

// Expects a line with at least one word, as front() on an empty vector is undefined. Errors from
// the handler pass through to the caller.
void runCommand(Scenario& scenario, const Line& line) {
    const std::string& name = line.words.front().text;
    for (const Command& c : kCommands) {
        if (c.name != name) continue;
        const std::size_t n = line.words.size() - 1;
        if (n < c.minWords || n > c.maxWords) throw ScriptError("usage: " + std::string(c.usage));
        // The handler gets a view into line.words, not a copy, so the line has to outlive the
        // call.
        c.run(scenario, Words(line.words).subspan(1));
        return;
    }
    // Reached only when no name in the table matched.
    std::string known;
    for (const Command& c : kCommands) known += (known.empty() ? "" : ", ") + std::string(c.name);
    throw ScriptError("unknown command " + excerptWord(name) + " (" + known + ")");
}

}  // namespace wr::scenario
