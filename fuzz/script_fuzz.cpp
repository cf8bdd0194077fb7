// Fuzz target: the scenario script reader (the splitting of a script into lines and words).
//
// Any text must split without a crash; the lines it gives are numbered from 1 upwards, in
// order, each with at least one word, and an unquoted word is never empty; a refusal names
// the line.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless/script.hpp"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<wr::headless::Line> lines;
    std::string error;
    if (!wr::headless::splitScript(text, lines, error)) {
        if (error.rfind("line ", 0) != 0) fail("a refusal that does not name its line");
        return 0;
    }
    int previous = 0;
    for (const wr::headless::Line& line : lines) {
        if (line.number <= previous) fail("line numbers do not rise");
        previous = line.number;
        if (line.words.empty()) fail("an empty line was kept");
        for (const wr::headless::Word& word : line.words) {
            if (!word.quoted && word.text.empty()) fail("an empty unquoted word");
        }
    }
    return 0;
}
