#include "settings_provider.h"

#include "services/audio_service.h"

#include <QDebug>
#include <QPointer>

namespace velmoria {

SettingsProvider::SettingsProvider(StorageService storage, AudioAccess audio, QObject* parent)
    : QObject(parent), storage_(storage), audio_(std::move(audio))
{
}

QCoro::Task<> SettingsProvider::loadSettings()
{
    const QPointer<SettingsProvider> self(this);
    const StorageService::SettingsReading stored = co_await storage_.readSettings();
    // The holder tells what in the file cannot be used, once for the run; the other readers of
    // the file keep quiet about it.
    for (const QString& problem : stored.problems)
        qWarning().noquote() << problem;
    if (!self)
        co_return;
    settings_ = stored.settings;
    pushVolumes(nullptr);
    emit changed();
}

void SettingsProvider::pushVolumes(const AppSettings* previous) const
{
    // The audio service may not exist yet, or be gone; volumes then wait for the next push.
    try {
        AudioService* audio = audio_ ? audio_() : nullptr;
        if (!audio)
            return;
        if (!previous || settings_.bgmVolume != previous->bgmVolume)
            audio->setBgmVolume(settings_.bgmVolume);
        if (!previous || settings_.seVolume != previous->seVolume)
            audio->setSeVolume(settings_.seVolume);
        if (!previous || settings_.voiceVolume != previous->voiceVolume)
            audio->setVoiceVolume(settings_.voiceVolume);
    } catch (const std::exception&) {
    }
}

QCoro::Task<> SettingsProvider::updateSettings(AppSettings settings)
{
    AppSettings old = std::exchange(settings_, std::move(settings));
    pushVolumes(&old);
    co_await commit(std::move(old));
}

QCoro::Task<> SettingsProvider::setLanguage(QString language)
{
    AppSettings old =
        std::exchange(settings_, settings_.copyWith({.language = std::move(language)}));
    co_await commit(std::move(old));
}

QCoro::Task<> SettingsProvider::setShowEventLocationHint(bool show)
{
    AppSettings old = std::exchange(settings_, settings_.copyWith({.showEventLocationHint = show}));
    co_await commit(std::move(old));
}

QCoro::Task<> SettingsProvider::commit(AppSettings old)
{
    const QPointer<SettingsProvider> self(this);
    const AppSettings wanted = settings_;
    try {
        co_await saveSettings();
    } catch (...) {
        if (self)
            self->takeBack(old, wanted);
        throw;
    }
    if (self)
        emit changed();
}

void SettingsProvider::takeBack(const AppSettings& old, const AppSettings& wanted)
{
    const AppSettings before = settings_;
    // Only what this change set and no later change has set again.
    const auto restore = [](auto& field, const auto& oldValue, const auto& wantedValue) {
        if (wantedValue != oldValue && field == wantedValue)
            field = oldValue;
    };
    restore(settings_.language, old.language, wanted.language);
    restore(settings_.textSpeed, old.textSpeed, wanted.textSpeed);
    restore(settings_.bgmVolume, old.bgmVolume, wanted.bgmVolume);
    restore(settings_.seVolume, old.seVolume, wanted.seVolume);
    restore(settings_.voiceVolume, old.voiceVolume, wanted.voiceVolume);
    restore(settings_.showEventLocationHint, old.showEventLocationHint,
            wanted.showEventLocationHint);
    pushVolumes(&before);
    // The screens that showed the new value show the one held again.
    emit changed();
}

QCoro::Task<> SettingsProvider::saveSettings()
{
    const QPointer<SettingsProvider> self(this);
    // The holder's fields are read when the settings lock is held, not before: a change made while
    // an earlier write waits is in this write, and no older copy is written back over it.
    // A named local: g++ 12 destroys a temporary of a co_await expression twice.
    const StorageService::SettingsUpdate merge = [self](const AppSettings& stored) {
        if (!self)
            return stored;
        const AppSettings& mine = self->settings_;
        // A window value this holder lacks keeps the stored one; copyWith keeps on none.
        const AppSettings merged =
            stored.copyWith({.language = mine.language,
                             .textSpeed = mine.textSpeed,
                             .bgmVolume = mine.bgmVolume,
                             .seVolume = mine.seVolume,
                             .voiceVolume = mine.voiceVolume,
                             .lastSelectedModIds = mine.lastSelectedModIds,
                             .windowWidth = mine.windowWidth,
                             .windowHeight = mine.windowHeight,
                             .windowX = mine.windowX,
                             .windowY = mine.windowY,
                             .showEventLocationHint = mine.showEventLocationHint});
        // Taken under the lock too: the holder never goes back to a write that a later one
        // has already replaced.
        self->settings_ = merged;
        return merged;
    };
    co_await storage_.updateSettings(merge);
}

} // namespace velmoria
