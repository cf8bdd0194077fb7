#pragma once
// References and expressions of scenario scripts, read against the running program.
//
// References name one scene object; each is one word:
//   @Name                 the object of that name (an error when the name is in neither the
//                         loaded scene nor a template, or when several live objects have it)
//   #tag                  the only shown object bearing the tag
//   #tag:newest           the live object bearing the tag that was built or spawned last,
//                         shown or not
//   #tag:nearest(REF)     the shown object bearing the tag nearest to the object REF (in x
//                         and y; REF itself does not count; on a tie the one built first)
//   %Component            the object carrying the only such component
//   %Component.field      the object that field of the only such component links
// A reference may go on through links: `@Spawner.spawner.last.position`.
//
// Expressions: `scene`, `timescale`, `time`, `frame`, `tasks`, `lastlog`, `saved KEY`,
// `count TAG`, `Class.field`, a reference, `REF.PROPERTY`, `REF.flag NAME`,
// `REF.Component.field` and `%Component.field` (a list item as `field[2]`).
//
// A reference to an object that is gone, or to none, reads as none; a name that cannot mean
// anything (unknown object name, component, field or property) is a ScriptError.

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "scenario/script.hpp"
#include "scenario/value_text.hpp"
#include "engine/runtime/object.hpp"

namespace wr {
class Program;
class ComponentRegistry;
struct ComponentType;
struct FieldDesc;
}  // namespace wr

namespace wr::scenario {

// A field of a live component, as `set` writes it.
struct FieldPlace {
    Object object;
    std::size_t slot = 0;  // the component's position on the object
    const FieldDesc* field = nullptr;
};

class Evaluator {
public:
    // `lastLog` is the last line of the development log, read by the `lastlog` expression.
    Evaluator(Program& program, const ComponentRegistry& registry, const std::string& lastLog)
        : program_(program), registry_(registry), lastLog_(lastLog) {}

    // The value of the expression written in `words`.
    Result evaluate(std::span<const Word> words) const;

    // The live object a one-word reference names; a ScriptError when it names none.
    Object object(const std::string& reference) const;

    // The component field that `REF.Component.field` or `%Component.field` names, on a live
    // object; a ScriptError otherwise.
    FieldPlace field(const std::string& path) const;

    // The component of type `typeName` on `object` (the first one), if it carries one.
    std::optional<std::size_t> slotOf(const Object& object, const std::string& typeName) const;

    // The object carrying the only component of that type; none when no such component is
    // loaded, a ScriptError when the type is unknown or several are loaded.
    Object onlyComponent(const std::string& typeName, std::size_t& slot) const;

private:
    struct Walk;
    Walk walk(const std::string& path, std::span<const Word> after) const;
    Object named(const std::string& name) const;
    Object tagged(const std::string& head) const;
    Result readField(const Object& o, const ComponentType& type, std::optional<std::size_t> slot,
                     const std::string& segment, FieldPlace* place) const;
    Result property(const Object& o, const std::string& name, std::span<const Word> after) const;

    Program& program_;
    const ComponentRegistry& registry_;
    const std::string& lastLog_;
};

}  // namespace wr::scenario
