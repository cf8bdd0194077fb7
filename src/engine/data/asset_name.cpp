/*
 * Judges a name by its text alone, one part between slashes at a time, without touching the file
 * system.
 */
#include "engine/data/asset_name.hpp"

#include <algorithm>

namespace wr::scene {

bool plainAssetName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    std::size_t start = 0;
    // Equality lets a trailing slash yield a last, empty part, so "a/" is refused.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (const char c : part) {
            if (c == '\\' || c == '\0') return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace wr::scene
