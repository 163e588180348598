/*
 * Answers the event interpreter's questions by forwarding each to a registry held by reference,
 * and keeps no results itself. The MOD that findEventMod returns is what loadEventScript takes to
 * have the script read.
 */
#include "event_content.h"

#include "core/character_manager.h"
#include "core/mod_manager.h"

namespace velmoria {

ModEventContent::ModEventContent(const ModManager& modManager,
                                 const CharacterManager& characterManager)
    : modManager_(modManager), characterManager_(characterManager)
{
}

std::optional<CharacterMod> ModEventContent::findEventMod(const QString& characterId,
                                                          Gender playerGender) const
{
    // The comparison is exact and case-sensitive, and the gender matters only on this branch.
    if (characterId == QLatin1String("player"))
        return modManager_.getPlayerMod(playerGender);
    return modManager_.getModForCharacter(characterId);
}

QCoro::Task<EventScript> ModEventContent::loadEventScript(const CharacterMod& mod,
                                                          const QString& scriptFile,
                                                          const QLocale& locale)
{
    // Not a coroutine itself: the loader's task goes straight to the caller, so no frame here
    // holds copies of the arguments.
    return modManager_.modLoader().loadEventScript(mod, scriptFile, locale);
}

std::optional<QString> ModEventContent::themeBgm(const QString& characterId) const
{
    const std::optional<Character> character = characterManager_.getCharacter(characterId);
    return character ? character->themeBgm : std::nullopt;
}

} // namespace velmoria
