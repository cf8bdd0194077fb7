#include "state/shared_fields.hpp"

namespace wr {

std::vector<SharedFieldRef> sharedFieldTable(SharedFields& f) {
    return {
        {"nyawa.health", &f.nyawa.health},
        {"nyawa.numofHearts", &f.nyawa.numofHearts},
        {"CharacterAnimation.darah", &f.CharacterAnimation.darah},
        {"score.scoreCount", &f.score.scoreCount},
        {"score.jumlahuanguang", &f.score.jumlahuanguang},
        {"score.highscoree", &f.score.highscoree},
        {"tekstulangikan.jumlahuang", &f.tekstulangikan.jumlahuang},
        {"tulangikan2.uang", &f.tulangikan2.uang},
        {"tulangikan2.pencacah", &f.tulangikan2.pencacah},
        {"tulangikan2.audiouang", &f.tulangikan2.audiouang},
        {"efekhatipotion.audiohati", &f.efekhatipotion.audiohati},
        {"pause.ispause", &f.pause.ispause},
        {"pause.gantikarakter", &f.pause.gantikarakter},
        {"buatngetest.kirim", &f.buatngetest.kirim},
        {"buatngetest.kirim2", &f.buatngetest.kirim2},
        {"dibelishop.dibeli2", &f.dibelishop.dibeli2},
        {"dibelishop.dibeli3", &f.dibelishop.dibeli3},
        {"dibelishop.sudahdibeli2", &f.dibelishop.sudahdibeli2},
        {"dibelishop.sudahdibeli3", &f.dibelishop.sudahdibeli3},
        {"hancurmusuh.efekmati", &f.hancurmusuh.efekmati},
        {"hancurmusuh.efekmati2", &f.hancurmusuh.efekmati2},
        {"TEST.go", &f.TEST.go},
        {"waktucd.scoreCount", &f.waktucd.scoreCount},
        {"waktucd.scoreCount2", &f.waktucd.scoreCount2},
        {"waktucd.scoreCount3", &f.waktucd.scoreCount3},
    };
}

std::optional<SharedFieldRef> findSharedField(SharedFields& fields, std::string_view name) {
    for (const SharedFieldRef& entry : sharedFieldTable(fields)) {
        if (entry.name == name) return entry;
    }
    return std::nullopt;
}

}  // namespace wr
