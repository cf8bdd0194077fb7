#pragma once
// Reading a whole file as bytes, for the readers of scenes, templates, scripts and saves.
//
// A reader of one file or text that can fail (this one, the save document, a replay) reports
// it one way: it returns false and puts one line (no newline) saying why into a
// `std::string& problem`, which the caller words into its own message. The scene loader,
// which gathers every error of a whole data folder, has its own report.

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
