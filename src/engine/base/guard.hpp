#pragma once
// Game code runs through `guarded` so that no exception leaves the frame loop: a fault in one
// component is reported and the frame goes on with the next one. `where` names the place
// (object, component, step); it is called only when a fault happens, so a call that goes
// well builds no message. Builds without exceptions (the browser build) simply call the code.

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace wr {

using FaultReporter = std::function<void(std::string_view)>;

template <class Where, class F>
void guarded(const FaultReporter& report, Where&& where, F&& f) {
#if defined(__cpp_exceptions)
    try {
        f();
    } catch (const std::exception& e) {
        if (report) report(std::string(where()) + " failed: " + e.what());
    } catch (...) {
        if (report) report(std::string(where()) + " failed with an exception that is not a std::exception");
    }
#else
    (void)report;
    (void)where;
    f();
#endif
}

}  // namespace wr
