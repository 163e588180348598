#pragma once

#include "engine/event_channel.h"

#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace velmoria {

enum class AudioPlayerState { stopped, playing, paused, completed };

// Loop plays the source again without end; release plays it once and frees the native media.
enum class ReleaseMode { loop, release };

// What a player plays: a file of the application's asset folder, named by its path below
// "assets/", or a file on disk.
struct AudioSource {
    enum class Kind { asset, file };
    Kind kind = Kind::file;
    QString path;

    bool operator==(const AudioSource&) const = default;
};

// One native audio player, reached through the audio channel under its player id. Every call
// fails with the plug-in's PlatformException; a player the platform has released answers with a
// "disposed" failure. The calls take what they need of the object before they first suspend, so
// the object may go away while they run.
class AudioPlayer {
public:
    // Creates the player on the platform; a live player of that id is replaced.
    static QCoro::Task<std::shared_ptr<AudioPlayer>> create(QString playerId);

    const QString& playerId() const { return playerId_; }

    QCoro::Task<> setReleaseMode(ReleaseMode mode) const;
    QCoro::Task<> setVolume(double volume) const;
    QCoro::Task<> play(AudioSource source) const;
    QCoro::Task<> pause() const;
    QCoro::Task<> resume() const;
    QCoro::Task<> stop() const;
    QCoro::Task<> seek(std::int64_t positionMs) const;
    QCoro::Task<> dispose() const;
    QCoro::Task<AudioPlayerState> getState() const;

    // Listeners for this player's events, each active as long as its subscription.
    [[nodiscard]] EventSubscription
    onStateChanged(std::function<void(AudioPlayerState)> listener) const;
    [[nodiscard]] EventSubscription onCompleted(std::function<void()> listener) const;
    // The source played to its end or failed: either way it plays no further.
    [[nodiscard]] EventSubscription onFinished(std::function<void()> listener) const;

private:
    explicit AudioPlayer(QString playerId) : playerId_(std::move(playerId)) {}

    static QCoro::Task<QVariant> invoke(QString playerId, QString method,
                                        QVariantMap arguments = {});
    EventSubscription listen(std::function<void(const QVariantMap&)> listener) const;

    QString playerId_;
};

} // namespace velmoria
