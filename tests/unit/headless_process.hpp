#pragma once
// Runs the game's binaries as a player or a test script would: a process with a script, a
// data folder, a save folder, and an exit status with what it printed.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

namespace wr::testing {

namespace fs = std::filesystem;

inline std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void writeBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

// Every file under `root`, relative path -> bytes.
inline std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = readBytes(entry.path());
    }
    return files;
}

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "wr-test-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

inline std::string shellQuoted(const fs::path& p) {
    std::string out = "'";
    for (char c : p.string()) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

struct Outcome {
    int status = -1;  // exit status; -1 when the process did not exit normally
    std::string out;
    std::string err;
};

// Runs `binary --headless script --data data [--save-dir save] extra`, its output kept under
// `work`.
inline Outcome runHeadless(const fs::path& binary, const fs::path& script, const fs::path& data,
                           const std::optional<fs::path>& save, const fs::path& work, const std::string& extra = "") {
    const fs::path out = work / "stdout.txt";
    const fs::path err = work / "stderr.txt";
    std::string command = shellQuoted(binary) + " --headless " + shellQuoted(script) + " --data " + shellQuoted(data);
    if (save) command += " --save-dir " + shellQuoted(*save);
    command += " " + extra + " </dev/null >" + shellQuoted(out) + " 2>" + shellQuoted(err);
    const int raw = std::system(command.c_str());
    Outcome r;
    if (raw != -1 && WIFEXITED(raw)) r.status = WEXITSTATUS(raw);
    r.out = readBytes(out);
    r.err = readBytes(err);
    return r;
}

}  // namespace wr::testing
