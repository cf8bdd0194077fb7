/*
 * Turns a Store into JSON text and back, and keeps that text in one file that is swapped as a
 * whole. A load runs from raw bytes through a bracket scan and the parser to typed checks, and
 * fills the Store only after the whole text has passed; a text that fails is moved aside under a
 * free name. A save builds the full text first, writes it to a temporary file and renames that
 * over the old one. The two directions share blocked_: a load sets it when a bad file is still in
 * its place, and later saves then return before touching the disk.
 */
#include "platform/save_file.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace wr {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Both constants are written by writeSaveText and compared by readSave, so changing either one
// makes existing files fail to load and be set aside as corrupt.
constexpr std::string_view kFormat = "whisker-run-save";
constexpr std::int64_t kVersion = 1;
// Upper bound on the -N suffixes tried for a corrupt copy; reaching it means something is
// badly wrong with the folder, and the file is then left in place.
constexpr int kMaxCorruptSuffix = 999;

std::string errnoText(int errnum) { return std::error_code(errnum, std::generic_category()).message(); }

// Messages are single lines; anything read from a file may carry control bytes.
std::string oneLine(std::string text) {
    // Bytes from 0x80 up are kept, so UTF-8 text passes unchanged. The cast matters where char is
    // signed: a byte such as 0xC3 would be negative there and count as below 0x20.
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) c = ' ';
    }
    return text;
}

// A key or value shown in a message: JSON-quoted, invalid UTF-8 replaced, kept short.
std::string shown(const json& value) {
    // With the default error handler, dump throws on invalid UTF-8; an error message must not fail
    // while it describes bad data. The result is at most 60 bytes plus the three dots.
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    constexpr std::size_t kMaxShown = 60;
    if (text.size() > kMaxShown) text = text.substr(0, kMaxShown) + "...";
    return text;
}

// Going through json adds the quotes and escapes, so a key holding a quote or a line break still
// shows as one unambiguous token.
std::string shownKey(std::string_view key) { return shown(json(std::string(key))); }

// nlohmann prefixes its messages with "[json.exception.<kind>.<id>] ".
std::string jsonErrorText(const json::exception& e) {
    std::string_view text = e.what();
    if (!text.empty() && text.front() == '[') {
        const auto end = text.find("] ");
        if (end != std::string_view::npos) text.remove_prefix(end + 2);
    }
    return std::string(text);
}

// The stamp is eight digits, a T, six digits and a Z, 16 characters for a four-digit year, and has
// no colon or space to trouble a file name. When the time cannot be converted, a fixed word takes
// its place so that setAside can still build a name.
std::string utcStamp(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm parts{};
    char text[32] = {};
    if (gmtime_r(&seconds, &parts) == nullptr ||
        std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts) == 0) {
        return "unknown-time";
    }
    return text;
}

// Reads a whole file; on failure returns false with errno's value in `errnum`.
bool readWholeFile(const fs::path& path, std::string& out, int& errnum) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        errnum = errno;
        return false;
    }
    out.clear();
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            // A signal that interrupts the call before any byte arrives is no failure, so the same
            // read is tried again.
            if (errno == EINTR) continue;
            // Taken before close, which may set errno itself.
            errnum = errno;
            ::close(fd);
            return false;
        }
        if (got == 0) break;
        out.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return true;
}

// Handles short writes: if write takes 4 of 10 bytes, the view shrinks to the other 6 and the loop
// goes on. Empty data succeeds without a system call.
bool writeAll(int fd, std::string_view data, int& errnum) {
    while (!data.empty()) {
        const ssize_t put = ::write(fd, data.data(), data.size());
        if (put < 0) {
            if (errno == EINTR) continue;
            errnum = errno;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

// --- reading --------------------------------------------------------------------------------

// The deepest nesting of arrays and objects in `text`, counted without parsing and stopping
// as soon as it passes `limit`: brackets inside strings do not count, and a stray closing
// bracket is left for the parser to report.
int nestingDepth(std::string_view text, int limit) {
    // For {"a": ["]"]} the depth goes 1, 2, and the bracket inside the string is skipped, so the
    // result is 2. With a limit of 32 the scan ends at the 33rd open level and returns 33.
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // The character after a backslash is skipped whatever it is, so \" does not end the
            // string, and in \\" the second backslash is used up and the quote does end it.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                if (++depth > deepest) {
                    deepest = depth;
                    if (deepest > limit) return deepest;
                }
                break;
            case ']':
            case '}':
                if (depth > 0) --depth;
                break;
            default: break;
        }
    }
    return deepest;
}

// The index is the position of the held type in the Store::Value variant. typeIndex below maps to
// the same positions, so a reordering of the variant has to be repeated in both.
const char* typeName(std::size_t index) {
    switch (index) {
        case 0: return "an int";
        case 1: return "a float";
        default: return "a string";
    }
}

std::size_t typeIndex(keys::KeyType type) {
    switch (type) {
        case keys::KeyType::Integer: return 0;
        case keys::KeyType::Float: return 1;
        case keys::KeyType::Text: break;
    }
    return 2;
}

// Accepts JSON whole numbers in the 32-bit range. The library stores 2.0 as a float, so it is
// refused although its value is whole.
bool readInt(const json& v, Store::Value& out, std::string& problem) {
    constexpr auto kMin = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min());
    constexpr auto kMax = static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max());
    // is_number_integer is true for unsigned values too, so they are handled first. Reading
    // 18446744073709551615 as a signed 64-bit number would give -1 and pass the range check.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(kMax)) {
            problem = "int " + v.dump() + " is outside the 32-bit range";
            return false;
        }
        out = static_cast<std::int32_t>(u);
        return true;
    }
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i < kMin || i > kMax) {
            problem = "int " + v.dump() + " is outside the 32-bit range";
            return false;
        }
        out = static_cast<std::int32_t>(i);
        return true;
    }
    problem = "int holds " + shown(v) + ", not a whole number";
    return false;
}

bool readFloat(const json& v, Store::Value& out, std::string& problem) {
    if (v.is_string()) {
        const auto& text = v.get_ref<const std::string&>();
        if (text == "nan") {
            out = std::numeric_limits<float>::quiet_NaN();
        } else if (text == "inf") {
            out = std::numeric_limits<float>::infinity();
        } else if (text == "-inf") {
            out = -std::numeric_limits<float>::infinity();
        } else {
            problem = "float holds the string " + shown(v) + " (only \"nan\", \"inf\" and \"-inf\" are allowed)";
            return false;
        }
        return true;
    }
    if (v.is_number()) {
        const auto d = v.get<double>();
        // Compared as double, before narrowing, because converting an out-of-range double to float
        // is undefined. The form !(x <= max) also refuses a NaN. The largest float itself passes,
        // since valueText writes exactly its double.
        if (!(std::fabs(d) <= static_cast<double>(FLT_MAX))) {
            problem = "float " + v.dump() + " is outside the float range";
            return false;
        }
        // A whole number such as 58 arrives here as 58.0, so the variant holds a float and not an
        // int.
        out = static_cast<float>(d);
        return true;
    }
    problem = "float holds " + shown(v) + ", not a number";
    return false;
}

bool readString(const json& v, Store::Value& out, std::string& problem) {
    if (!v.is_string()) {
        problem = "string holds " + shown(v) + ", not a string";
        return false;
    }
    out = v.get<std::string>();
    return true;
}

// One entry of "values": an object with exactly one member naming the type.
bool readValue(const json& entry, Store::Value& out, std::string& problem) {
    // Exactly one member means that begin() is the type name and its value, with no second type to
    // choose between.
    if (!entry.is_object() || entry.size() != 1) {
        problem = "expected an object with one of \"int\", \"float\" or \"string\", found " + shown(entry);
        return false;
    }
    const auto member = entry.begin();
    const std::string& type = member.key();
    const json& v = member.value();
    if (type == "int") return readInt(v, out, problem);
    if (type == "float") return readFloat(v, out, problem);
    if (type == "string") return readString(v, out, problem);
    problem = "unknown type " + shownKey(type);
    return false;
}

// Checks format, then version, then values, so that a file of another kind or version is reported
// as such and not by some entry inside it. Entries are added to `values` as they pass, which is
// why it may be partly filled after a failure.
bool readSave(const json& doc, std::span<const keys::KeyInfo> known, Store::Map& values, std::string& problem) {
    if (!doc.is_object()) {
        problem = "the top level is not an object";
        return false;
    }
    const auto format = doc.find("format");
    if (format == doc.end() || !format->is_string() || format->get_ref<const std::string&>() != kFormat) {
        problem = "\"format\" is not \"whisker-run-save\"";
        return false;
    }
    const auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer()) {
        problem = "\"version\" is missing or not a whole number";
        return false;
    }
    // The comparison is done in the type the number is stored in, so neither a huge unsigned value
    // nor a negative one is wrapped before it is compared with 1.
    if (version->is_number_unsigned() ? version->get<std::uint64_t>() != static_cast<std::uint64_t>(kVersion)
                                      : version->get<std::int64_t>() != kVersion) {
        problem = "unsupported version " + version->dump();
        return false;
    }
    const auto entries = doc.find("values");
    if (entries == doc.end() || !entries->is_object()) {
        problem = "\"values\" is missing or not an object";
        return false;
    }
    for (const auto& [key, entry] : entries->items()) {
        Store::Value value;
        if (!readValue(entry, value, problem)) {
            // Puts the key in front of the reason from readValue, giving for example: value "gas":
            // unknown type "bool".
            problem = "value " + shownKey(key) + ": " + problem;
            return false;
        }
        // The whole list is searched for each key. A key with no match falls through and is kept,
        // so values the game does not know survive the next save.
        for (const keys::KeyInfo& info : known) {
            if (info.name == key && typeIndex(info.type) != value.index()) {
                problem = "value " + shownKey(key) + " is " + typeName(value.index()) + ", but the game reads it as " +
                          typeName(typeIndex(info.type));
                return false;
            }
        }
        // emplace does not replace an existing entry, so `values` should start out empty, as it
        // does in loadImpl.
        values.emplace(key, std::move(value));
    }
    return true;
}

// --- writing --------------------------------------------------------------------------------

// Throws json::type_error for a string that is not valid UTF-8.
std::string valueText(const Store::Value& value) {
    // The overload is picked by the type the variant holds, so the member name always matches what
    // readValue expects for that type.
    struct Visitor {
        std::string operator()(std::int32_t i) const { return "{\"int\": " + json(i).dump() + "}"; }
        std::string operator()(float f) const {
            // Tested first because dump would write NaN and the infinities as null, which
            // readFloat refuses.
            if (std::isnan(f)) return "{\"float\": \"nan\"}";
            if (std::isinf(f)) return f > 0 ? "{\"float\": \"inf\"}" : "{\"float\": \"-inf\"}";
            // The double equal to the float; nlohmann prints the shortest text that reads
            // back as that same double, and keeps a ".0" on whole values.
            return "{\"float\": " + json(static_cast<double>(f)).dump() + "}";
        }
        std::string operator()(const std::string& s) const { return "{\"string\": " + json(s).dump() + "}"; }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace

bool writeSaveText(const Store::Map& values, std::string& out, std::string& problem) {
    // The text is put together by hand because dump would either put everything on one line or
    // spread each small value object over several.
    out = "{\n  \"format\": " + json(std::string(kFormat)).dump() + ",\n  \"version\": " + json(kVersion).dump() +
          ",\n  \"values\": {";
    bool first = true;
    for (const auto& [key, value] : values) {
        std::string line;
        // Key and value are converted in separate try blocks so that the message can tell which of
        // the two holds the bad bytes.
        try {
            line = json(key).dump();
        } catch (const json::type_error&) {
            problem = "key " + shownKey(key) + " is not valid UTF-8";
            return false;
        }
        try {
            line += ": " + valueText(value);
        } catch (const json::type_error&) {
            problem = "the string stored under " + shownKey(key) + " is not valid UTF-8";
            return false;
        }
        // The separator goes before an entry, so no comma follows the last one. With no entries,
        // the text closes as "values": {} on one line.
        out += first ? "\n    " : ",\n    ";
        out += line;
        first = false;
    }
    out += first ? "}\n}\n" : "\n  }\n}\n";
    return true;
}

// The checks run from cheap to detailed: empty text, nesting, syntax, repeated names, then
// meaning. Each one relies on those before it; the parser, for instance, gets only text whose
// nesting is within the limit.
bool readSaveText(std::string_view text, std::span<const keys::KeyInfo> known, Store::Map& values,
                  std::string& problem) {
    if (text.empty()) {
        problem = "the file is empty";
        return false;
    }
    if (nestingDepth(text, kMaxSaveNesting) > kMaxSaveNesting) {
        problem = "arrays and objects are nested more than " + std::to_string(kMaxSaveNesting) + " levels deep";
        return false;
    }
    // A member given twice would leave one of its values unread (the parser keeps the last),
    // so the first repeated name is noted on the way.
    std::vector<std::set<std::string, std::less<>>> names;
    std::string repeatedName;
    // Keeps one set of names per open object, pushed at its start and popped at its end. The name
    // "int" may thus occur in many values, but not twice in the same one. Returning true tells the
    // parser to keep the element.
    const auto watch = [&](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) {
            names.emplace_back();
        } else if (event == json::parse_event_t::object_end) {
            if (!names.empty()) names.pop_back();
        } else if (event == json::parse_event_t::key && !names.empty() && repeatedName.empty() && parsed.is_string()) {
            const auto& name = parsed.get_ref<const std::string&>();
            if (!names.back().insert(name).second) repeatedName = name;
        }
        return true;
    };
    json doc;
    try {
        doc = json::parse(text, watch);
    } catch (const json::exception& e) {
        problem = "not valid JSON: " + jsonErrorText(e);
        return false;
    }
    // Looked at only after parsing has finished, so a syntax error anywhere in the text is
    // reported in preference to a repeated name.
    if (!repeatedName.empty()) {
        problem = "the name " + shownKey(repeatedName) + " is given twice in one object";
        return false;
    }
    return readSave(doc, known, values, problem);
}

namespace {

// Makes a finished rename durable. Not every file system can sync a directory, so this is
// best effort.
void syncDirectory(const fs::path& dir) {
    // An empty path stands for the current directory, but open needs a name for it. A rename
    // changes the directory and not the file, so the file's own fsync does not cover it.
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

fs::path defaultSaveDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        const fs::path base(xdg);
        // A relative value falls through to HOME, since it would make the folder depend on where
        // the game was started.
        if (base.is_absolute()) return base / "whisker-run";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return fs::path(home) / ".local" / "share" / "whisker-run";
    }
    return "whisker-run-data";
}

// Members are initialised in the order they are declared, dir_ before path_. The path is built
// from dir_ because the parameter has been moved from by then. Nothing on disk is touched here.
SaveFile::SaveFile(fs::path dir, Clock clock, std::string_view fileName, std::span<const keys::KeyInfo> known)
    : dir_(std::move(dir)), path_(dir_ / fileName), clock_(std::move(clock)), known_(known) {}

// Cleans up after saves that were cut short. A failure here is not reported and does not stop the
// load.
void SaveFile::removeStaleTemporaries() {
    // Long enough for any save to finish; a file untouched for this long is nobody's.
    constexpr auto kStaleAge = std::chrono::minutes(1);
    // The prefix contains the file's own name, so another SaveFile in the same folder keeps its
    // temporaries.
    const std::string prefix = path_.filename().string() + ".tmp-";
    std::error_code ec;
    fs::directory_iterator it(dir_.empty() ? fs::path(".") : dir_, ec);
    if (ec) return;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) return;
        const std::string name = it->path().filename().string();
        // The size test also drops a name that ends right after the prefix, so `digits` has at
        // least one character below.
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string_view digits = std::string_view(name).substr(prefix.size());
        pid_t pid = 0;
        const auto [end, parsed] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
        // The number must be written just as saveImpl writes it: "12a", "007" and "-5" are all
        // passed over. Zero and negative numbers must not go on to kill, where they stand for
        // groups of processes.
        if (parsed != std::errc() || end != digits.data() + digits.size() || pid <= 0 || digits.front() == '0') continue;
        std::error_code statEc;
        // symlink_status looks at the entry itself, so a link with a matching name is left alone.
        if (!fs::is_regular_file(fs::symlink_status(it->path(), statEc))) continue;

        // Signal 0 delivers nothing and only tests whether the process exists. ESRCH means that it
        // does not; any other error, such as missing permission, means that the file may still be
        // in use.
        bool stale = pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH);
        if (!stale) {
            // Covers a process number that has since been given to another program. If the time
            // cannot be read, the file stays.
            const auto written = fs::last_write_time(it->path(), statEc);
            stale = !statEc && fs::file_time_type::clock::now() - written > kStaleAge;
        }
        if (stale) ::unlink(it->path().c_str());
    }
}

// Runs loadImpl and turns an exception into the Unreadable result. blocked_ has to be set here as
// well, since loadImpl clears it at its start and the next save would otherwise replace a file
// that was never taken in.
LoadResult SaveFile::load(Store& store, std::ostream& err) {
    try {
        return loadImpl(store, err);
    } catch (const std::exception& e) {
        // Only allocation failures should get here; keep the file and stay away from it.
        store.replaceAll({});
        blocked_ = true;
        err << "Save file " << path_.string() << " could not be loaded (" << oneLine(e.what())
            << "); left it in place, starting with empty progress and not saving this session\n";
        return LoadResult::Unreadable;
    }
}

LoadResult SaveFile::loadImpl(Store& store, std::ostream& err) {
    // Forgets the outcome of an earlier load, so that corruptCopy() and canSave() speak of this
    // one, and a new block is reported once again.
    corruptCopy_.clear();
    blocked_ = false;
    blockReported_ = false;
    store.replaceAll({});
    removeStaleTemporaries();

    std::error_code ec;
    const fs::file_status status = fs::status(path_, ec);
    std::string unreadable;
    // Returns with blocked_ still false, so the first save can create the file. A link whose
    // target does not exist also ends up here, because status follows links.
    if (status.type() == fs::file_type::not_found) return LoadResult::Missing;
    if (!fs::status_known(status)) {
        unreadable = ec.message();
    } else if (!fs::is_regular_file(status)) {
        unreadable = "it is not a regular file";
    }

    std::string text;
    if (unreadable.empty()) {
        int errnum = 0;
        if (!readWholeFile(path_, text, errnum)) unreadable = errnoText(errnum);
    }
    if (!unreadable.empty()) {
        blocked_ = true;
        err << "Save file " << path_.string() << " could not be read (" << oneLine(unreadable)
            << "); left it in place, starting with empty progress and not saving this session\n";
        return LoadResult::Unreadable;
    }

    Store::Map values;
    std::string problem;
    // The text is read into a local map, so a file that fails halfway leaves the store empty and
    // not half filled.
    if (!readSaveText(text, known_, values, problem)) return setAside(problem, err);
    store.replaceAll(std::move(values));
    return LoadResult::Loaded;
}

// Moves the bad file to a free name in the same folder. If that works, blocked_ stays false and
// the next save writes a fresh file; if not, saving is turned off.
LoadResult SaveFile::setAside(const std::string& problem, std::ostream& err) {
    const std::string base =
        path_.filename().string() + ".corrupt-" + utcStamp(clock_ ? clock_() : std::chrono::system_clock::now());
    std::error_code ec;
    fs::path target;
    std::string failure;
    // Tries the plain name, then -1 up to -999, and stops at the first free one. A free name is
    // needed because rename replaces an existing file without asking, which would lose an earlier
    // corrupt copy.
    for (int n = 0; n <= kMaxCorruptSuffix && target.empty(); ++n) {
        fs::path candidate = dir_ / (n == 0 ? base : base + "-" + std::to_string(n));
        const fs::file_status status = fs::symlink_status(candidate, ec);
        if (status.type() == fs::file_type::not_found) {
            target = std::move(candidate);
        } else if (!fs::status_known(status)) {
            // An entry that cannot be examined ends the search, for it cannot be told from a free
            // name.
            failure = ec.message();
            break;
        }
    }
    if (target.empty() && failure.empty()) failure = "every name up to " + base + "-" + std::to_string(kMaxCorruptSuffix) + " is taken";
    if (!target.empty()) {
        fs::rename(path_, target, ec);
        if (ec) failure = ec.message();
    }

    if (!failure.empty()) {
        blocked_ = true;
        err << "Save file " << path_.string() << " is damaged (" << oneLine(problem)
            << ") and could not be moved aside (" << oneLine(failure)
            << "); left it in place, starting with empty progress and not saving this session\n";
        return LoadResult::Corrupt;
    }
    corruptCopy_ = target;
    err << "Save file " << path_.string() << " is damaged (" << oneLine(problem) << "); moved it to "
        << target.string() << " and started with empty progress\n";
    return LoadResult::Corrupt;
}

bool SaveFile::save(const Store& store, std::ostream& err) {
    try {
        return saveImpl(store, err);
    } catch (const std::exception& e) {
        err << "Could not save progress to " << path_.string() << ": " << oneLine(e.what()) << "\n";
        return false;
    }
}

bool SaveFile::saveImpl(const Store& store, std::ostream& err) {
    if (blocked_) {
        // The flag keeps a game that saves often from printing the same line each time; the next
        // load resets it.
        if (!blockReported_) {
            blockReported_ = true;
            err << "Not saving progress: " << path_.string()
                << " could not be read or moved aside, and saving would overwrite it\n";
        }
        return false;
    }

    std::string text;
    std::string problem;
    // Done before anything on disk changes, so a string that cannot be written creates neither a
    // folder nor a temporary file.
    if (!writeSaveText(store.values(), text, problem)) {
        err << "Could not save progress to " << path_.string() << ": " << oneLine(problem) << "\n";
        return false;
    }

    std::error_code ec;
    if (!dir_.empty()) {
        fs::create_directories(dir_, ec);
        if (ec) {
            err << "Could not save progress: cannot create the folder " << dir_.string() << " (" << ec.message()
                << ")\n";
            return false;
        }
    }

    // In the same folder because rename cannot cross file systems. The process number keeps two
    // running games from writing to one temporary file, and removeStaleTemporaries relies on this
    // exact form.
    const fs::path temp = dir_ / (path_.filename().string() + ".tmp-" + std::to_string(::getpid()));
    // O_TRUNC empties a leftover of the same name, and O_NOFOLLOW makes the open fail on a
    // symbolic link where it would otherwise write to the link's target.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        const int errnum = errno;
        err << "Could not save progress: cannot create " << temp.string() << " (" << errnoText(errnum) << ")\n";
        return false;
    }

    std::string failure;
    int errnum = 0;
    // The order is write, fsync, close, rename. Without the fsync, a crash soon after the rename
    // could leave the final name pointing at data that never reached the disk.
    if (!writeAll(fd, text, errnum)) {
        failure = "cannot write " + temp.string() + " (" + errnoText(errnum) + ")";
    } else if (::fsync(fd) != 0) {
        failure = "cannot flush " + temp.string() + " to disk (" + errnoText(errno) + ")";
    }
    // The descriptor is closed after a failure too, but an earlier message is kept, since it names
    // the cause.
    if (::close(fd) != 0 && failure.empty()) {
        failure = "cannot finish writing " + temp.string() + " (" + errnoText(errno) + ")";
    }
    if (failure.empty() && ::rename(temp.c_str(), path_.c_str()) != 0) {
        failure = "cannot replace " + path_.string() + " (" + errnoText(errno) + ")";
    }
    if (!failure.empty()) {
        ::unlink(temp.c_str());
        err << "Could not save progress: " << failure << "; " << path_.string() << " was not changed\n";
        return false;
    }

    // The new file is already in place at this point, so the result of this step does not change
    // the return value.
    syncDirectory(dir_);
    return true;
}

}  // namespace wr
