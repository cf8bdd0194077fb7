#pragma once
// As transisi, after an initial delay: the first show comes on the first frame tick after
// `panggilawal` seconds, then one each time the fixed countdown runs out, each hidden 3 s later.

#include <string_view>

#include "engine/runtime/component.hpp"

namespace wr {

class transisi2 : public Component {
public:
    Object obstacle;                 // the linked object shown and hidden
    float timeBtwSpawn = 0.0f;       // countdown to the next show; may fall below 0
    float startTimeBtwSpawn = 0.0f;  // interval loaded at each show
    float panggilawal = 0.0f;        // initial delay before the first show
    bool panggil = false;            // permission to show; once set it stays set

    static constexpr float kShownSeconds = 3.0f;  // how long a show lasts

    static constexpr std::string_view typeName = "transisi2";
    static void describe(TypeBuilder<transisi2>& type);

    void start() override;
    void tick() override;

private:
    void BolehPanggil();
    void nonaktiftranseseh();
};

}  // namespace wr
