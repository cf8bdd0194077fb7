#include "feedback/register_feedback.hpp"

#include "platform/registry.hpp"

namespace wr {

void registerFeedbackComponents(ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace wr
