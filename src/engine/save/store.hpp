#pragma once
// The saved progress store as the game sees it: integers, floats and strings by key.
//
// Every read names a default that is returned while the key is absent, or while the key
// holds a value of another type (the store never converts between types). A write replaces
// the value and its type. No key is ever deleted by the game (tools may erase one). A float
// is always a finite number: storing a NaN or an infinity (setFloat, or one in replaceAll) is
// a programming fault that stops the program naming the key (WR_CHECK).
//
// The store itself is memory only. The program persists it (see save_file.hpp) at the end
// of every frame in which a write actually changed a value, and at scene switch and exit;
// `changed()` tells whether that is due.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace wr {

// A key of the store together with the one type it is read and written with.
template <class T>
struct SaveKey {
    std::string_view name;
};

class Store {
public:
    using Value = std::variant<std::int32_t, float, std::string>;
    using Map = std::map<std::string, Value, std::less<>>;

    std::int32_t getInt(std::string_view key, std::int32_t fallback) const;
    float getFloat(std::string_view key, float fallback) const;
    std::string getString(std::string_view key, std::string_view fallback) const;

    void setInt(std::string_view key, std::int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    // Typed keys: `store.get(keys::HighScore, 0.0f)`.
    std::int32_t get(SaveKey<std::int32_t> key, std::int32_t fallback) const { return getInt(key.name, fallback); }
    float get(SaveKey<float> key, float fallback) const { return getFloat(key.name, fallback); }
    std::string get(SaveKey<std::string> key, std::string_view fallback) const { return getString(key.name, fallback); }
    void set(SaveKey<std::int32_t> key, std::int32_t value) { setInt(key.name, value); }
    void set(SaveKey<float> key, float value) { setFloat(key.name, value); }
    void set(SaveKey<std::string> key, std::string_view value) { setString(key.name, value); }

    std::optional<Value> find(std::string_view key) const;
    // Removes the key; a change when it was there.
    void erase(std::string_view key);
    // Removes every key (a fresh start of the game); a change when any was there.
    void eraseAll();
    const Map& values() const { return values_; }

    // Replaces everything (used when a save file is read); does not count as a change.
    void replaceAll(Map values);

    // True once a write has stored a value different from the one held before (a float
    // counts as different when its bits differ), until `clearChanged`.
    bool changed() const { return changed_; }
    void clearChanged() { changed_ = false; }

private:
    void put(std::string_view key, Value value);

    Map values_;
    bool changed_ = false;
};

}  // namespace wr
