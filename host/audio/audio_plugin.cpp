/*
 * Turns method calls on the audio channel into work for the players' thread and carries the
 * players' events back the other way. A call goes through handle, which picks the action from a
 * table, checks the id and the arguments, and lets the action queue its work and answer without
 * waiting for it. Events and getState answers return as queued calls on this object, so the work
 * on the players' thread never touches live_, waiting_ or the counters, and these need no lock.
 * The generation of an id separates its current player from earlier ones whose events are still on
 * their way.
 */
#include "audio_plugin.h"

#include "engine/channel_names.h"
#include "engine/plugin_registry.h"
#include "host/call_arguments.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace velmoria {

namespace {

// Serves as both the code and the message of the error.
const QString disposed = QStringLiteral("disposed");

} // namespace

AudioPlugin::AudioPlugin(Messenger& messenger, QString assetFolder,
                         host::AudioPlayerFactory makePlayer, std::function<void()> onThreadLetGo)
    : channel_(messenger, channels::audio), events_(messenger, channels::audioEvents),
      assetFolder_(std::move(assetFolder)),
      players_(std::move(makePlayer), std::move(onThreadLetGo))
{
    // The handler holds a bare this, which is why the destructor has to take it off the channel
    // again.
    channel_.setMethodCallHandler(
        [this](const MethodCall& call, const MethodResult& result) { handle(call, result); });
}

AudioPlugin::~AudioPlugin()
{
    // Goes first, so that no call can reach the members while they are being destroyed.
    channel_.setMethodCallHandler(nullptr);
}

void AudioPlugin::registerWith(const PluginRegistrar& registrar, const QString& assetFolder,
                               std::function<void()> onThreadLetGo)
{
    registrar.addPlugin(std::make_unique<AudioPlugin>(
        registrar.messenger(), assetFolder, &host::AudioPlayer::make, std::move(onThreadLetGo)));
}

const std::map<QString, AudioPlugin::Action>& AudioPlugin::actions()
{
    // Built once, at the first call. "create" is not in it because the actions here need an id
    // that is already live.
    static const std::map<QString, Action> table = {
        {QStringLiteral("setReleaseMode"), &AudioPlugin::setReleaseMode},
        {QStringLiteral("setVolume"), &AudioPlugin::setVolume},
        {QStringLiteral("play"), &AudioPlugin::play},
        {QStringLiteral("pause"), &AudioPlugin::pause},
        {QStringLiteral("resume"), &AudioPlugin::resume},
        {QStringLiteral("stop"), &AudioPlugin::stop},
        {QStringLiteral("seek"), &AudioPlugin::seek},
        {QStringLiteral("dispose"), &AudioPlugin::dispose},
        {QStringLiteral("getState"), &AudioPlugin::getState},
    };
    return table;
}

void AudioPlugin::handle(const MethodCall& call, const MethodResult& result)
{
    const auto action = actions().find(call.method);
    // Decided before the arguments are read: an unknown method is reported as not implemented even
    // when it comes without a playerId.
    if (call.method != QLatin1String("create") && action == actions().end()) {
        result.notImplemented();
        return;
    }
    // An InvalidArgument thrown by an action is answered here too, so an action has to do its
    // checks before it answers; otherwise the call would be answered twice.
    answerArgumentErrors(result, [&] {
        const CallArguments arguments(call);
        const QString playerId = arguments.requireString(QStringLiteral("playerId"));
        if (call.method == QLatin1String("create")) {
            create(playerId);
            result.success();
            return;
        }
        // Asks live_, not the players' thread, so an id is usable as soon as create returns, even
        // while its player is still being made.
        if (!live_.contains(playerId)) {
            result.error(disposed, disposed);
            return;
        }
        (this->*action->second)(playerId, arguments, result);
    });
}

void AudioPlugin::create(const QString& playerId)
{
    const quint64 generation = ++generations_;
    // Creating a live id again overwrites its generation, which cuts off the events of the player
    // being replaced.
    live_[playerId] = generation;
    // Called on the players' thread: the event crosses to this one.
    players_.create(playerId, [this, playerId, generation](QVariantMap event) {
        QMetaObject::invokeMethod(
            this,
            [this, playerId, generation, event = std::move(event)]() mutable {
                forward(playerId, generation, std::move(event));
            },
            Qt::QueuedConnection);
    });
}

void AudioPlugin::forward(const QString& playerId, quint64 generation, QVariantMap event)
{
    const auto live = live_.find(playerId);
    // If "a" is created as generation 1, disposed and created again as 2, a late event of the
    // first player still carries 1, differs from the 2 in live_ and is dropped.
    if (live != live_.end() && live->second == generation)
        events_.send(std::move(event));
}

void AudioPlugin::setReleaseMode(const QString& playerId, const CallArguments& arguments,
                                 const MethodResult& result)
{
    const QString name = arguments.requireString(QStringLiteral("mode"));
    // Translated before anything is queued, so that an unknown name can still fail the call.
    const auto mode = host::releaseModeFromName(name);
    if (!mode)
        throw InvalidArgument(QStringLiteral("Unknown release mode \"%1\"").arg(name));
    players_.run(playerId,
                 [mode = *mode](host::AudioPlayer& player) { player.setReleaseMode(mode); });
    result.success();
}

void AudioPlugin::setVolume(const QString& playerId, const CallArguments& arguments,
                            const MethodResult& result)
{
    const double volume = arguments.requireNumber(QStringLiteral("volume"));
    // The range is not checked here; the player clamps it, so 1.5 plays as 1.0.
    players_.run(playerId, [volume](host::AudioPlayer& player) { player.setVolume(volume); });
    result.success();
}

void AudioPlugin::play(const QString& playerId, const CallArguments& arguments,
                       const MethodResult& result)
{
    const auto asset = arguments.optionalString(QStringLiteral("asset"));
    const auto file = arguments.optionalString(QStringLiteral("file"));
    // Equal means both were given or neither was.
    if (asset.has_value() == file.has_value())
        throw InvalidArgument(QStringLiteral("Give exactly one of \"asset\" and \"file\""));
    if (file && !QDir::isAbsolutePath(*file))
        throw InvalidArgument(QStringLiteral("Argument \"file\" must be an absolute path"));

    const QString path = asset ? QDir(assetFolder_).filePath(*asset) : *file;
    // A missing file fails the call itself; data that cannot be decoded is reported later, as
    // an error event, once the media player has tried it.
    if (!QFileInfo(path).isFile()) {
        // Nothing has been queued yet, so a player that was busy with another source carries on
        // with it.
        result.error(QStringLiteral("not_found"),
                     QStringLiteral("Audio file not found: %1").arg(path));
        return;
    }
    players_.run(playerId, [source = QUrl::fromLocalFile(path)](host::AudioPlayer& player) {
        player.play(source);
    });
    // Says that the work is queued, not that sound has started; that shows later as a stateChanged
    // event.
    result.success();
}

void AudioPlugin::pause(const QString& playerId, const CallArguments&, const MethodResult& result)
{
    players_.run(playerId, [](host::AudioPlayer& player) { player.pause(); });
    result.success();
}

void AudioPlugin::resume(const QString& playerId, const CallArguments&, const MethodResult& result)
{
    players_.run(playerId, [](host::AudioPlayer& player) { player.resume(); });
    result.success();
}

void AudioPlugin::stop(const QString& playerId, const CallArguments&, const MethodResult& result)
{
    players_.run(playerId, [](host::AudioPlayer& player) { player.stop(); });
    result.success();
}

void AudioPlugin::seek(const QString& playerId, const CallArguments& arguments,
                       const MethodResult& result)
{
    // requireNumber has already refused NaN, which the clamp would let through. After that -20
    // becomes 0 and 1500.5 becomes 1501.
    const double position = arguments.requireNumber(QStringLiteral("positionMs"));
    // Bounded so that the rounding is always defined; no source is anywhere near that long.
    const qint64 positionMs = std::llround(std::clamp(position, 0.0, 1e15));
    players_.run(playerId, [positionMs](host::AudioPlayer& player) { player.seek(positionMs); });
    result.success();
}

void AudioPlugin::dispose(const QString& playerId, const CallArguments&, const MethodResult& result)
{
    // Erased at once, so events already queued by this player are dropped and later calls on the
    // id get "disposed". A getState asked before still gets its answer, since waiting_ goes by
    // ticket and not by id.
    live_.erase(playerId);
    players_.dispose(playerId);
    result.success();
}

void AudioPlugin::getState(const QString& playerId, const CallArguments&,
                           const MethodResult& result)
{
    // Just the ticket number crosses to the players' thread and back; the result waits here under
    // it.
    const quint64 ticket = ++tickets_;
    waiting_.emplace(ticket, result);
    players_.run(playerId, [this, ticket](host::AudioPlayer& player) {
        // The state is read while this capture is set up, still on the players' thread and after
        // the work queued earlier; the body then runs on this object's thread.
        QMetaObject::invokeMethod(
            this,
            [this, ticket, state = host::playerStateName(player.state())] {
                const auto waiting = waiting_.find(ticket);
                if (waiting == waiting_.end())
                    return;
                waiting->second.success(state);
                waiting_.erase(waiting);
            },
            Qt::QueuedConnection);
    });
}

} // namespace velmoria
