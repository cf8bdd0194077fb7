/*
 * Puts the obstacle component types into the registry passed in, with one templated call for each
 * type. The registry is later searched by component name: the headless driver hands it to the
 * loader of the scene data and looks up script references such as `%transisi` in it. A new
 * obstacle component therefore needs both its include and its add line here before its name can be
 * found.
 */
#include "obstacles/register_obstacles.hpp"

#include "obstacles/aaa.hpp"
#include "obstacles/bergerak.hpp"
#include "obstacles/efekmatimusuh.hpp"
#include "obstacles/geeraklaba.hpp"
#include "obstacles/gerakkertas.hpp"
#include "obstacles/geraklalat.hpp"
#include "obstacles/geraklalat2.hpp"
#include "obstacles/gerakrambu.hpp"
#include "obstacles/hancur.hpp"
#include "obstacles/hancurbuatpotiondanhero2.hpp"
#include "obstacles/hancurgetar.hpp"
#include "obstacles/hancurkecoa.hpp"
#include "obstacles/hancurkertas.hpp"
#include "obstacles/hancurlaba.hpp"
#include "obstacles/hancurmusuh.hpp"
#include "obstacles/hancurpotion.hpp"
#include "obstacles/hancurtanah.hpp"
#include "obstacles/nyawaalternatif.hpp"
#include "obstacles/panggilterowongan.hpp"
#include "obstacles/pembersih.hpp"
#include "obstacles/pembersihtanah.hpp"
#include "obstacles/potion.hpp"
#include "obstacles/rambuanimator.hpp"
#include "obstacles/spawnlaba.hpp"
#include "obstacles/spawnrandom.hpp"
#include "obstacles/spawntanah.hpp"
#include "obstacles/spawntanahbenar.hpp"
#include "obstacles/terowonganCall.hpp"
#include "obstacles/transisi.hpp"
#include "obstacles/transisi2.hpp"
#include "engine/runtime/registry.hpp"
#include "engine/runtime/type_builder.hpp"

namespace wr {

// Call this before runHeadless, which takes the registry as const and passes it straight to the
// data loader, so no type can be added from there on.
void registerObstacleComponents(ComponentRegistry& registry) {
    // Timed spawners
    registry.add<spawnlaba>();
    registry.add<spawntanah>();
    registry.add<spawnrandom>();
    registry.add<spawntanahbenar>();
    registry.add<terowonganCall>();
    registry.add<panggilterowongan>();
    registry.add<transisi>();
    registry.add<transisi2>();

    // Hovering enemies, scrolling movers and removers
    registry.add<geeraklaba>();
    registry.add<geraklalat>();
    registry.add<geraklalat2>();
    registry.add<bergerak>();
    registry.add<aaa>();
    registry.add<gerakkertas>();
    registry.add<gerakrambu>();
    registry.add<hancurkecoa>();
    registry.add<nyawaalternatif>();
    registry.add<pembersih>();
    registry.add<pembersihtanah>();
    registry.add<hancur>();
    registry.add<hancurtanah>();
    registry.add<hancurpotion>();
    registry.add<hancurgetar>();
    registry.add<hancurbuatpotiondanhero2>();
    // Even a marker without fields needs its entry, or `%potion` in a script would be an unknown
    // component.
    registry.add<potion>();

    // Reactions of paper, signs and enemies, and the defeat effect
    registry.add<hancurkertas>();
    registry.add<rambuanimator>();
    registry.add<hancurmusuh>();
    registry.add<efekmatimusuh>();
    registry.add<hancurlaba>();
}

}  // namespace wr
