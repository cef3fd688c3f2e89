#pragma once

#include "core/type_key.h"

#include <algorithm>
#include <vector>

namespace engine {

// What a system reads and writes, as derived from its parameter types.
struct Access {
    std::vector<TypeKey> reads;
    std::vector<TypeKey> writes;

    void read(TypeKey key) { reads.push_back(key); }
    void write(TypeKey key) { writes.push_back(key); }
    bool read_only() const { return writes.empty(); }

    // Two systems conflict when one writes what the other reads or writes.
    bool conflicts_with(const Access& other) const {
        const auto touches = [](const Access& a, TypeKey key) {
            return std::find(a.reads.begin(), a.reads.end(), key) != a.reads.end() ||
                   std::find(a.writes.begin(), a.writes.end(), key) != a.writes.end();
        };
        return std::any_of(writes.begin(), writes.end(), [&](TypeKey k) { return touches(other, k); }) ||
               std::any_of(other.writes.begin(), other.writes.end(), [&](TypeKey k) { return touches(*this, k); });
    }
};

}  // namespace engine
