/*
 * Turns calls on a player into messages over one platform channel, and the events of a second
 * channel into callbacks. Each call passes through invoke, which adds the player id to the
 * arguments; each listener passes through listen, which lets only events with that id by. The
 * object holds nothing but its id, so the playback state has to be asked of the platform.
 */
#include "audio_player.h"

#include "models/errors.h"
#include "platform/platform_channels.h"

namespace velmoria {

namespace {

QString releaseModeName(ReleaseMode mode)
{
    return mode == ReleaseMode::loop ? QStringLiteral("loop") : QStringLiteral("release");
}

// Built outside the coroutines: g++ 12 rejects braced lists of maps inside them.
QVariantMap argument(const QString& key, const QVariant& value)
{
    QVariantMap arguments;
    arguments.insert(key, value);
    return arguments;
}

// Matches exactly, letter case included. For an unknown name getState throws, while onStateChanged
// skips the event.
std::optional<AudioPlayerState> stateFromName(const QString& name)
{
    if (name == u"stopped")
        return AudioPlayerState::stopped;
    if (name == u"playing")
        return AudioPlayerState::playing;
    if (name == u"paused")
        return AudioPlayerState::paused;
    if (name == u"completed")
        return AudioPlayerState::completed;
    return std::nullopt;
}

} // namespace

QCoro::Task<std::shared_ptr<AudioPlayer>> AudioPlayer::create(QString playerId)
{
    co_await invoke(playerId, QStringLiteral("create"));
    // Reached only once the platform has answered, so a failed creation yields no object. Plain
    // new is used because std::make_shared cannot reach the private constructor.
    co_return std::shared_ptr<AudioPlayer>(new AudioPlayer(std::move(playerId)));
}

// Static, with parameters taken by value, so the coroutine owns all it needs and never touches the
// player object after suspending.
QCoro::Task<QVariant> AudioPlayer::invoke(QString playerId, QString method, QVariantMap arguments)
{
    arguments.insert(QStringLiteral("playerId"), playerId);
    co_return co_await platformChannel(channels::audio)
        .invokeMethod(std::move(method), std::move(arguments));
}

QCoro::Task<> AudioPlayer::setReleaseMode(ReleaseMode mode) const
{
    co_await invoke(playerId_, QStringLiteral("setReleaseMode"),
                    argument(QStringLiteral("mode"), releaseModeName(mode)));
}

// Sends the volume as given; keeping it in range is up to the caller.
QCoro::Task<> AudioPlayer::setVolume(double volume) const
{
    co_await invoke(playerId_, QStringLiteral("setVolume"),
                    argument(QStringLiteral("volume"), volume));
}

QCoro::Task<> AudioPlayer::play(AudioSource source) const
{
    // The key carries the kind of source: an asset with path "a.ogg" is sent as asset = "a.ogg", a
    // file under the key file.
    const QString key =
        source.kind == AudioSource::Kind::asset ? QStringLiteral("asset") : QStringLiteral("file");
    co_await invoke(playerId_, QStringLiteral("play"), argument(key, source.path));
}

QCoro::Task<> AudioPlayer::pause() const
{
    co_await invoke(playerId_, QStringLiteral("pause"));
}

QCoro::Task<> AudioPlayer::resume() const
{
    co_await invoke(playerId_, QStringLiteral("resume"));
}

QCoro::Task<> AudioPlayer::stop() const
{
    co_await invoke(playerId_, QStringLiteral("stop"));
}

QCoro::Task<> AudioPlayer::seek(std::int64_t positionMs) const
{
    co_await invoke(playerId_, QStringLiteral("seek"),
                    argument(QStringLiteral("positionMs"), qint64(positionMs)));
}

QCoro::Task<> AudioPlayer::dispose() const
{
    co_await invoke(playerId_, QStringLiteral("dispose"));
}

QCoro::Task<AudioPlayerState> AudioPlayer::getState() const
{
    const QVariant answer = co_await invoke(playerId_, QStringLiteral("getState"));
    // A null answer turns into an empty string, which matches no state and so throws as well.
    const auto state = stateFromName(answer.toString());
    if (!state)
        throw VelmoriaException(QStringLiteral("Unknown player state: ") + answer.toString());
    co_return *state;
}

EventSubscription AudioPlayer::listen(std::function<void(const QVariantMap&)> listener) const
{
    // The channel carries the events of all players, hence the filter. The id is captured by copy
    // instead of this, so the subscription may outlive the player object.
    return platformEventChannel(channels::audioEvents)
        .listen([playerId = playerId_, listener = std::move(listener)](const QVariantMap& event) {
            if (event.value(QStringLiteral("playerId")).toString() == playerId)
                listener(event);
        });
}

EventSubscription AudioPlayer::onStateChanged(std::function<void(AudioPlayerState)> listener) const
{
    return listen([listener = std::move(listener)](const QVariantMap& event) {
        if (event.value(QStringLiteral("event")).toString() != u"stateChanged")
            return;
        if (const auto state = stateFromName(event.value(QStringLiteral("state")).toString()))
            listener(*state);
    });
}

// Reacts to the event kind "completed" alone; a stateChanged event whose state is "completed"
// reaches onStateChanged instead.
EventSubscription AudioPlayer::onCompleted(std::function<void()> listener) const
{
    return listen([listener = std::move(listener)](const QVariantMap& event) {
        if (event.value(QStringLiteral("event")).toString() == u"completed")
            listener();
    });
}

EventSubscription AudioPlayer::onFinished(std::function<void()> listener) const
{
    return listen([listener = std::move(listener)](const QVariantMap& event) {
        const QString kind = event.value(QStringLiteral("event")).toString();
        // Every matching event calls the listener, so it can run more than once while subscribed.
        if (kind == u"completed" || kind == u"error")
            listener();
    });
}

} // namespace velmoria
