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

    // Hands a damaged document to the page's own store for them (IndexedDB, which has far more
    // room than local storage), to keep under `name`. That store works in the background: true
    // means the page took the text (the caller may drop its copy at once); when the background
    // store then fails, the page gives the text back to keepDamagedInStorage
    // (browser_save.hpp). False when the page has no such store.
    virtual bool keepDamaged(const std::string& /*name*/, const std::string& /*text*/) { return false; }
};

}  // namespace wr::web
