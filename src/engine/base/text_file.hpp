#pragma once
// Reading a whole file as bytes, for the readers of scenes, templates and scripts.

#include <filesystem>
#include <string>

namespace wr {

// False when the file cannot be opened or read; `out` then holds nothing useful.
bool readTextFile(const std::filesystem::path& path, std::string& out);

}  // namespace wr
