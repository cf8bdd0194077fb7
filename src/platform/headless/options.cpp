/*
 * Turns the headless command line into a HeadlessOptions, walking the arguments once from left to
 * right and writing each value straight into the caller's struct. The first bad argument prints
 * one line to the error stream and ends the parse with false, so fields set before it keep their
 * new values.
 */
#include "platform/headless/options.hpp"

#include <charconv>
#include <ostream>

namespace wr {

bool parseHeadlessOptions(const std::vector<std::string>& args, HeadlessOptions& options, std::ostream& err) {
    bool haveScript = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` onto the value, so the loop's own step then passes it. The next argument is
        // taken whatever it looks like: `--log --seed` makes `--seed` the log file name.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                err << a << " needs " << what << '\n';
                return nullptr;
            }
            return &args[++i];
        };
        const std::string* v = nullptr;
        if (a == "--headless") {
            if (!(v = value("a script file"))) return false;
            options.script = *v;
            haveScript = true;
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
            if (!(v = value("a number"))) return false;
            const char* end = v->data() + v->size();
            const auto r = std::from_chars(v->data(), end, options.seed);
            // from_chars stops at the first character it cannot use, so the end check refuses
            // `12x`, while the error code refuses an empty value or one too large.
            if (r.ec != std::errc() || r.ptr != end) {
                err << "--seed needs a whole number from 0 to 18446744073709551615, got " << *v << '\n';
                return false;
            }
        } else {
            err << "unknown option " << a << " (--headless SCRIPT, --save-dir DIR, --data DIR, --seed N, --log FILE)\n";
            return false;
        }
    }
    if (!haveScript) {
        err << "--headless needs a script file\n";
        return false;
    }
    return true;
}

}  // namespace wr
