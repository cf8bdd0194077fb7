// wr-format-data [--check] PATH...
//
// Rewrites every JSON file among PATHs (folders are searched, deepest too) in the canonical
// form of format.hpp. With --check nothing is written: the files that are not canonical are
// listed and the exit status is 1. Status 2: a file cannot be read, written or parsed.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "format.hpp"
#include "engine/base/text_file.hpp"

namespace fs = std::filesystem;

namespace {

// Writes beside the target and then renames over it, so a write that fails leaves the old file as
// it was. The inner scope closes the stream before the rename, and the flush brings out errors
// that buffering would hide until then.
bool writeText(const fs::path& p, const std::string& text) {
    const fs::path temp = p.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!(out << text) || !out.flush()) return false;
    }
    std::error_code ec;
    fs::rename(temp, p, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--check") {
            check = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            std::cout << "usage: wr-format-data [--check] PATH...\n";
            return 0;
        }
        std::error_code ec;
        if (fs::is_directory(arg, ec)) {
            // A failed step also ends the loop, so ec is looked at afterwards to tell a listing
            // cut short from a complete one.
            for (fs::recursive_directory_iterator it(arg, ec), end; !ec && it != end; it.increment(ec)) {
                if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
            }
            if (ec) {
                std::cerr << arg << ": cannot list the folder: " << ec.message() << '\n';
                return 2;
            }
        } else if (fs::exists(arg, ec)) {
            // A file named directly is taken whatever its extension; the .json filter applies to
            // folder searches.
            files.emplace_back(arg);
        } else {
            std::cerr << arg << ": no such file or folder\n";
            return 2;
        }
    }
    // Also reached when the folders given hold no JSON file.
    if (files.empty()) {
        std::cerr << "usage: wr-format-data [--check] PATH...\n";
        return 2;
    }
    // Directory order is unspecified; sorting makes the listing, and the file an error stops at,
    // the same on each run.
    std::sort(files.begin(), files.end());
    int status = 0;
    // The first failure ends the run, and files rewritten before it stay rewritten.
    for (const fs::path& f : files) {
        std::string text;
        if (!wr::readTextFile(f, text)) {
            std::cerr << f.string() << ": cannot be read\n";
            return 2;
        }
        nlohmann::ordered_json doc;
        std::string error;
        if (!wr::dataformat::parseData(text, doc, error)) {
            std::cerr << f.string() << ": " << error << '\n';
            return 2;
        }
        const std::string want = wr::dataformat::canonical(doc);
        // A file that is already canonical is not written at all, so its modification time stays.
        if (want == text) continue;
        if (check) {
            std::cout << f.string() << '\n';
            status = 1;
        } else if (!writeText(f, want)) {
            std::cerr << f.string() << ": cannot be written\n";
            return 2;
        }
    }
    return status;
}
