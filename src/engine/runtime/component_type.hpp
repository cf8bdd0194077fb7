#pragma once
// What the registry knows of one component type: how to make it, its fields with their
// setters and readers, its button actions and its checks of scene data. Built by
// `TypeBuilder` (type_builder.hpp) when the type registers; read by the loader, the program
// and the scenario driver.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/field_value.hpp"

namespace wr {

// Turns links of scene data into handles of the objects built from it.
class LinkResolver {
public:
    virtual ~LinkResolver() = default;
    virtual Object object(const ObjectLink& link) const = 0;
};

struct FieldDesc {
    std::string name;
    FieldKind kind = FieldKind::Int;
    bool designer = true;  // may be set by scene data
    std::function<void(Component&, const FieldValue&, const LinkResolver&)> apply;
    std::function<std::size_t(const Component&)> size;         // items of a list; 1 otherwise
    std::function<Value(const Component&, std::size_t)> read;  // item i of a list; the value otherwise
};

struct ActionDesc {
    std::string name;
    std::function<void(Component&)> run;
};

// What scene data gives the object a component sits on, for the component's checks of data
// that must not be built (see TypeBuilder::check).
struct ObjectShape {
    bool hasBody = false;
    bool hasAnimator = false;
    std::vector<std::string> animatorFlags;

    bool hasFlag(std::string_view flag) const;
};

// A check of a component as scene data sets it up (its designer values applied to a fresh
// copy, links left empty): "" when it may be built, else what is wrong, naming the field
// ("field \"objects\": must hold at least one template").
using ComponentCheck = std::function<std::string(const Component&, const ObjectShape&)>;

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldDesc> fields;  // in declaration order
    std::vector<ActionDesc> actions;
    std::vector<ComponentCheck> checks;  // run by the loader, in order; the first failure stops it
    // The colours the component may tint its object's pictures with (Object::setTint; white,
    // the untinted, goes without saying), so that a front end can prepare those copies ahead.
    std::vector<Color> tints;
    // Whether it has a frame tick of its own; one that keeps the base's empty tick is left out
    // of the frame's walk of ticks. A type made by hand ticks.
    bool ticks = true;

    const FieldDesc* field(std::string_view n) const;
    const ActionDesc* action(std::string_view n) const;
};

}  // namespace wr
