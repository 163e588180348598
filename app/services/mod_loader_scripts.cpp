// The event scripts of the loaded MODs: the texts kept from the check and the preload, and the
// scripts built from them for a locale, cached.
#include "mod_loader.h"

#include "models/errors.h"
#include "services/mod_path.h"

#include <QSet>

namespace velmoria {

namespace {

// Only the language counts: en_US and en_GB both give "en", so they share one cached script.
QString languageCode(const QLocale& locale)
{
    return QLocale::languageToCode(locale.language());
}

} // namespace

// Must agree with the key's equality: two equal keys have to hash alike, so only fields that take
// part in the comparison may go in.
std::size_t qHash(const EventScriptCacheKey& key, std::size_t seed) noexcept
{
    return qHashMulti(seed, key.modPath, key.scriptPath, key.languageCode);
}

// The parameters are taken by value because the coroutine may still need them after it suspends.
// With no decoded texts passed in, each script comes from disk.
QCoro::Task<> ModLoader::preloadAllEventScripts(CharacterMod mod,
                                                std::optional<Character> character)
{
    const QList<ScriptText> scripts =
        co_await readScripts(mod, confinedFolder(mod.modPath), character, {});
    keepScripts(mod.modPath, scripts);
}

// Touches no cache itself; keepScripts stores what it returns. The list follows the order of the
// events, with one text for each distinct script path.
QCoro::Task<QList<ModLoader::ScriptText>>
ModLoader::readScripts(CharacterMod mod, ConfinedFolder folder, std::optional<Character> character,
                       ModValidator::DecodedScripts decoded) const
{
    QList<ScriptText> texts;
    try {
        QList<EventDefinition> events;
        // A character's own events win; events.json is read only for a player MOD whose character
        // is absent or has no events. Otherwise nothing is preloaded.
        if (character && !character->events.isEmpty())
            events = character->events;
        else if (mod.metadata.isPlayerMod)
            events = co_await readPlayerEvents(folder);

        QSet<QString> seen;
        for (const EventDefinition& event : events) {
            const QString& scriptPath = event.scriptFile;
            if (seen.contains(scriptPath))
                continue;
            seen.insert(scriptPath);
            // An entry with empty text is a script that the check found but could not read, so it
            // is skipped without a second try.
            if (const auto known = decoded.constFind(scriptPath); known != decoded.cend()) {
                if (!known->isEmpty())
                    texts.append({scriptPath, *known});
                continue;
            }
            const std::optional<QString> path = fileToOpenInside(folder, scriptPath);
            if (!path)
                continue;
            // Caught for each file, so one broken script does not cost the others their preload.
            try {
                // Awaited apart from the list's element: GCC mishandles a co_await inside a
                // braced initialiser.
                JsonFileText file = co_await files_.readJsonFileText(*path);
                texts.append({scriptPath, std::move(file.text)});
            } catch (const std::exception&) {
            }
        }
    } catch (...) {
        // A preload only saves later reads; nothing it meets may fail the MOD.
    }
    // Texts gathered before an exception are still returned.
    co_return texts;
}

void ModLoader::keepScripts(const QString& modPath, const QList<ScriptText>& scripts)
{
    for (const ScriptText& script : scripts) {
        const ScriptFileKey key{modPath, script.scriptPath};
        // The first text kept for a path stays until clearEventScriptCache; a later one is
        // ignored.
        if (!scriptTexts_.contains(key))
            scriptTexts_.insert(key, script.text);
    }
}

QCoro::Task<QList<EventDefinition>> ModLoader::readPlayerEvents(ConfinedFolder folder) const
{
    QList<EventDefinition> events;
    try {
        const std::optional<QString> path = fileToOpenInside(folder, QStringLiteral("events.json"));
        if (!path)
            co_return events;
        const Json object = co_await files_.readJsonFile(*path);
        if (const Json* list = json::optionalArray(object, "events"))
            for (std::size_t i = 0; i < list->size(); ++i)
                events.append(EventDefinition::fromJson(
                    json::toObject((*list)[i], json::elementKey("events", i))));
    } catch (const std::exception&) {
        // All or nothing: if the third event is malformed, the first two are dropped as well.
        events.clear();
    }
    co_return events;
}

// Looks for a finished script first, then for a kept text to build from, and only then opens the
// file.
QCoro::Task<EventScript> ModLoader::loadEventScript(CharacterMod mod, QString scriptPath,
                                                    QLocale locale)
{
    const EventScriptCacheKey key = getCacheKey(mod.modPath, scriptPath, languageCode(locale));
    if (const auto cached = cache_.constFind(key); cached != cache_.cend())
        co_return *cached;

    if (const auto kept = scriptTexts_.constFind(ScriptFileKey{mod.modPath, scriptPath});
        kept != scriptTexts_.cend()) {
        // It read as a JSON object when it was kept, so only the build for the locale can fail.
        const EventScript script = EventScript::fromJson(json::parseObject(*kept), locale);
        // Reached only when the build succeeded, so a failure leaves no entry and the next call
        // tries again.
        cache_.insert(key, script);
        co_return script;
    }

    const std::optional<QString> path = fileToOpenInside(confinedFolder(mod.modPath), scriptPath);
    if (!path)
        throw VelmoriaException(
            QStringLiteral("Failed to read JSON file: %1, Error: no such file inside the MOD "
                           "folder")
                .arg(scriptPath));
    const EventScript script = EventScript::fromJson(co_await files_.readJsonFile(*path), locale);
    // Only the built script is stored, not its text, so another language reads the file again.
    cache_.insert(key, script);
    co_return script;
}

EventScriptCacheKey ModLoader::getCacheKey(const QString& modPath, const QString& scriptPath,
                                           const QString& languageCode)
{
    // The path is used as written: "a.json" and "./a.json" make two entries.
    return {modPath, scriptPath, languageCode};
}

void ModLoader::clearEventScriptCache()
{
    // Both go together: with the texts left in place, the next load would rebuild the old script
    // without looking at the file.
    cache_.clear();
    scriptTexts_.clear();
}

} // namespace velmoria
