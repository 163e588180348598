#pragma once

#include "models/json_reader.h"

#include <cstdint>

namespace velmoria {

// The permitted range of one stat of a character. An inverted range (min above max) is read as
// it stands; the engine's clamp decides what it means.
struct StatRange {
    std::int64_t min = 0;
    std::int64_t max = 0;

    static StatRange fromJson(const Json& object);
    Json toJson() const;
};

} // namespace velmoria
