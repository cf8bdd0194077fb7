/*
 * The scene number is checked when the component is described, and used later as the action's
 * target.
 */
#include "menus/SceneButton.hpp"

#include <string>

#include "engine/runtime/type_builder.hpp"

namespace wr {

void SceneButton::describe(TypeBuilder<SceneButton>& type) {
    type.field("scene", &SceneButton::scene).action("open", &SceneButton::open);
    // Scene 0, the default, passes and -1 gives the error text; there is no upper bound here.
    type.check([](const SceneButton& b, const ObjectShape&) -> std::string {
        return b.scene >= 0 ? std::string() : "field \"scene\": a scene index is 0 or more";
    });
}

void SceneButton::open() {
    game().loadScene(scene);
    game().setTimeScale(1.0f);
}

}  // namespace wr
