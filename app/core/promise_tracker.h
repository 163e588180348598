#pragma once

#include "models/game_state.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace velmoria {

// One date promise recorded in a game: the flag "<character>_date_promised_<promise>" together
// with the variable "<character>_promise_<promise>_day" that holds the day it is due.
struct PromiseInfo {
    QString characterId;
    QString flag;
    QString promiseId;
    std::int64_t day = 0;

    bool operator==(const PromiseInfo&) const = default;
};

// Reads the date promises of a game state. Holds nothing.
class PromiseTracker {
public:
    // Every promise of the state, in flag order. A flag whose day variable names no day (by
    // dayNamedBy, the rule the day_equals_variable condition uses) is no promise.
    QList<PromiseInfo> extractPromises(const GameState& state) const;

    // The promises due today or earlier whose "<character>_date_completed_<promise>" flag is not
    // set.
    QList<PromiseInfo> checkBrokenPromises(const GameState& state) const;
};

} // namespace velmoria
