#pragma once
// How a component type describes itself to the registry: its designer fields, its other
// inspectable state and its button actions. Only the .cpp file that holds a `describe` (and
// the files that register types) include this; component headers see a declaration of
// `TypeBuilder` through "engine/runtime/component.hpp".
//
//   void nyawa::describe(TypeBuilder<nyawa>& type) {
//       type.field("darahberkurang", &nyawa::darahberkurang)
//           .state("bertahan", &nyawa::bertahan)
//           .action("Imun", &nyawa::Imun);
//   }
//
// A derived component takes over all of its base component's description, then adds its own:
//
//   void aaa::describe(TypeBuilder<aaa>& type) {
//       type.inherit<TEST>().field("speed", &aaa::speed);
//   }
//
// Members and actions declared on a base class may also be listed one by one
// (`type.field("go", &aaa::baseMember)`). A name is given once per type among its fields and
// state, and once among its actions; a second use stops the program with a message naming
// the type and the name.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/runtime/component.hpp"
#include "engine/runtime/component_type.hpp"
#include "engine/runtime/field_value.hpp"

namespace wr {

namespace detail {

template <class M>
struct FieldTraits;

// clang-format off
template <> struct FieldTraits<std::int32_t> { static constexpr FieldKind kind = FieldKind::Int; };
template <> struct FieldTraits<float> { static constexpr FieldKind kind = FieldKind::Float; };
template <> struct FieldTraits<bool> { static constexpr FieldKind kind = FieldKind::Bool; };
template <> struct FieldTraits<std::string> { static constexpr FieldKind kind = FieldKind::String; };
template <> struct FieldTraits<Vec2> { static constexpr FieldKind kind = FieldKind::Point; };
template <> struct FieldTraits<Object> { static constexpr FieldKind kind = FieldKind::ObjectRef; };
template <> struct FieldTraits<Template> { static constexpr FieldKind kind = FieldKind::TemplateRef; };
template <> struct FieldTraits<std::vector<std::int32_t>> { static constexpr FieldKind kind = FieldKind::IntList; };
template <> struct FieldTraits<std::vector<float>> { static constexpr FieldKind kind = FieldKind::FloatList; };
template <> struct FieldTraits<std::vector<Object>> { static constexpr FieldKind kind = FieldKind::ObjectList; };
template <> struct FieldTraits<std::vector<Template>> { static constexpr FieldKind kind = FieldKind::TemplateList; };
// clang-format on

template <class M>
void assign(M& member, const FieldValue& v, const LinkResolver& links) {
    if constexpr (std::is_same_v<M, Object>) {
        member = links.object(std::get<ObjectLink>(v));
    } else if constexpr (std::is_same_v<M, Template>) {
        member = Template(std::get<TemplateLink>(v).def);
    } else if constexpr (std::is_same_v<M, std::vector<Object>>) {
        member.clear();
        for (const ObjectLink& l : std::get<std::vector<ObjectLink>>(v)) member.push_back(links.object(l));
    } else if constexpr (std::is_same_v<M, std::vector<Template>>) {
        member.clear();
        for (TemplateLink l : std::get<std::vector<TemplateLink>>(v)) member.emplace_back(l.def);
    } else {
        member = std::get<M>(v);
    }
}

template <class M>
Value readItem(const M& member, std::size_t i) {
    if constexpr (std::is_same_v<M, std::vector<std::int32_t>> || std::is_same_v<M, std::vector<float>> ||
                  std::is_same_v<M, std::vector<Object>> || std::is_same_v<M, std::vector<Template>>) {
        if (i >= member.size()) return std::monostate{};
        return Value(member[i]);
    } else {
        return Value(member);
    }
}

template <class M>
std::size_t itemCount(const M& member) {
    if constexpr (std::is_same_v<M, std::vector<std::int32_t>> || std::is_same_v<M, std::vector<float>> ||
                  std::is_same_v<M, std::vector<Object>> || std::is_same_v<M, std::vector<Template>>) {
        return member.size();
    } else {
        return 1;
    }
}

// Append to `type`; stop the program when the name is already used in it.
void appendField(ComponentType& type, FieldDesc field);
void appendAction(ComponentType& type, ActionDesc action);

}  // namespace detail

// `Owner` is `Derived` or one of its bases: members and actions may be declared on either.
template <class Owner, class Derived>
concept BaseOf = std::is_base_of_v<Owner, Derived>;

template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : type_(type) {}

    // A field that scene data may set. `member` may be declared on `C` or on a base of it.
    template <class M, BaseOf<C> Owner>
    TypeBuilder& field(std::string_view name, M Owner::*member) {
        add(name, member, true);
        return *this;
    }
    // Inspectable state that scene data does not set.
    template <class M, BaseOf<C> Owner>
    TypeBuilder& state(std::string_view name, M Owner::*member) {
        add(name, member, false);
        return *this;
    }
    // A button action: a member function of `C` or of a base of it (virtual ones dispatch).
    template <BaseOf<C> Owner>
    TypeBuilder& action(std::string_view name, void (Owner::*fn)()) {
        detail::appendAction(type_, {std::string(name), [fn](Component& c) { (static_cast<C&>(c).*fn)(); }});
        return *this;
    }

    // A rule that scene data must keep for this component, checked when the data is loaded:
    // `check` gets the component with its designer values and the shape of its object, and
    // returns "" or what is wrong. A scene that breaks it fails to load with that message.
    //
    //   type.check([](const spawnrandom& c, const ObjectShape&) -> std::string {
    //       return c.objects.empty() ? "field \"objects\": must hold at least one template" : "";
    //   });
    template <class F>
    TypeBuilder& check(F rule) {
        type_.checks.push_back(
            [rule](const Component& c, const ObjectShape& shape) { return rule(static_cast<const C&>(c), shape); });
        return *this;
    }

    // Colours the component may tint its object's pictures with (Object::setTint; alpha plays
    // no part): the scene's picture list (scene_pictures.hpp) holds those tinted copies too.
    TypeBuilder& tints(std::initializer_list<Color> colours) {
        type_.tints.insert(type_.tints.end(), colours.begin(), colours.end());
        return *this;
    }

    // Every field, state and action that the component `Base`, a base class of `C`, describes,
    // in its order, acting on the `Base` part of a `C`. Call it first, then add `C`'s own.
    template <class Base>
    TypeBuilder& inherit() {
        static_assert(std::is_base_of_v<Component, Base> && std::is_base_of_v<Base, C> && !std::is_same_v<Base, C>,
                      "inherit<Base>() takes a component class that C derives from");
        static_assert(C::typeName != Base::typeName,
                      "a derived component names itself: static constexpr std::string_view typeName");
        ComponentType base;
        base.name = type_.name;  // a fault found while describing the base names this type
        TypeBuilder<Base> builder(base);
        Base::describe(builder);
        // The base's accessors cast the component to `Base&`, which a `C` is.
        for (FieldDesc& f : base.fields) detail::appendField(type_, std::move(f));
        for (ActionDesc& a : base.actions) detail::appendAction(type_, std::move(a));
        for (ComponentCheck& k : base.checks) type_.checks.push_back(std::move(k));
        type_.tints.insert(type_.tints.end(), base.tints.begin(), base.tints.end());
        return *this;
    }

private:
    template <class M, class Owner>
    void add(std::string_view name, M Owner::*member, bool designer) {
        FieldDesc d;
        d.name = std::string(name);
        d.kind = detail::FieldTraits<M>::kind;
        d.designer = designer;
        d.apply = [member](Component& c, const FieldValue& v, const LinkResolver& links) {
            detail::assign(static_cast<C&>(c).*member, v, links);
        };
        d.size = [member](const Component& c) { return detail::itemCount(static_cast<const C&>(c).*member); };
        d.read = [member](const Component& c, std::size_t i) {
            return detail::readItem(static_cast<const C&>(c).*member, i);
        };
        detail::appendField(type_, std::move(d));
    }

    ComponentType& type_;
};

}  // namespace wr
