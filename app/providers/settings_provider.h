#pragma once

#include "models/app_settings.h"
#include "services/storage_service.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <functional>

namespace velmoria {

class AudioService;

// The user's settings for the whole run. Every change is written to settings.json at once,
// merged into what the file holds so that the other writers' fields survive, and announced. A
// change whose write fails is taken back and announced too, so that what the screens show is
// what the holder and the file hold; the failure reaches the caller.
class SettingsProvider : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString language READ language NOTIFY changed)
    Q_PROPERTY(double textSpeed READ textSpeed NOTIFY changed)
    Q_PROPERTY(double bgmVolume READ bgmVolume NOTIFY changed)
    Q_PROPERTY(double seVolume READ seVolume NOTIFY changed)
    Q_PROPERTY(double voiceVolume READ voiceVolume NOTIFY changed)
    Q_PROPERTY(bool showEventLocationHint READ showEventLocationHint NOTIFY changed)

public:
    // The audio service once start-up has made it, else null.
    using AudioAccess = std::function<AudioService*()>;

    explicit SettingsProvider(StorageService storage, AudioAccess audio, QObject* parent = nullptr);

    const AppSettings& settings() const { return settings_; }
    QString language() const { return settings_.language; }
    double textSpeed() const { return settings_.textSpeed; }
    double bgmVolume() const { return settings_.bgmVolume; }
    double seVolume() const { return settings_.seVolume; }
    double voiceVolume() const { return settings_.voiceVolume; }
    bool showEventLocationHint() const { return settings_.showEventLocationHint; }

    // Takes the stored settings and tells, once, each of their fields that could not be used.
    QCoro::Task<> loadSettings();
    QCoro::Task<> updateSettings(AppSettings settings);
    QCoro::Task<> setLanguage(QString language);
    QCoro::Task<> setShowEventLocationHint(bool show);
    // Merges the fields this holder manages into the stored settings and writes them, taking the
    // holder's values only once it holds the settings lock: a change made while an earlier write
    // is under way is never written over with an older copy, nor taken back from the holder.
    QCoro::Task<> saveSettings();
    // Sets the volumes that differ from the previous settings (all of them without any): also
    // once the audio service has come, after the settings were read.
    void pushVolumes(const AppSettings* previous = nullptr) const;

signals:
    void changed();

private:
    // Writes the change made over `old`; on a failure takes it back before the caller hears.
    QCoro::Task<> commit(AppSettings old);
    void takeBack(const AppSettings& old, const AppSettings& wanted);

    StorageService storage_;
    AudioAccess audio_;
    AppSettings settings_;
};

} // namespace velmoria
