/*
 * Turns pointers to C++ members into descriptors that work on a plain Component by name.
 * Registering a class stores a ComponentType and hands back a TypeBuilder, whose chained calls
 * append to it. Each descriptor holds closures that remember the concrete class and the member, so
 * later code can create, set, read or run without knowing the class. The helpers in detail choose
 * the conversion for each member type at compile time.
 */
#pragma once
// The component registry: every component type registers its name, its designer fields,
// its other inspectable state and its button actions, so that scene data can create it, set
// its fields and bind buttons to its actions, and the scenario driver can read it back.
//
//   registry.add<nyawa>("nyawa")
//       .field("darahberkurang", &nyawa::darahberkurang)
//       .state("bertahan", &nyawa::bertahan)
//       .action("Imun", &nyawa::Imun);

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/component.hpp"
#include "platform/field_value.hpp"

namespace wr {

// Turns links of scene data into handles of the objects built from it.
class LinkResolver {
public:
    virtual ~LinkResolver() = default;
    // Called by detail::assign once for a single object link and once per element of an object
    // list. Template links carry their def and do not pass through here.
    virtual Object object(ObjectLink link) const = 0;
};

// The closures cast the Component to the registered class with an unchecked static_cast, so pass
// only components of the type that owns this descriptor.
struct FieldDesc {
    std::string name;
    FieldKind kind = FieldKind::Int;
    // apply does not test this flag; it is set for state() entries as well, so the caller has to
    // check.
    bool designer = true;  // may be set by scene data
    std::function<void(Component&, const FieldValue&, const LinkResolver&)> apply;
    std::function<std::size_t(const Component&)> size;          // items of a list; 1 otherwise
    std::function<Value(const Component&, std::size_t)> read;   // item i of a list; the value otherwise
};

struct ActionDesc {
    std::string name;
    std::function<void(Component&)> run;
};

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldDesc> fields;  // in declaration order
    std::vector<ActionDesc> actions;

    const FieldDesc* field(std::string_view n) const;
    const ActionDesc* action(std::string_view n) const;
};

namespace detail {

// Declared without a definition, so registering a member of a type not specialised below fails to
// compile.
template <class M>
struct FieldTraits;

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

// The value must already hold the alternative that matches M: std::get throws
// std::bad_variant_access otherwise, and nothing is converted, not even an integer to a float.
template <class M>
void assign(M& member, const FieldValue& v, const LinkResolver& links) {
    if constexpr (std::is_same_v<M, Object>) {
        member = links.object(std::get<ObjectLink>(v));
    } else if constexpr (std::is_same_v<M, Template>) {
        member = Template(std::get<TemplateLink>(v).def);
    } else if constexpr (std::is_same_v<M, std::vector<Object>>) {
        // The new list replaces the old one: applying two links to a member that holds three
        // objects leaves two.
        member.clear();
        for (ObjectLink l : std::get<std::vector<ObjectLink>>(v)) member.push_back(links.object(l));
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
        // An index past the end gives an empty value: with three items, 0 to 2 read an item and 3
        // gives monostate. Members that are not lists ignore the index.
        if (i >= member.size()) return std::monostate{};
        return Value(member[i]);
    } else {
        return Value(member);
    }
}

// Must treat the same types as lists as readItem does, so that counting from 0 up to this size
// reads each item once. An empty list gives 0, a single value 1.
template <class M>
std::size_t itemCount(const M& member) {
    if constexpr (std::is_same_v<M, std::vector<std::int32_t>> || std::is_same_v<M, std::vector<float>> ||
                  std::is_same_v<M, std::vector<Object>> || std::is_same_v<M, std::vector<Template>>) {
        return member.size();
    } else {
        return 1;
    }
}

}  // namespace detail

// Keeps only a reference to the ComponentType, so it must not be used after that type is
// destroyed. Each call returns the builder itself to allow chaining.
template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : type_(type) {}

    // A field that scene data may set.
    template <class M>
    TypeBuilder& field(std::string_view name, M C::*member) {
        add(name, member, true);
        return *this;
    }
    // Inspectable state that scene data does not set.
    template <class M>
    TypeBuilder& state(std::string_view name, M C::*member) {
        add(name, member, false);
        return *this;
    }
    TypeBuilder& action(std::string_view name, void (C::*fn)()) {
        // Stores the member function pointer, not an object, so one descriptor serves every
        // instance of C.
        type_.actions.push_back({std::string(name), [fn](Component& c) { (static_cast<C&>(c).*fn)(); }});
        return *this;
    }

private:
    template <class M>
    void add(std::string_view name, M C::*member, bool designer) {
        // M is deduced from the member pointer, so the kind and the three closures always agree on
        // the member's type.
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
        // Growing the vector can move its elements, so pointers obtained from
        // ComponentType::field() may dangle once another field is added.
        type_.fields.push_back(std::move(d));
    }

    ComponentType& type_;
};

class ComponentRegistry {
public:
    template <class C>
    TypeBuilder<C> add(std::string_view name) {
        static_assert(std::is_base_of_v<Component, C>, "a component type derives from wr::Component");
        auto type = std::make_unique<ComponentType>();
        type->name = std::string(name);
        // C needs a default constructor; the caller owns the new component.
        type->create = [] { return std::unique_ptr<Component>(std::make_unique<C>()); };
        // Taken before the move below empties the unique_ptr. The ComponentType itself stays at
        // the same heap address, so the reference remains good for the builder.
        ComponentType& ref = *type;
        // Adding a name a second time destroys the earlier ComponentType, along with whatever
        // find() pointers and builders referred to.
        types_[std::string(name)] = std::move(type);
        return TypeBuilder<C>(ref);
    }

    const ComponentType* find(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> types_;
};

}  // namespace wr
