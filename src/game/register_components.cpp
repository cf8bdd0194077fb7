/*
 * Fills the registry one subsystem at a time, then hands it a function for reading the class-level
 * fields.
 */
#include "game/register_components.hpp"

#include "engine/runtime/registry.hpp"
#include "feedback/register_feedback.hpp"
#include "menus/register_menus.hpp"
#include "obstacles/register_obstacles.hpp"
#include "run/register_run.hpp"
#include "shop/register_shop.hpp"
#include "skills/register_skills.hpp"
#include "state/shared_fields.hpp"

namespace wr {

void registerGameComponents(ComponentRegistry& registry) {
    registerRunComponents(registry);
    registerMenuComponents(registry);
    registerObstacleComponents(registry);
    registerSkillComponents(registry);
    registerFeedbackComponents(registry);
    registerShopComponents(registry);
    // The lambda captures nothing: the table is built from whichever program is passed in, so no
    // program need exist at registration.
    registry.setClassFields([](const Program& program) { return sharedFieldTable(shared(program)); });
}

}  // namespace wr
