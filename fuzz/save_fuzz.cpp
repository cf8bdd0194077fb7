// Fuzz target: the reader of save.json and settings.json.
//
// Any text must either be refused with a one-line reason or read into values that write
// back out and read again to the very same values (floats compared by their bits).

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>
#include <variant>

#include "fuzz_fail.hpp"
#include "engine/save/save_text.hpp"
#include "state/save_keys.hpp"

namespace {

bool same(const wr::Store::Value& a, const wr::Store::Value& b) {
    if (a.index() != b.index()) return false;
    if (const auto* fa = std::get_if<float>(&a)) {
        const float fb = std::get<float>(b);
        return std::isnan(*fa) ? std::isnan(fb) : std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(fb);
    }
    return a == b;
}

}  // namespace

using wr::fuzz::fail;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    wr::Store::Map values;
    std::string problem;
    if (!wr::readSaveText(text, wr::keys::all, values, problem)) {
        if (problem.empty()) fail("refused without a reason", "");
        if (problem.find('\n') != std::string::npos) fail("reason spans lines", problem);
        return 0;
    }

    std::string written;
    if (!wr::writeSaveText(values, written, problem)) fail("read but could not be written", problem);
    wr::Store::Map again;
    if (!wr::readSaveText(written, wr::keys::all, again, problem)) fail("own output refused", problem);
    if (again.size() != values.size()) fail("values lost on the way back", written);
    for (const auto& [key, value] : values) {
        const auto it = again.find(key);
        if (it == again.end() || !same(value, it->second)) fail("value changed on the way back", key);
    }
    return 0;
}
