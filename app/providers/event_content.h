#pragma once

#include "models/enums.h"
#include "models/event_script.h"
#include "models/mod_metadata.h"

#include <QLocale>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace velmoria {

class CharacterManager;
class ModManager;

// What the event interpreter reads of the loaded MODs and characters. The game answers through
// its MOD registry and character registry (ModEventContent); tests answer with scripts of their
// own.
class EventContent {
public:
    virtual ~EventContent() = default;

    // The MOD that holds the character's events: for "player" the protagonist MOD of the
    // player's gender, for any other id the MOD of that character. None when there is none.
    virtual std::optional<CharacterMod> findEventMod(const QString& characterId,
                                                     Gender playerGender) const = 0;
    // The script at the path inside the MOD's folder, read for the locale's language. Fails with
    // the reader's error.
    virtual QCoro::Task<EventScript>
    loadEventScript(const CharacterMod& mod, const QString& scriptFile, const QLocale& locale) = 0;
    // The theme music of the registered character; none when it is not registered or has none.
    virtual std::optional<QString> themeBgm(const QString& characterId) const = 0;
};

// The game's answers: the MOD registry finds the MOD, its loader reads (and caches) the script,
// the character registry knows the theme music. Both registries must outlive it.
class ModEventContent final : public EventContent {
public:
    ModEventContent(const ModManager& modManager, const CharacterManager& characterManager);

    std::optional<CharacterMod> findEventMod(const QString& characterId,
                                             Gender playerGender) const override;
    QCoro::Task<EventScript> loadEventScript(const CharacterMod& mod, const QString& scriptFile,
                                             const QLocale& locale) override;
    std::optional<QString> themeBgm(const QString& characterId) const override;

private:
    const ModManager& modManager_;
    const CharacterManager& characterManager_;
};

} // namespace velmoria
