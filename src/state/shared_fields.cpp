/*
 * Turns the `describe` walk over the shared fields into a name table and a linear lookup; entries
 * point into the caller's SharedFields, so they must not outlive it.
 */
#include "state/shared_fields.hpp"

#include "engine/runtime/program.hpp"

namespace wr {

std::vector<SharedFieldRef> sharedFieldTable(SharedFields& fields) {
    std::vector<SharedFieldRef> table;
    fields.describe([&table](std::string_view name, auto& member) { table.push_back({name, &member}); });
    return table;
}

std::optional<SharedFieldRef> findSharedField(SharedFields& fields, std::string_view name) {
    for (const SharedFieldRef& entry : sharedFieldTable(fields)) {
        // Returned as a copy, since the table is a temporary rebuilt on each call; the match is
        // exact and case-sensitive.
        if (entry.name == name) return entry;
    }
    return std::nullopt;
}

SharedFields& shared(const Program& program) { return program.fields<SharedFields>(); }

}  // namespace wr
