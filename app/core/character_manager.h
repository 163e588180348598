#pragma once

#include "models/character.h"
#include "models/ordered_map.h"

#include <QList>
#include <QString>

#include <optional>

namespace velmoria {

// The characters a game can meet, by id in registration order: the characters of the enabled
// MODs, the personalised copies of a running game and the protagonist's own character "player".
class CharacterManager {
public:
    CharacterManager() = default;
    explicit CharacterManager(const QList<Character>& characters);

    std::optional<Character> getCharacter(const QString& id) const;
    bool contains(const QString& id) const { return characters_.contains(id); }

    // Stored under its id; an earlier entry of that id is replaced in its place.
    void registerCharacter(const Character& character);
    void registerCharacters(const QList<Character>& characters);
    void removeCharacter(const QString& id);

    // Forgets every entry, then registers the given characters. Each new or loaded game starts
    // from the MODs' own characters this way, so nothing personalised for an earlier game (its
    // protagonist's names, its player character) survives into the next.
    void resetTo(const QList<Character>& characters);

private:
    OrderedMap<QString, Character> characters_;
};

} // namespace velmoria
