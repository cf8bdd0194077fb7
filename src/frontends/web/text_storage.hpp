#pragma once
// Text kept under names by the browser (local storage), as the web front end sees it; tests
// give a map instead.

#include <optional>
#include <string>

namespace wr::web {

class TextStorage {
public:
    virtual ~TextStorage() = default;
    virtual std::optional<std::string> get(const std::string& name) = 0;
    // False when the browser refused (storage full, or turned off).
    virtual bool set(const std::string& name, const std::string& text) = 0;
    virtual void remove(const std::string& name) = 0;
};

}  // namespace wr::web
