/*
 * Reads and writes a stat's two whole-number bounds; both keys are required, and a missing "min"
 * fails before "max" is read.
 */
#include "stat_range.h"

namespace velmoria {

StatRange StatRange::fromJson(const Json& object)
{
    const std::int64_t min = json::requireInt64(object, "min");
    const std::int64_t max = json::requireInt64(object, "max");
    return {min, max};
}

Json StatRange::toJson() const
{
    Json object = Json::object();
    object["min"] = min;
    object["max"] = max;
    return object;
}

} // namespace velmoria
