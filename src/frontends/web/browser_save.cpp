#include "frontends/web/browser_save.hpp"

#include <ostream>
#include <utility>

#include "engine/save/save_text.hpp"

namespace wr::web {

namespace {
constexpr int kMaxCorruptSuffix = 99;
}  // namespace

BrowserSave::BrowserSave(TextStorage& storage, std::string name, std::span<const keys::KeyInfo> known, Clock clock)
    : storage_(storage), name_(std::move(name)), known_(known), clock_(std::move(clock)) {}

LoadResult BrowserSave::load(Store& store, std::ostream& err) {
    corruptCopy_.clear();
    blocked_ = false;
    blockReported_ = false;
    store.replaceAll({});
    const std::optional<std::string> text = storage_.get(name_);
    if (!text) return LoadResult::Missing;

    Store::Map values;
    std::string problem;
    if (readSaveText(*text, known_, values, problem)) {
        store.replaceAll(std::move(values));
        return LoadResult::Loaded;
    }

    const std::string base = name_ + ".corrupt-" + saveTimeStamp(clock_ ? clock_() : std::chrono::system_clock::now());
    std::string target;
    for (int n = 0; n <= kMaxCorruptSuffix && target.empty(); ++n) {
        std::string candidate = n == 0 ? base : base + "-" + std::to_string(n);
        if (!storage_.get(candidate)) target = std::move(candidate);
    }
    if (target.empty() || !storage_.set(target, *text)) {
        blocked_ = true;
        err << "Saved progress " << name_ << " is damaged (" << problem
            << ") and could not be kept aside; left it in place, starting with empty progress and not saving this "
               "session\n";
        return LoadResult::Corrupt;
    }
    storage_.remove(name_);
    corruptCopy_ = target;
    err << "Saved progress " << name_ << " is damaged (" << problem << "); kept it as " << target
        << " and started with empty progress\n";
    return LoadResult::Corrupt;
}

bool BrowserSave::save(const Store& store, std::ostream& err) {
    if (blocked_) {
        if (!blockReported_) {
            blockReported_ = true;
            err << "Not saving progress: " << name_
                << " could not be read or kept aside, and saving would overwrite it\n";
        }
        return false;
    }
    std::string text;
    std::string problem;
    if (!writeSaveText(store.values(), text, problem)) {
        err << "Could not save progress to " << name_ << ": " << problem << '\n';
        return false;
    }
    if (!storage_.set(name_, text)) {
        // Said once: the program offers the save again every frame until it goes through.
        if (!failureReported_) {
            failureReported_ = true;
            err << "Could not save progress to " << name_
                << ": the browser's storage refused it (full or turned off)\n";
        }
        return false;
    }
    failureReported_ = false;
    return true;
}

}  // namespace wr::web
