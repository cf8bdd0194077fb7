#include "menus/scenebuathati2awal.hpp"

#include "engine/save/store.hpp"
#include "engine/runtime/type_builder.hpp"
#include "state/save_keys.hpp"
#include "state/scenes.hpp"

namespace wr {

void scenebuathati2awal::describe(TypeBuilder<scenebuathati2awal>& type) {
    type.state("darah", &scenebuathati2awal::darah).state("storytombolmenu", &scenebuathati2awal::storytombolmenu);
}

void scenebuathati2awal::start() {
    Store& store = game().store();
    darah = 2;
    store.set(keys::nyawakucing, 2);  // two heart slots
    startTask<&scenebuathati2awal::keStory>(7.0f);
    store.set(keys::nonaktiftutorial, darah);  // the next run starts with the tutorial
    storytombolmenu = 0;
    store.set(keys::storytombolmenuawal, storytombolmenu);  // the story hides its menu button
}

void scenebuathati2awal::keStory() {
    game().loadScene(scenes::story);
    game().setTimeScale(1.0f);
}

}  // namespace wr
