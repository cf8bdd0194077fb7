#pragma once
// Values of component fields: as scene data gives them (`FieldValue`, with links still as
// positions in the scene or template) and as the program reads them back (`Value`).

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/runtime/object.hpp"

namespace wr {

struct TreeDef;

// A link to another object of the same scene or template, by its position there; -1 = none.
// A template may also link to an object of the scene its copies are spawned into, by that
// object's name (`sceneObject`): it is looked up when a copy is built, and a scene without
// such an object leaves the link empty.
struct ObjectLink {
    ObjectLink() = default;
    ObjectLink(int at, std::string scene = {})
        : index(at), sceneObject(std::move(scene)) {}  // NOLINT: a position reads as a link

    int index = -1;
    std::string sceneObject;
    friend bool operator==(const ObjectLink&, const ObjectLink&) = default;
};
struct TemplateLink {
    const TreeDef* def = nullptr;
    friend bool operator==(TemplateLink, TemplateLink) = default;
};

using FieldValue =
    std::variant<std::monostate, std::int32_t, float, bool, std::string, Vec2, ObjectLink, TemplateLink,
                 std::vector<std::int32_t>, std::vector<float>, std::vector<ObjectLink>, std::vector<TemplateLink>>;

// A field's value read back from a live component, one item of a list at a time.
using Value = std::variant<std::monostate, bool, std::int32_t, float, std::string, Vec2, Vec3, Object, Template>;

enum class FieldKind : std::uint8_t {
    Int,
    Float,
    Bool,
    String,
    Point,
    ObjectRef,
    TemplateRef,
    IntList,
    FloatList,
    ObjectList,
    TemplateList
};

const char* fieldKindName(FieldKind kind);
bool isListKind(FieldKind kind);

}  // namespace wr
