#include "frontends/headless/options.hpp"

#include <charconv>
#include <ostream>

namespace wr {

bool parseHeadlessOptions(const std::vector<std::string>& args, HeadlessOptions& options, std::ostream& err) {
    bool haveScript = false;
    bool seeded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                err << a << " needs " << what << '\n';
                return nullptr;
            }
            return &args[++i];
        };
        const std::string* v = nullptr;
        if (a == "--headless") {
            // Followed by a script, or by the other options when a recording is played.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) continue;
            if (!(v = value("a script file"))) return false;
            options.script = *v;
            haveScript = true;
        } else if (a == "--replay") {
            if (!(v = value("a recording"))) return false;
            options.replay = *v;
        } else if (a == "--save-dir") {
            if (!(v = value("a folder"))) return false;
            options.saveDir = *v;
        } else if (a == "--data") {
            if (!(v = value("a folder"))) return false;
            options.dataDir = *v;
        } else if (a == "--log") {
            if (!(v = value("a file"))) return false;
            options.logFile = *v;
        } else if (a == "--seed") {
            seeded = true;
            if (!(v = value("a number"))) return false;
            const char* end = v->data() + v->size();
            const auto r = std::from_chars(v->data(), end, options.seed);
            if (r.ec != std::errc() || r.ptr != end) {
                err << "--seed needs a whole number from 0 to 18446744073709551615, got " << *v << '\n';
                return false;
            }
        } else {
            err << "unknown option " << a
                << " (--headless SCRIPT, --replay FILE, --save-dir DIR, --data DIR, --seed N, --log FILE)\n";
            return false;
        }
    }
    if (options.replay) {
        if (haveScript) {
            err << "--replay plays a recording instead of a script: give one of them\n";
            return false;
        }
        if (options.saveDir || seeded) {
            err << (seeded ? "--seed" : "--save-dir")
                << " does not go with --replay: the recording holds its seed and saved values, and plays in a "
                   "temporary folder\n";
            return false;
        }
        return true;
    }
    if (!haveScript) {
        err << "--headless needs a script file (or --replay FILE)\n";
        return false;
    }
    return true;
}

}  // namespace wr
