/*
 * Keeps a table of characters by id, which callers fill, look up and reset. Registering a list
 * goes through registering one character, so among duplicate ids the last wins.
 */
#include "character_manager.h"

namespace velmoria {

CharacterManager::CharacterManager(const QList<Character>& characters)
{
    registerCharacters(characters);
}

std::optional<Character> CharacterManager::getCharacter(const QString& id) const
{
    // Handed out as a copy, so it stays valid after its entry is replaced or removed.
    if (const Character* character = characters_.find(id))
        return *character;
    return std::nullopt;
}

void CharacterManager::registerCharacter(const Character& character)
{
    characters_.insert(character.id, character);
}

void CharacterManager::registerCharacters(const QList<Character>& characters)
{
    for (const Character& character : characters)
        registerCharacter(character);
}

void CharacterManager::removeCharacter(const QString& id)
{
    characters_.remove(id);
}

void CharacterManager::resetTo(const QList<Character>& characters)
{
    characters_ = {};
    registerCharacters(characters);
}

} // namespace velmoria
