#pragma once
// A heart potion's pickup: its heart effect appears where the potion is, and the potion
// sound is asked for through efekhatipotion.audiohati.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class efekhatipotion : public Component {
public:
    Template efek1;  // the heart effect

    static constexpr std::string_view typeName = "efekhatipotion";
    static void describe(TypeBuilder<efekhatipotion>& type);

    void contactBegin(const Contact& c) override;
};

}  // namespace wr
