#pragma once
// Reading a whole file as bytes, for the readers of scenes, templates, scripts and saves.
//
// Readers that can fail report it one way throughout the engine: they return false and put
// one line (no newline) saying why into a `std::string& problem`, which the caller words
// into its own message.

#include <filesystem>
#include <string>

namespace wr {

// False when the file cannot be opened or read; `out` then holds nothing useful. A folder
// reads as no bytes.
bool readTextFile(const std::filesystem::path& path, std::string& out);

// The same, with the system's words for what went wrong ("Permission denied", "Is a
// directory") in `problem` on failure.
bool readTextFile(const std::filesystem::path& path, std::string& out, std::string& problem);

}  // namespace wr
