#pragma once
// The hero: jump by a physics force, slide by animation, ground contact by "tanah", the
// character's own hit points and the three character skills (shield, falling star, skeleton).

#include <cstdint>
#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class CharacterAnimation : public Component {
public:
    float jump = 300.1f;              // upward force of a jump
    Object animator;                  // own state machine, taken at the start step
    Object rb;                        // own body, taken at the start step
    Template manashieldto;            // shield spawned by Imun
    Template skeleton;                // skeleton spawned by panggilskeleton
    Object bintangjatuh;              // falling star shown by jurus2
    Object audiomeluncur;             // slide sound: shown as a slide starts, hidden as it ends
    bool jedameluncur = false;        // a slide is running; no new slide may start
    bool sedangmeluncur = false;      // sliding: jumps refused, paper harmless
    bool menyentuhtanah = false;      // touching ground
    bool sedanglompat = false;        // jumped and not landed yet: slides refused
    std::int32_t darahberkurang = 0;  // one unit of damage or healing
    bool bertahan = false;            // immune to "musuh" and "kertas"
    float waktu = 0.0f;               // slide length in seconds

    static constexpr std::string_view typeName = "CharacterAnimation";
    static void describe(TypeBuilder<CharacterAnimation>& type);

    void start() override;
    void tick() override;
    void contactBegin(const Contact& c) override;
    void contactEnd(const Contact& c) override;

    void Jump();
    void Imun();
    void jurus2();
    void panggilskeleton();
    void Meluncur();
    void Mati();

private:
    void JedaMeluncur();
    void JedaBertahan();
    void BolehPanggil();
    void BolehPanggil2();
    void BolehPanggil3();
};

}  // namespace wr
