#include "feedback/register_feedback.hpp"

#include "feedback/AudioManager.hpp"
#include "feedback/HeroBlink.hpp"
#include "feedback/HitPulse.hpp"
#include "feedback/camerashaker.hpp"
#include "feedback/efekhatipotion.hpp"
#include "feedback/efekluka.hpp"
#include "feedback/imunefekluka.hpp"
#include "feedback/panggilefek.hpp"
#include "feedback/panggilefekmati.hpp"
#include "feedback/suaratombol.hpp"
#include "engine/runtime/registry.hpp"
#include "engine/runtime/type_builder.hpp"

namespace wr {

void registerFeedbackComponents(ComponentRegistry& registry) {
    // audio cues
    registry.add<AudioManager>();
    registry.add<suaratombol>();
    // hit and pickup effects, camera shake
    registry.add<efekluka>();
    registry.add<camerashaker>();
    registry.add<efekhatipotion>();
    registry.add<panggilefek>();
    registry.add<panggilefekmati>();
    registry.add<imunefekluka>();
    // looks only: the hero's blink while protected and its flash after a hit
    registry.add<HeroBlink>();
    // the phone's or the gamepad's pulse on a hit
    registry.add<HitPulse>();
}

}  // namespace wr
