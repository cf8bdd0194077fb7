#pragma once
// The game's class-level fields: the variables that components share in place. They live from
// program start to program end and survive scene loads. The initializers below are the values
// at program start; components put their own values in at their start steps.
//
// A field is declared once, in its class's group below, with its name beside it in the
// group's `describe` (the scenario driver reads and sets fields by these names).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/class_fields.hpp"
#include "engine/runtime/component.hpp"

namespace wr {

struct SharedFields {
    struct NyawaFields {
        std::int32_t health = 0;       // remaining hearts; the run is lost at 0 or less
        std::int32_t numofHearts = 2;  // heart-slot count about to be stored

        template <class Visit>
        void describe(Visit&& field) {
            field("nyawa.health", health);
            field("nyawa.numofHearts", numofHearts);
        }
    };
    struct CharacterAnimationFields {
        std::int32_t darah = 0;  // the character's own hit points

        template <class Visit>
        void describe(Visit&& field) {
            field("CharacterAnimation.darah", darah);
        }
    };
    struct ScoreFields {
        float scoreCount = 0.0f;
        float jumlahuanguang = 0.0f;  // fish money about to be stored
        bool highscoree = false;      // a new high score was stored in this program run

        template <class Visit>
        void describe(Visit&& field) {
            field("score.scoreCount", scoreCount);
            field("score.jumlahuanguang", jumlahuanguang);
            field("score.highscoree", highscoree);
        }
    };
    struct TekstulangikanFields {
        float jumlahuang = 0.0f;  // fish bones counted in this run

        template <class Visit>
        void describe(Visit&& field) {
            field("tekstulangikan.jumlahuang", jumlahuang);
        }
    };
    struct Tulangikan2Fields {
        bool uang = false;
        bool pencacah = false;
        bool audiouang = false;

        template <class Visit>
        void describe(Visit&& field) {
            field("tulangikan2.uang", uang);
            field("tulangikan2.pencacah", pencacah);
            field("tulangikan2.audiouang", audiouang);
        }
    };
    struct EfekhatipotionFields {
        bool audiohati = false;

        template <class Visit>
        void describe(Visit&& field) {
            field("efekhatipotion.audiohati", audiohati);
        }
    };
    struct PauseFields {
        bool ispause = true;        // true while the run is NOT paused
        bool gantikarakter = true;  // character-change view shows the first character

        template <class Visit>
        void describe(Visit&& field) {
            field("pause.ispause", ispause);
            field("pause.gantikarakter", gantikarakter);
        }
    };
    struct BuatngetestFields {
        // Chosen character: kirim alone = 1, neither = 2, kirim2 = 3.
        bool kirim = false;
        bool kirim2 = false;

        template <class Visit>
        void describe(Visit&& field) {
            field("buatngetest.kirim", kirim);
            field("buatngetest.kirim2", kirim2);
        }
    };
    struct DibelishopFields {
        std::string dibeli2;  // default for reads of "beli2"
        std::string dibeli3;  // default for reads of "beli3"
        bool sudahdibeli2 = false;
        bool sudahdibeli3 = false;

        template <class Visit>
        void describe(Visit&& field) {
            field("dibelishop.dibeli2", dibeli2);
            field("dibelishop.dibeli3", dibeli3);
            field("dibelishop.sudahdibeli2", sudahdibeli2);
            field("dibelishop.sudahdibeli3", sudahdibeli3);
        }
    };
    struct HancurmusuhFields {
        bool efekmati = false;   // an enemy was defeated by "Player"
        bool efekmati2 = false;  // an enemy was defeated by "Player2"

        template <class Visit>
        void describe(Visit&& field) {
            field("hancurmusuh.efekmati", efekmati);
            field("hancurmusuh.efekmati2", efekmati2);
        }
    };
    struct TESTFields {
        std::string go;  // default for reads of "gas"

        template <class Visit>
        void describe(Visit&& field) {
            field("TEST.go", go);
        }
    };
    struct WaktucdFields {
        float scoreCount = 0.0f;   // seconds left on skill 1
        float scoreCount2 = 0.0f;  // skill 2
        float scoreCount3 = 0.0f;  // skill 3

        template <class Visit>
        void describe(Visit&& field) {
            field("waktucd.scoreCount", scoreCount);
            field("waktucd.scoreCount2", scoreCount2);
            field("waktucd.scoreCount3", scoreCount3);
        }
    };

    NyawaFields nyawa;
    CharacterAnimationFields CharacterAnimation;
    ScoreFields score;
    TekstulangikanFields tekstulangikan;
    Tulangikan2Fields tulangikan2;
    EfekhatipotionFields efekhatipotion;
    PauseFields pause;
    BuatngetestFields buatngetest;
    DibelishopFields dibelishop;
    HancurmusuhFields hancurmusuh;
    TESTFields TEST;
    WaktucdFields waktucd;

    template <class Visit>
    void describe(Visit&& field) {
        nyawa.describe(field);
        CharacterAnimation.describe(field);
        score.describe(field);
        tekstulangikan.describe(field);
        tulangikan2.describe(field);
        efekhatipotion.describe(field);
        pause.describe(field);
        buatngetest.describe(field);
        dibelishop.describe(field);
        hancurmusuh.describe(field);
        TEST.describe(field);
        waktucd.describe(field);
    }
};

using SharedFieldRef = ClassFieldRef;

// Every field of `fields`, in declaration order, by its name "class.field".
std::vector<SharedFieldRef> sharedFieldTable(SharedFields& fields);

// The field called `name` ("nyawa.health"), or nothing for an unknown name.
std::optional<SharedFieldRef> findSharedField(SharedFields& fields, std::string_view name);

// The program's class-level fields, from a component (`shared(game()).nyawa.health`) or from
// outside the frame (tools, tests).
inline SharedFields& shared(const Game& game) { return game.fields<SharedFields>(); }
SharedFields& shared(const Program& program);

}  // namespace wr
