/*
 * Keeps the component types by name, each with the function that creates it and the fields and
 * actions that scene data may address. A type is first claimed under its name, then appendField
 * and appendAction fill its lists. A name used twice stops the process during registration, while
 * later lookups of an unknown name just give null or an empty result. Building a scene calls a
 * type's `create` and then applies values by field position, so the order of appending matters.
 */
#include "engine/runtime/registry.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/runtime/type_builder.hpp"

namespace wr {

namespace {

// A registration fault is a mistake in the code, found at start: say what it is and stop,
// whatever the build type (this is no assert that a release build leaves out).
[[noreturn]] void registrationFault(const std::string& message) {
    std::fputs(("component registry: " + message + "\n").c_str(), stderr);
    // abort() need not flush open streams, so the message is pushed out first.
    std::fflush(stderr);
    std::abort();
}

}  // namespace

ComponentType& ComponentRegistry::claim(std::string_view name, std::function<std::unique_ptr<Component>()> create) {
    // A new name gets an empty pointer that is filled below; a taken one keeps its type untouched,
    // and the fault does not return.
    auto [it, inserted] = types_.try_emplace(std::string(name));
    if (!inserted) {
        registrationFault("the component name \"" + std::string(name) +
                          "\" is taken; every component type needs a typeName of its own and is added once");
    }
    // Allocated on its own, so the type's address holds while others are added; built objects keep
    // such pointers in their `types`.
    it->second = std::make_unique<ComponentType>();
    it->second->name = std::string(name);
    it->second->create = std::move(create);
    return *it->second;
}

namespace detail {

void appendField(ComponentType& type, FieldDesc field) {
    // Searches all that has been appended so far, so a clash shows whichever of the two came
    // first.
    if (type.field(field.name)) {
        registrationFault("the component \"" + type.name + "\" describes the field \"" + field.name +
                          "\" twice (its own or inherited)");
    }
    // The position here is the index that Impl::build uses to apply scene values.
    type.fields.push_back(std::move(field));
}

void appendAction(ComponentType& type, ActionDesc action) {
    if (type.action(action.name)) {
        registrationFault("the component \"" + type.name + "\" describes the action \"" + action.name +
                          "\" twice (its own or inherited)");
    }
    type.actions.push_back(std::move(action));
}

}  // namespace detail

const FieldDesc* ComponentType::field(std::string_view n) const {
    for (const auto& f : fields) {
        if (f.name == n) return &f;
    }
    return nullptr;
}

bool ObjectShape::hasFlag(std::string_view flag) const {
    for (const auto& f : animatorFlags) {
        if (f == flag) return true;
    }
    return false;
}

const ActionDesc* ComponentType::action(std::string_view n) const {
    for (const auto& a : actions) {
        if (a.name == n) return &a;
    }
    return nullptr;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    out.reserve(types_.size());
    for (const auto& [name, type] : types_) out.push_back(name);
    return out;
}

const char* fieldKindName(FieldKind kind) {
    // Without a default case, a compiler that checks enum switches can point at a kind that has no
    // phrase; the return below covers values outside the enum.
    switch (kind) {
        case FieldKind::Int: return "an integer";
        case FieldKind::Float: return "a number";
        case FieldKind::Bool: return "true or false";
        case FieldKind::String: return "a string";
        case FieldKind::Point: return "a point [x, y]";
        case FieldKind::ObjectRef: return "the name of an object of this scene, or null";
        case FieldKind::TemplateRef: return "the name of a template in data/templates, or null";
        case FieldKind::IntList: return "a list of integers";
        case FieldKind::FloatList: return "a list of numbers";
        case FieldKind::ObjectList: return "a list of object names";
        case FieldKind::TemplateList: return "a list of template names";
    }
    return "a value";
}

bool isListKind(FieldKind kind) {
    // A new list kind must be added here too, or it counts as a single value.
    return kind == FieldKind::IntList || kind == FieldKind::FloatList || kind == FieldKind::ObjectList ||
           kind == FieldKind::TemplateList;
}

std::vector<ClassFieldRef> ComponentRegistry::classFields(const Program& program) const {
    // With no source of class fields set, the list is empty and nothing is called.
    return classFields_ ? classFields_(program) : std::vector<ClassFieldRef>{};
}

std::optional<ClassFieldRef> ComponentRegistry::findClassField(const Program& program, std::string_view name) const {
    // Builds the whole list on each call and returns a copy of the match, since the list is gone
    // when the loop ends.
    for (const ClassFieldRef& field : classFields(program)) {
        if (field.name == name) return field;
    }
    return std::nullopt;
}

}  // namespace wr
