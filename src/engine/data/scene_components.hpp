#pragma once
// Readers of what scene data says about components: an object's list of components, each a
// registered type with its designer values, and a button with the actions of components it
// binds to.

#include <string>
#include <vector>

#include "engine/data/load_context.hpp"
#include "engine/data/object_links.hpp"

namespace wr {
struct FieldDesc;
}

namespace wr::scene {

// An object's "components" list, at most `limits::kComponentsPerObject` long.
bool readComponents(LoadContext& load, const Json& j, const Names& names, std::vector<ComponentDef>& out,
                    const Where& w);

// The designer field of `type` named `name`, or null once an error is recorded.
const FieldDesc* designerField(Values& values, const ComponentType& type, const std::string& name, const Where& w);

// A value of the kind `f` holds; links resolve against `names`.
bool readFieldValue(LoadContext& load, const FieldDesc& f, const Json& v, const Names& names, FieldValue& out,
                    const Where& w);

// Sets field `f` of `c` to `v`, in place of a value given before.
void setFieldValue(ComponentDef& c, const FieldDesc& f, FieldValue v);

// A button; its "onClick" bindings name components of `objects`, the whole tree, so a tree
// reads its buttons after every object.
bool readButton(LoadContext& load, const Json& j, const Names& names, const std::vector<ObjectDef>& objects,
                ButtonDef& b, const Where& w);

}  // namespace wr::scene
