#pragma once

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QObject>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace velmoria::host {

// What the application module sees of a player.
enum class PlayerState { stopped, playing, paused, completed };

// What a player does when its source ends: play it again, play it once and free the media, or
// play it once and keep the media so that it can be resumed.
enum class ReleaseMode { loop, release, stop };

QString playerStateName(PlayerState state);
std::optional<ReleaseMode> releaseModeFromName(const QString& name);

// One audio player of the application module: a media player with an output of its own. Every
// change of its state, each completion and each failure of its source goes to its event sink,
// tagged with the player's id. Without an audio device the media player still runs, so the
// states and events stay the same.
class AudioPlayer : public QObject {
    Q_OBJECT

public:
    using EventSink = std::function<void(QVariantMap event)>;

    AudioPlayer(QString id, EventSink sink);
    ~AudioPlayer() override;

    // The player the plug-in makes unless it is given another way.
    static std::unique_ptr<AudioPlayer> make(const QString& id, EventSink sink);

    const QString& id() const { return id_; }
    PlayerState state() const;

    void setReleaseMode(ReleaseMode mode);
    void setVolume(double volume);
    // Plays the source from its start.
    void play(const QUrl& source);
    void pause();
    void resume();
    void stop();
    void seek(qint64 positionMs);

private:
    void loadSource();
    void onMediaStatusChanged(QMediaPlayer::MediaStatus status);
    void applyPendingSeek();
    void onError(const QString& message);
    void complete();
    void publishStateLater();
    void publishState();
    void send(const QString& event, QVariantMap fields = {}) const;

    QString id_;
    EventSink sink_;
    QAudioOutput output_;
    QMediaPlayer player_; // after output_, so that it goes first
    QUrl source_;
    // Until a mode is set a source plays once and stays loaded.
    ReleaseMode mode_ = ReleaseMode::stop;
    bool completed_ = false;
    bool failed_ = false;
    bool released_ = false;
    // A seek asked for while the source loads; the media player would drop it.
    std::optional<qint64> pendingSeekMs_;
    PlayerState published_ = PlayerState::stopped;
    bool publishQueued_ = false;
};

// Makes the player of an id, whose events go to the sink given.
using AudioPlayerFactory =
    std::function<std::unique_ptr<AudioPlayer>(const QString& id, AudioPlayer::EventSink sink)>;

} // namespace velmoria::host
