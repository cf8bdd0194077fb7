#pragma once
// The scene loader's readers of single JSON values: numbers within bounds, strings, colours,
// points, and the place in the data that every message begins with. Each reader either fills
// its output or records one error line; the first error is kept.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/data/scene_def.hpp"
#include "engine/data/scene_limits.hpp"

namespace wr::scene {

using Json = nlohmann::json;

// Where in the data a check is, for messages:
// FILE: object "NAME" (template "T"): PART: what went wrong
struct Where {
    std::string file;
    std::string object;
    std::string templ;  // the template the object is an instance of, if it is one
    std::string part;

    std::string prefix() const;
};

// A short one-line picture of a value for messages, at most about 60 characters. It never
// recurses, so a value nested any number of levels deep is shown in constant stack.
std::string shown(const Json& v);

class Values {
public:
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    // Records the message (the first one wins) and returns false, so a check reads
    // `if (bad) return fail(w, "...")`.
    bool fail(const Where& w, const std::string& what);

    // `j` is an object whose keys are all in `allowed` (a key table's keys: key_table.hpp).
    bool onlyKeys(const Json& j, std::span<const std::string_view> allowed, const Where& w);
    // `j` is an object (else "PART: expected an object with ..., got ...") with only `allowed` keys.
    bool part(const Json& j, std::string_view name, std::span<const std::string_view> allowed, const Where& w);

    bool number(const Json& v, float& out, const Where& w, const std::string& what);
    // A number from `lo` to `hi`; `aboveLo` excludes `lo` itself.
    bool numberIn(const Json& v, float& out, float lo, float hi, const Where& w, const std::string& what,
                  bool aboveLo = false);
    bool integer(const Json& v, std::int32_t& out, const Where& w, const std::string& what);
    bool boolean(const Json& v, bool& out, const Where& w, const std::string& what);
    bool string(const Json& v, std::string& out, const Where& w, const std::string& what);
    // A string that names a picture, a sound clip or a template: a plain name inside `folder`
    // ("art", "sounds", "templates"; see asset_name.hpp).
    bool assetName(const Json& v, std::string& out, const Where& w, const std::string& what, std::string_view folder);
    bool color(const Json& v, Color& out, const Where& w, const std::string& what);
    bool point(const Json& v, Vec2& out, const Where& w, const std::string& what);
    // A point whose coordinates lie within [-bound, bound].
    bool pointWithin(const Json& v, Vec2& out, float bound, const Where& w, const std::string& what);
    bool position(const Json& v, Vec3& out, const Where& w);
    bool rect(const Json& v, ScreenRect& out, const Where& w);

private:
    std::string error_;
};

// "from 0 to 100", "above 0 up to 100": the range a bounded number must lie in.
std::string rangeText(float lo, float hi, bool aboveLo);
// Shortest text of a bound: 100000, 0.01.
std::string boundText(float v);

}  // namespace wr::scene
