/*
 * Looks up component types, fields and actions by name and gives the wording and list test for
 * field kinds. A registry lookup yields a ComponentType, whose own lookups then yield the
 * descriptors that act on a component. A failed lookup returns null, so callers test the pointer
 * before using it.
 */
#include "platform/registry.hpp"

namespace wr {

// Scans in declaration order, so the first of two equal names wins. Entries added through state()
// are found too; the caller tells them apart by the designer flag.
const FieldDesc* ComponentType::field(std::string_view n) const {
    for (const auto& f : fields) {
        if (f.name == n) return &f;
    }
    return nullptr;
}

const ActionDesc* ComponentType::action(std::string_view n) const {
    for (const auto& a : actions) {
        if (a.name == n) return &a;
    }
    return nullptr;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    // The map's std::less<> comparator lets a string_view be looked up without building a
    // std::string.
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    out.reserve(types_.size());
    // The map is ordered by key, so the names come out sorted, not in registration order.
    for (const auto& [name, type] : types_) out.push_back(name);
    return out;
}

const char* fieldKindName(FieldKind kind) {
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
    // Reached only when kind holds none of the enumerators listed above.
    return "a value";
}

bool isListKind(FieldKind kind) {
    return kind == FieldKind::IntList || kind == FieldKind::FloatList || kind == FieldKind::ObjectList ||
           kind == FieldKind::TemplateList;
}

}  // namespace wr
