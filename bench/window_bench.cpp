// The real game in a real window, as a player starts it (run it under Xvfb:
// `xvfb-run -a -s '-screen 0 1280x720x24' build/bench/window_bench`):
//
//   first frame   the time from starting the process to the first frame presented in the
//                 window, over several starts (median, best and worst), with the median of
//                 each start-up step the game reports (WHISKER_RUN_TIMING)
//   main menu     the CPU the process uses over a stretch on the main menu at rest (user and
//                 system time from /proc), and the frames it ran and drew meanwhile
//
// The player has been through the first start ("gas" is "bukandorun"), so the game opens on
// the main menu and stays there. Sound goes to SDL's dummy driver unless SDL_AUDIODRIVER is
// set. Options: --game=PATH (default: whisker-run beside the bench folder), --starts=N (9),
// --menu_seconds=N (60; 0 leaves it out).

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Options {
    fs::path game;
    int starts = 9;
    int menuSeconds = 60;
};

// A started game whose error stream comes back through a pipe.
struct Child {
    pid_t pid = -1;
    FILE* err = nullptr;
};

Child start(const Options& o, const fs::path& saveDir) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        close(fds[1]);
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) dup2(devnull, STDOUT_FILENO);
        setenv("WHISKER_RUN_TIMING", "1", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        const std::string game = o.game.string();
        const std::string save = saveDir.string();
        execl(game.c_str(), game.c_str(), "--windowed", "--save-dir", save.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    return {pid, fdopen(fds[0], "r")};
}

// Reads "timing: STEP N ms" lines until `last` has come; the steps in `steps`. False when the
// game ended first.
bool readUntil(Child& c, const std::string& last, std::map<std::string, double>& steps, std::string& other) {
    char line[512];
    while (std::fgets(line, sizeof line, c.err)) {
        std::string s(line);
        if (s.rfind("timing: ", 0) != 0) {
            other += s;
            continue;
        }
        s = s.substr(8);
        const auto ms = s.rfind(" ms");
        const auto space = s.rfind(' ', ms == std::string::npos ? std::string::npos : ms - 1);
        if (ms != std::string::npos && space != std::string::npos) {
            const std::string step = s.substr(0, space);
            steps[step] = std::atof(s.substr(space + 1, ms - space - 1).c_str());
            if (step == last) return true;
        }
    }
    return false;
}

// Asks the game to close (SIGTERM becomes SDL's quit event) and waits for it; what it wrote
// meanwhile goes to `rest`.
void stop(Child& c, std::string& rest) {
    kill(c.pid, SIGTERM);
    char line[512];
    while (std::fgets(line, sizeof line, c.err)) rest += line;
    std::fclose(c.err);
    int status = 0;
    waitpid(c.pid, &status, 0);
}

// User plus system time of a process, in seconds.
std::optional<double> cpuSeconds(pid_t pid) {
    FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!f) return std::nullopt;
    char buffer[1024] = {};
    const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    const std::string text(buffer, n);
    const auto close = text.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // After the name: state (field 3) ... utime is field 14, stime 15.
    std::vector<std::string> v;
    while (fields >> field) v.push_back(field);
    if (v.size() < 13) return std::nullopt;
    const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
    return (std::atof(v[11].c_str()) + std::atof(v[12].c_str())) / tick;
}

// The cores this process may run on (taskset narrows them; the game inherits them).
int usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return static_cast<int>(std::thread::hardware_concurrency());
    return CPU_COUNT(&set);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

bool parse(int argc, char** argv, Options& o) {
    o.game = fs::canonical("/proc/self/exe").parent_path().parent_path() / "whisker-run";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* name) -> std::optional<std::string> {
            const std::string prefix = std::string("--") + name + "=";
            if (a.rfind(prefix, 0) != 0) return std::nullopt;
            return a.substr(prefix.size());
        };
        if (auto v = value("game")) {
            o.game = *v;
        } else if (auto n = value("starts")) {
            o.starts = std::max(1, std::atoi(n->c_str()));
        } else if (auto m = value("menu_seconds")) {
            o.menuSeconds = std::max(0, std::atoi(m->c_str()));
        } else {
            std::fprintf(stderr, "usage: window_bench [--game=PATH] [--starts=N] [--menu_seconds=N]\n");
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure as it comes
    Options o;
    if (!parse(argc, argv, o)) return 2;
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "window_bench needs a display: xvfb-run -a -s '-screen 0 1280x720x24' %s\n", argv[0]);
        return 2;
    }
    const fs::path dir = fs::temp_directory_path() / ("wr-window-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path save = dir / "save";
    {
        std::ofstream(dir / "setup.txt") << "store gas string bukandorun\n";
        const std::string cmd = o.game.string() + " --headless " + (dir / "setup.txt").string() + " --save-dir " +
                                save.string() + " >/dev/null";
        if (std::system(cmd.c_str()) != 0) {
            std::fprintf(stderr, "cannot set the save up with %s\n", o.game.string().c_str());
            return 1;
        }
    }

    std::printf("game: %s, %d cores\n\nfirst frame on screen, %d starts (ms from starting the process):\n",
                o.game.string().c_str(), usableCores(), o.starts);
    std::vector<double> totals;
    std::map<std::string, std::vector<double>> steps;
    std::vector<std::string> order;
    for (int i = 0; i < o.starts; ++i) {
        const auto began = Clock::now();
        Child c = start(o, save);
        std::map<std::string, double> got;
        std::string other;
        const bool ok = readUntil(c, "first frame presented", got, other);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
        stop(c, other);
        if (!ok) {
            std::fprintf(stderr, "the game ended before its first frame:\n%s", other.c_str());
            fs::remove_all(dir);
            return 1;
        }
        totals.push_back(ms);
        for (const auto& [step, at] : got) {
            if (!steps.count(step)) order.push_back(step);
            steps[step].push_back(at);
        }
        std::printf("  start %d: %.1f\n", i + 1, ms);
    }
    std::printf("  median %.1f, best %.1f, worst %.1f\n", median(totals),
                *std::min_element(totals.begin(), totals.end()), *std::max_element(totals.begin(), totals.end()));
    std::sort(order.begin(), order.end(),
              [&](const std::string& a, const std::string& b) { return median(steps[a]) < median(steps[b]); });
    std::printf("  steps, median ms since the window code began:\n");
    for (const std::string& step : order) std::printf("    %-24s %7.1f\n", step.c_str(), median(steps[step]));

    if (o.menuSeconds > 0) {
        Child c = start(o, save);
        std::map<std::string, double> got;
        std::string rest;
        if (!readUntil(c, "first frame presented", got, rest)) {
            std::fprintf(stderr, "the game ended before its first frame:\n%s", rest.c_str());
            fs::remove_all(dir);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));  // past the start-up
        const std::optional<double> before = cpuSeconds(c.pid);
        std::this_thread::sleep_for(std::chrono::seconds(o.menuSeconds));
        const std::optional<double> after = cpuSeconds(c.pid);
        stop(c, rest);
        if (!before || !after) {
            std::fprintf(stderr, "cannot read the game's CPU time\n");
            fs::remove_all(dir);
            return 1;
        }
        const double used = *after - *before;
        std::printf("\nmain menu at rest for %d s: %.2f s of CPU (%.1f %% of one core)\n", o.menuSeconds, used,
                    100.0 * used / o.menuSeconds);
        const auto counts = rest.find("timing: ");
        if (counts != std::string::npos) {
            std::printf("  over the whole run: %s",
                        rest.substr(counts + 8, rest.find('\n', counts) - counts - 7).c_str());
        }
    }
    fs::remove_all(dir);
    return 0;
}
