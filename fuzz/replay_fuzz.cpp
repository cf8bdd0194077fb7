// Fuzz target: the reader of recordings (--headless --replay).
//
// Any text must either be refused with a one-line reason naming its line, or read into a
// recording that writes out as text which reads back to the very same recording and writes
// out the same again.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_fail.hpp"
#include "engine/session/replay.hpp"

using wr::fuzz::fail;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    wr::Replay replay;
    std::string problem;
    if (!wr::readReplay(text, replay, problem)) {
        if (problem.rfind("line ", 0) != 0) fail("refused without naming the line", problem);
        // Whatever the line holds, the reason quotes no more than an excerpt of it: 80
        // characters, each up to four bytes (a \xHH escape or a long UTF-8 one), and the words
        // around it, as the messages' table test allows.
        if (problem.size() > 500) fail("reason too long", problem.substr(0, 1000));
        for (char c : problem) {
            if (static_cast<unsigned char>(c) < 0x20) fail("reason holds a line break or a control character", problem);
        }
        return 0;
    }
    const std::string written = wr::writeReplay(replay);
    wr::Replay again;
    if (!wr::readReplay(written, again, problem)) fail("own output refused", problem + "\n" + written);
    // NaN saved values read back as NaN, which == does not see as the same: compare the text.
    if (wr::writeReplay(again) != written) fail("changed on the way back", written);
    if (again.frameCount() != replay.frameCount()) fail("frames lost on the way back", written);
    return 0;
}
