#pragma once
// How a fuzz target reports a broken promise of the reader it fuzzes: one line, then abort,
// so libFuzzer keeps the input.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace wr::fuzz {

[[noreturn]] inline void fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

}  // namespace wr::fuzz
