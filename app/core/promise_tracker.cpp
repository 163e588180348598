#include "promise_tracker.h"

#include <cmath>
#include <limits>
#include <optional>

namespace velmoria {

namespace {

const QString promisedMarker = QStringLiteral("_date_promised_");

// Content writes the day through script variables, which may arrive as 5 or as 5.0; anything
// that is not a whole day cannot be due and is ignored rather than failing the event listing.
std::optional<std::int64_t> dueDay(const Json& value)
{
    if (value.is_number_integer()) {
        try {
            return json::toInt64(value, "day");
        } catch (const FormatException&) {
            return std::nullopt;
        }
    }
    if (value.is_number_float()) {
        const double day = json::toReal(value, "day");
        // 2^63 is the first double beyond the int64 range.
        constexpr double limit = 9223372036854775808.0;
        if (std::isfinite(day) && std::trunc(day) == day && day >= -limit && day < limit)
            return static_cast<std::int64_t>(day);
    }
    return std::nullopt;
}

} // namespace

QList<PromiseInfo> PromiseTracker::extractPromises(const GameState& state) const
{
    QList<PromiseInfo> promises;
    for (const QString& flag : state.flags) {
        const QStringList parts = flag.split(promisedMarker);
        if (parts.size() != 2)
            continue;
        const QString& characterId = parts[0];
        const QString& promiseId = parts[1];
        const Json* value = state.variables.find(characterId + QStringLiteral("_promise_") +
                                                 promiseId + QStringLiteral("_day"));
        if (!value)
            continue;
        if (const std::optional<std::int64_t> day = dueDay(*value))
            promises.append({characterId, flag, promiseId, *day});
    }
    return promises;
}

QList<PromiseInfo> PromiseTracker::checkBrokenPromises(const GameState& state) const
{
    QList<PromiseInfo> broken;
    for (const PromiseInfo& promise : extractPromises(state)) {
        const QString kept =
            promise.characterId + QStringLiteral("_date_completed_") + promise.promiseId;
        if (promise.day <= state.currentDay && !state.flags.contains(kept))
            broken.append(promise);
    }
    return broken;
}

} // namespace velmoria
