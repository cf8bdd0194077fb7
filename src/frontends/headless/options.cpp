/*
 * Turns a parsed command line into the headless driver's options, filling in an empty script path,
 * the caller's data folder and seed 1 where nothing was given.
 */
#include "frontends/headless/options.hpp"

#include "engine/session/command_line.hpp"

namespace wr {

HeadlessOptions headlessOptions(const CommandLine& line, const std::filesystem::path& dataDir) {
    HeadlessOptions options;
    options.script = line.script.value_or(std::filesystem::path{});
    options.replay = line.replay;
    options.saveDir = line.saveDir;
    options.dataDir = line.dataDir.value_or(dataDir);
    options.seed = line.seed.value_or(options.seed);
    options.logFile = line.log;
    return options;
}

bool parseHeadlessOptions(const std::vector<std::string>& args, HeadlessOptions& options, std::ostream& err) {
    CommandLine line;
    if (!parseHeadlessCommandLine(args, line, err)) return false;
    // The old dataDir goes in as the fallback; every other field is replaced.
    options = headlessOptions(line, options.dataDir);
    return true;
}

}  // namespace wr
