#pragma once
// Registers the components of audio and hit feedback: the run's sound cues, the click of
// buttons, the hit, heal and spawn effects and the camera shake.

namespace wr {

class ComponentRegistry;

void registerFeedbackComponents(ComponentRegistry& registry);

}  // namespace wr
