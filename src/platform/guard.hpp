#pragma once
// Game code runs through `guarded` so that no exception leaves the frame loop: a fault in one
// component is reported and the frame goes on with the next one. Builds without exceptions
// (the browser build) simply call the code.

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace wr {

using FaultReporter = std::function<void(std::string_view)>;

template <class F>
void guarded(const FaultReporter& report, std::string_view what, F&& f) {
#if defined(__cpp_exceptions)
    try {
        f();
    } catch (const std::exception& e) {
        if (report) report(std::string(what) + " failed: " + e.what());
    } catch (...) {
        if (report) report(std::string(what) + " failed");
    }
#else
    (void)report;
    (void)what;
    f();
#endif
}

}  // namespace wr
