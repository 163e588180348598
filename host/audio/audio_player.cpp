#include "audio_player.h"

#include <algorithm>
#include <utility>

namespace velmoria::host {

QString playerStateName(PlayerState state)
{
    switch (state) {
    case PlayerState::stopped:
        return QStringLiteral("stopped");
    case PlayerState::playing:
        return QStringLiteral("playing");
    case PlayerState::paused:
        return QStringLiteral("paused");
    case PlayerState::completed:
        return QStringLiteral("completed");
    }
    return {};
}

std::optional<ReleaseMode> releaseModeFromName(const QString& name)
{
    if (name == QLatin1String("loop"))
        return ReleaseMode::loop;
    if (name == QLatin1String("release"))
        return ReleaseMode::release;
    if (name == QLatin1String("stop"))
        return ReleaseMode::stop;
    return std::nullopt;
}

AudioPlayer::AudioPlayer(QString id, EventSink sink) : id_(std::move(id)), sink_(std::move(sink))
{
    player_.setAudioOutput(&output_);
    connect(&player_, &QMediaPlayer::mediaStatusChanged, this, &AudioPlayer::onMediaStatusChanged);
    // The media player reports "stopped" just before "end of media"; publishing on a later turn
    // lets a completion show as completed and never as a stop first.
    connect(&player_, &QMediaPlayer::playbackStateChanged, this, &AudioPlayer::publishStateLater);
    connect(&player_, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& message) { onError(message); });
}

AudioPlayer::~AudioPlayer()
{
    // Nothing of a player that is going away reaches the application any more.
    player_.disconnect(this);
}

std::unique_ptr<AudioPlayer> AudioPlayer::make(const QString& id, EventSink sink)
{
    return std::make_unique<AudioPlayer>(id, std::move(sink));
}

PlayerState AudioPlayer::state() const
{
    if (failed_)
        return PlayerState::stopped;
    if (completed_)
        return PlayerState::completed;
    switch (player_.playbackState()) {
    case QMediaPlayer::PlayingState:
        return PlayerState::playing;
    case QMediaPlayer::PausedState:
        return PlayerState::paused;
    case QMediaPlayer::StoppedState:
        break;
    }
    return PlayerState::stopped;
}

void AudioPlayer::setReleaseMode(ReleaseMode mode)
{
    mode_ = mode;
    player_.setLoops(mode == ReleaseMode::loop ? QMediaPlayer::Infinite : QMediaPlayer::Once);
}

void AudioPlayer::setVolume(double volume)
{
    output_.setVolume(static_cast<float>(std::clamp(volume, 0.0, 1.0)));
}

void AudioPlayer::play(const QUrl& source)
{
    source_ = source;
    loadSource();
    player_.play();
    publishState();
}

void AudioPlayer::pause()
{
    if (state() != PlayerState::playing)
        return;
    player_.pause();
    publishState();
}

void AudioPlayer::resume()
{
    if (source_.isEmpty())
        return;
    // A released or failed source is loaded again; a completed one starts over.
    if (released_ || failed_)
        loadSource();
    completed_ = false;
    player_.play();
    publishState();
}

void AudioPlayer::stop()
{
    completed_ = false;
    pendingSeekMs_.reset();
    player_.stop();
    publishState();
}

void AudioPlayer::seek(qint64 positionMs)
{
    if (source_.isEmpty())
        return;
    if (released_)
        loadSource();
    positionMs = std::max<qint64>(positionMs, 0);
    if (player_.mediaStatus() == QMediaPlayer::LoadingMedia)
        pendingSeekMs_ = positionMs;
    else
        player_.setPosition(positionMs);
}

void AudioPlayer::loadSource()
{
    completed_ = false;
    failed_ = false;
    released_ = false;
    pendingSeekMs_.reset();
    // Setting the same source again would be ignored; clearing it first always starts afresh.
    player_.setSource(QUrl());
    player_.setSource(source_);
}

void AudioPlayer::onMediaStatusChanged(QMediaPlayer::MediaStatus status)
{
    switch (status) {
    case QMediaPlayer::LoadedMedia:
    case QMediaPlayer::BufferedMedia:
        // Even "loaded" is too early inside the report itself; a turn later the seek holds.
        if (pendingSeekMs_)
            QMetaObject::invokeMethod(this, &AudioPlayer::applyPendingSeek, Qt::QueuedConnection);
        break;
    case QMediaPlayer::EndOfMedia:
        if (!failed_ && !completed_ && mode_ != ReleaseMode::loop)
            complete();
        break;
    default:
        break;
    }
}

void AudioPlayer::applyPendingSeek()
{
    if (pendingSeekMs_ && player_.mediaStatus() != QMediaPlayer::LoadingMedia)
        player_.setPosition(*std::exchange(pendingSeekMs_, std::nullopt));
}

void AudioPlayer::complete()
{
    completed_ = true;
    publishState();
    send(QStringLiteral("completed"));
    if (mode_ != ReleaseMode::release)
        return;
    released_ = true;
    // Freed on a later turn: the media player is still inside its own end-of-media report.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (released_)
                player_.setSource(QUrl());
        },
        Qt::QueuedConnection);
}

void AudioPlayer::onError(const QString& message)
{
    // One failure of a source is often reported several times; the application hears it once.
    if (failed_ || source_.isEmpty())
        return;
    failed_ = true;
    pendingSeekMs_.reset();
    send(QStringLiteral("error"), {{QStringLiteral("message"), message}});
    player_.stop();
    publishState();
}

void AudioPlayer::publishStateLater()
{
    if (std::exchange(publishQueued_, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            publishQueued_ = false;
            publishState();
        },
        Qt::QueuedConnection);
}

void AudioPlayer::publishState()
{
    const PlayerState current = state();
    if (current == published_)
        return;
    published_ = current;
    send(QStringLiteral("stateChanged"), {{QStringLiteral("state"), playerStateName(current)}});
}

void AudioPlayer::send(const QString& event, QVariantMap fields) const
{
    fields.insert(QStringLiteral("playerId"), id_);
    fields.insert(QStringLiteral("event"), event);
    sink_(std::move(fields));
}

} // namespace velmoria::host
