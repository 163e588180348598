#pragma once

// A character's place in a game as one line, for tests that play a game through and compare
// where it ends: "affection=30 intimacy=45 trust=5 bestFriend", or "absent".
#include "models/enum_info.h"
#include "models/game_state.h"

#include <QString>
#include <QStringList>

namespace velmoria::test {

inline QString standing(const GameState& state, const QString& characterId)
{
    const CharacterState* character = state.characters.find(characterId);
    if (character == nullptr)
        return QStringLiteral("absent");
    QStringList parts;
    for (const auto& [stat, value] : character->stats)
        parts << QStringLiteral("%1=%2").arg(stat).arg(value);
    parts << enumName(character->relationship);
    return parts.join(u' ');
}

} // namespace velmoria::test
