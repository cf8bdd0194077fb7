#pragma once
// The click of a button: its sound object is shown for 0.1 s.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class suaratombol : public Component {
public:
    Object tombol;  // the click sound object

    static constexpr std::string_view typeName = "suaratombol";
    static void describe(TypeBuilder<suaratombol>& type);

    void suaratomboll();

private:
    void BolehPanggil();
};

}  // namespace wr
