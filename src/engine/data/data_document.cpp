/*
 * Takes one file's text through four checks in turn: nesting, repeated keys, the parse itself and
 * the type at the top. The first that fails reports its error and ends the reading, so later steps
 * can rely on the earlier ones.
 */
#include "engine/data/data_document.hpp"

#include <string>

#include "engine/base/json_error_text.hpp"
#include "engine/data/json_text.hpp"

namespace wr::scene {

bool readDocument(Values& values, const DataText& in, Json& out) {
    const Where file{in.source, "", "", ""};
    if (auto deep = tooDeep(in.text)) {
        return values.fail(file, "not valid scene data: lists and objects nest deeper than " +
                                     std::to_string(kMaxJsonNesting) + " levels at " + describe(*deep));
    }
    if (auto twice = repeatedKey(in.text)) {
        return values.fail(
            file, "the key " + shown(Json(twice->key)) + " appears twice in one object, at " + describe(twice->at));
    }
    try {
        out = Json::parse(in.text);
    } catch (const Json::parse_error& e) {
        // "parse error at line 1, column 5: REASON", the place counted again below.
        std::string reason = jsonErrorText(e.what());
        const auto column = reason.find("column ");
        const auto colon = column == std::string::npos ? std::string::npos : reason.find(": ", column);
        // Keeps only what follows the parser's own place; a message in another form leaves no
        // reason, and the error then gives just the place.
        reason = colon == std::string::npos ? "" : reason.substr(colon + 2);
        // The parser counts bytes from 1 and placeOf from 0; the test keeps a 0 from wrapping
        // round.
        const TextPlace at = placeOf(in.text, e.byte > 0 ? e.byte - 1 : 0);
        return values.fail(file, "not valid JSON at " + describe(at) + (reason.empty() ? "" : ": " + reason));
    } catch (const Json::exception& e) {
        // A number too large for a double, such as 1e999, lands here: that exception carries no
        // byte offset to turn into a place.
        return values.fail(file, "not valid JSON: " + jsonErrorText(e.what()));
    }
    if (!out.is_object()) return values.fail(file, "expected a JSON object at the top");
    return true;
}

}  // namespace wr::scene
