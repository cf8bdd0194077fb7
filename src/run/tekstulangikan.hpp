#pragma once
// The fish counter of the run: counts each touch that a fish bone reports and shows the
// count on its own label as "x N".

#include "platform/component.hpp"
#include "platform/registry.hpp"

namespace wr {

class tekstulangikan : public Component {
public:
    Object uangText;  // the counter label: the component's own object, taken at start

    static void describe(TypeBuilder<tekstulangikan>& type);

    void start() override;
    void tick() override;
};

}  // namespace wr
