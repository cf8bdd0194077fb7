#pragma once
// Class-level fields: the variables that components share in place. They live from program
// start to program end and survive scene loads. The initializers below are the values at
// program start; components put their own values in at their start steps.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace wr {

struct SharedFields {
    struct NyawaFields {
        std::int32_t health = 0;       // remaining hearts; the run is lost at 0 or less
        std::int32_t numofHearts = 2;  // heart-slot count about to be stored
    };
    struct CharacterAnimationFields {
        std::int32_t darah = 0;  // the character's own hit points
    };
    struct ScoreFields {
        float scoreCount = 0.0f;
        float jumlahuanguang = 0.0f;  // fish money about to be stored
        bool highscoree = false;      // a new high score was stored in this program run
    };
    struct TekstulangikanFields {
        float jumlahuang = 0.0f;  // fish bones counted in this run
    };
    struct Tulangikan2Fields {
        bool uang = false;
        bool pencacah = false;
        bool audiouang = false;
    };
    struct EfekhatipotionFields {
        bool audiohati = false;
    };
    struct PauseFields {
        bool ispause = true;        // true while the run is NOT paused
        bool gantikarakter = true;  // character-change view shows the first character
    };
    struct BuatngetestFields {
        // Chosen character: kirim alone = 1, neither = 2, kirim2 = 3.
        bool kirim = false;
        bool kirim2 = false;
    };
    struct DibelishopFields {
        std::string dibeli2;  // default for reads of "beli2"
        std::string dibeli3;  // default for reads of "beli3"
        bool sudahdibeli2 = false;
        bool sudahdibeli3 = false;
    };
    struct HancurmusuhFields {
        bool efekmati = false;   // an enemy was defeated by "Player"
        bool efekmati2 = false;  // an enemy was defeated by "Player2"
    };
    struct TESTFields {
        std::string go;  // default for reads of "gas"
    };
    struct WaktucdFields {
        float scoreCount = 0.0f;   // seconds left on skill 1
        float scoreCount2 = 0.0f;  // skill 2
        float scoreCount3 = 0.0f;  // skill 3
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
};

// A field reached by its name "class.field", for the scenario driver and tools.
struct SharedFieldRef {
    std::string_view name;
    std::variant<std::int32_t*, float*, bool*, std::string*> ref;
};

// Every field of `fields`, in declaration order.
std::vector<SharedFieldRef> sharedFieldTable(SharedFields& fields);

// The field called `name` ("nyawa.health"), or nothing for an unknown name.
std::optional<SharedFieldRef> findSharedField(SharedFields& fields, std::string_view name);

}  // namespace wr
