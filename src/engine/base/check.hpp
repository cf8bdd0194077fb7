#pragma once
// WR_CHECK(condition, message): a programming fault stops the program with the file, the line,
// the condition and the message on stderr. Unlike assert it stays on in optimised builds
// (tests run those); a build may turn it off with -DWR_NO_CHECKS (the benchmarks' release
// build does not need to).

#include <cstdio>
#include <cstdlib>

#if defined(WR_NO_CHECKS)
#define WR_CHECK(condition, message) ((void)0)
#else
#define WR_CHECK(condition, message) \
    ((condition) ? (void)0 : ::wr::detail::checkFailed(__FILE__, __LINE__, #condition, (message)))
#endif

namespace wr::detail {

[[noreturn]] inline void checkFailed(const char* file, int line, const char* condition, const char* message) {
    std::fprintf(stderr, "%s:%d: check failed: %s: %s\n", file, line, condition, message);
    std::fflush(stderr);
    std::abort();
}

}  // namespace wr::detail
