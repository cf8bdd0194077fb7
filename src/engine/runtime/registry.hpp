#pragma once
// The component registry: every component type registers its name, its designer fields,
// its other inspectable state and its button actions, so that scene data can create it, set
// its fields and bind buttons to its actions, and the scenario driver can read it back.
//
// A component type carries its own name and describes itself; its subsystem's registration
// function adds it with one line (the file that holds that line also includes
// "engine/runtime/type_builder.hpp", where `TypeBuilder` is defined):
//
//   class nyawa : public Component {
//   public:
//       static constexpr std::string_view typeName = "nyawa";
//       static void describe(TypeBuilder<nyawa>& type);   // in nyawa.cpp
//       ...
//   };
//   registry.add<nyawa>();
//
// Each name is taken once: adding a second type under a taken name is a programming fault
// and stops the program at once, in every build, with a message that names the name.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/runtime/class_fields.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/component_type.hpp"

namespace wr {

class Program;

template <class C>
concept NamesItself = requires {
    std::string_view(C::typeName);
};
template <class C>
concept DescribesItself = requires(TypeBuilder<C>& builder) {
    C::describe(builder);
};

// Whether `C` (or a base between it and Component) has its own frame tick. An override that
// cannot be named from here counts as one.
template <class C>
constexpr bool hasOwnTick() {
    if constexpr (requires { &C::tick; }) {
        return !std::is_same_v<decltype(&C::tick), void (Component::*)()>;
    } else {
        return true;
    }
}

class ComponentRegistry {
public:
    // Adds the component type `C` under `C::typeName`, described by `C::describe`. Stops the
    // program when the name is taken.
    template <class C>
    void add() {
        static_assert(std::is_base_of_v<Component, C>, "a component type derives from wr::Component");
        static_assert(NamesItself<C>, "a component type names itself: static constexpr std::string_view typeName");
        static_assert(DescribesItself<C>, "a component type describes itself: static void describe(TypeBuilder<C>&)");
        ComponentType& type = claim(C::typeName, [] { return std::unique_ptr<Component>(std::make_unique<C>()); });
        type.ticks = hasOwnTick<C>();
        TypeBuilder<C> builder(type);
        C::describe(builder);
    }

    const ComponentType* find(std::string_view name) const;
    std::vector<std::string> names() const;

    // The game's class-level fields by name, for the scenario driver and tools: `table` lists
    // every field of the program's class-level fields object, in the game's order.
    using ClassFieldTable = std::function<std::vector<ClassFieldRef>(const Program&)>;
    void setClassFields(ClassFieldTable table) { classFields_ = std::move(table); }
    std::vector<ClassFieldRef> classFields(const Program& program) const;
    // The field called `name`, or nothing for an unknown name (or a game without fields).
    std::optional<ClassFieldRef> findClassField(const Program& program, std::string_view name) const;

private:
    // A new, empty type named `name`; stops the program when the name is taken.
    ComponentType& claim(std::string_view name, std::function<std::unique_ptr<Component>()> create);

    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> types_;
    ClassFieldTable classFields_;
};

}  // namespace wr
