#pragma once
// How the scenario driver writes values, and how it reads the values a script expects.
//   true/false; integers in decimal; floats in the shortest text that reads back as the same
//   32-bit float; strings in double quotes; points as (x, y) and (x, y, z); an object or a
//   template as its name in double quotes; a missing one as none; an absent stored value as
//   absent; a list as [a, b].

#include <string>
#include <vector>

#include "engine/runtime/field_value.hpp"

namespace wr::scenario {

struct Result {
    Value value;
    bool absent = false;
    bool isList = false;
    std::vector<Value> items;
};

std::string formatFloat(float f);
std::string formatValue(const Value& v);
std::string formatResult(const Result& r);

bool parseInt(const std::string& text, std::int32_t& out);
bool parseFloat(const std::string& text, float& out);
bool parseBool(const std::string& text, bool& out);
// "(1, 2)" or "(1, 2, 3)" -> its numbers.
bool parsePoint(const std::string& text, std::vector<float>& out);

// Compares `actual` with the text a script expects, reading that text as a value of the
// actual's type. Returns false with `error` set when the text is not a value of that type.
bool sameAs(const Result& actual, const std::string& expected, bool quoted, bool& equal, std::string& error);

}  // namespace wr::scenario
