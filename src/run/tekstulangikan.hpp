#pragma once
// The fish counter of the run: counts each touch that a fish bone reports and shows the
// count on its own label as "x N".

#include <string_view>

#include "engine/runtime/component.hpp"
#include "state/number_label.hpp"

namespace wr {

class tekstulangikan : public Component {
public:
    Object uangText;  // the counter label: the component's own object, taken at start

    static constexpr std::string_view typeName = "tekstulangikan";
    static void describe(TypeBuilder<tekstulangikan>& type);

    void start() override;
    void tick() override;

private:
    NumberLabel shown_;
};

}  // namespace wr
