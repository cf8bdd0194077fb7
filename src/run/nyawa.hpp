#pragma once
// The run's hearts: kept in the class-level nyawa.health, limited to the owned heart slots,
// drawn as one icon per slot, lowered and raised by the hero's contacts.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/component.hpp"

namespace wr {

class nyawa : public Component {
public:
    std::vector<Object> hearts;       // one icon per heart slot, in slot order
    std::string fullHeart;            // picture of a heart still there
    std::string emptyHeart;           // picture of a lost heart
    std::int32_t darahberkurang = 0;  // one unit of damage or healing
    bool bertahan = false;            // immune: enemies and paper cost nothing
    bool sedangmeluncur = false;      // slide protection: paper costs nothing

    static constexpr std::string_view typeName = "nyawa";
    static void describe(TypeBuilder<nyawa>& type);

    void start() override;
    void tick() override;
    void contactBegin(const Contact& c) override;

    void Imun();

private:
    // The owned heart slots, read afresh every time: the heart shop may change them.
    std::int32_t ownedSlots() const;
    void JedaMeluncur();
    void JedaBertahan();
};

}  // namespace wr
