/*
 * Finds date promises by pairing flags with day variables, and picks out those whose day has come
 * without a completed flag. Both methods work from the given state alone and change nothing in it.
 */
#include "promise_tracker.h"

#include "models/event_conditions.h"

#include <optional>

namespace velmoria {

namespace {

const QString promisedMarker = QStringLiteral("_date_promised_");

} // namespace

QList<PromiseInfo> PromiseTracker::extractPromises(const GameState& state) const
{
    QList<PromiseInfo> promises;
    for (const QString& flag : state.flags) {
        // The marker must occur exactly once. "mika_date_promised_park" splits into "mika" and
        // "park", and the day is read from "mika_promise_park_day"; no marker gives one part and
        // two markers give three, and both are skipped.
        const QStringList parts = flag.split(promisedMarker);
        if (parts.size() != 2)
            continue;
        const QString& characterId = parts[0];
        const QString& promiseId = parts[1];
        const Json* value = state.variables.find(characterId + QStringLiteral("_promise_") +
                                                 promiseId + QStringLiteral("_day"));
        if (!value)
            continue;
        if (const std::optional<std::int64_t> day = dayNamedBy(*value))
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
        // The due day itself counts: a promise for day 5 is listed while currentDay is 5.
        if (promise.day <= state.currentDay && !state.flags.contains(kept))
            broken.append(promise);
    }
    return broken;
}

} // namespace velmoria
