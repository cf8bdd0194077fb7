#pragma once
// Class-level fields: variables the components of a game share in place, as the game defines
// them (one struct of its own). The program owns one such object from its start to its end:
// it is made, with its initial values, at its first use, and survives scene loads.
//
// The game describes its fields by name for the scenario driver and tools, and hands the
// description to the registry (`ComponentRegistry::setClassFields`).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "engine/base/check.hpp"

namespace wr {

// A field reached by its name ("Class.field").
struct ClassFieldRef {
    std::string_view name;
    std::variant<std::int32_t*, float*, bool*, std::string*> ref;
};

// Holds the one object of the game's class-level fields type. Asking for another type than
// the one first asked for is a programming fault.
class ClassFieldsSlot {
public:
    template <class T>
    T& get() {
        if (type_ != &tag<T>) [[unlikely]]
            make<T>();
        return *static_cast<T*>(object_.get());
    }
    // Forgets the fields: the next use makes them anew with their initial values (a fresh
    // start of the game). No reference to them may be held across it.
    void reset() {
        object_.reset();
        type_ = nullptr;
    }

private:
    template <class T>
    static inline char tag = 0;  // its address names T (a variable, so no two are folded)

    template <class T>
    void make() {
        WR_CHECK(type_ == nullptr, "a program holds one type of class-level fields");
        object_ = Owned(new T(), [](void* p) { delete static_cast<T*>(p); });
        type_ = &tag<T>;
    }

    using Owned = std::unique_ptr<void, void (*)(void*)>;
    Owned object_{nullptr, [](void*) {}};
    const void* type_ = nullptr;
};

}  // namespace wr
