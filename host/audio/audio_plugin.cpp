#include "audio_plugin.h"

#include "engine/plugin_registry.h"
#include "host/call_arguments.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace velmoria {

namespace {

const QString disposed = QStringLiteral("disposed");

} // namespace

AudioPlugin::AudioPlugin(Messenger& messenger, QString assetFolder, AudioPlayerFactory makePlayer)
    : channel_(messenger, QStringLiteral("velmoria/audio")),
      events_(messenger, QStringLiteral("velmoria/audio/events")),
      assetFolder_(std::move(assetFolder)), makePlayer_(std::move(makePlayer))
{
    channel_.setMethodCallHandler(
        [this](const MethodCall& call, const MethodResult& result) { handle(call, result); });
}

AudioPlugin::~AudioPlugin()
{
    channel_.setMethodCallHandler(nullptr);
}

void AudioPlugin::registerWith(const PluginRegistrar& registrar, const QString& assetFolder)
{
    registrar.addPlugin(std::make_unique<AudioPlugin>(registrar.messenger(), assetFolder));
}

const std::map<QString, AudioPlugin::Action>& AudioPlugin::actions()
{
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
    if (call.method != QLatin1String("create") && action == actions().end()) {
        result.notImplemented();
        return;
    }
    answerArgumentErrors(result, [&] {
        const CallArguments arguments(call);
        const QString playerId = arguments.requireString(QStringLiteral("playerId"));
        if (call.method == QLatin1String("create")) {
            create(playerId);
            result.success();
            return;
        }
        const auto player = players_.find(playerId);
        if (player == players_.end()) {
            result.error(disposed, disposed);
            return;
        }
        (this->*action->second)(*player->second, arguments, result);
    });
}

void AudioPlugin::create(const QString& playerId)
{
    // A live id gets a new player; the old one goes with everything it was playing.
    players_[playerId] = makePlayer_(
        playerId, [events = events_](QVariantMap event) { events.send(std::move(event)); });
}

void AudioPlugin::setReleaseMode(AudioPlayer& player, const CallArguments& arguments,
                                 const MethodResult& result)
{
    const QString name = arguments.requireString(QStringLiteral("mode"));
    const auto mode = releaseModeFromName(name);
    if (!mode)
        throw InvalidArgument(QStringLiteral("Unknown release mode \"%1\"").arg(name));
    player.setReleaseMode(*mode);
    result.success();
}

void AudioPlugin::setVolume(AudioPlayer& player, const CallArguments& arguments,
                            const MethodResult& result)
{
    player.setVolume(arguments.requireNumber(QStringLiteral("volume")));
    result.success();
}

void AudioPlugin::play(AudioPlayer& player, const CallArguments& arguments,
                       const MethodResult& result)
{
    const auto asset = arguments.optionalString(QStringLiteral("asset"));
    const auto file = arguments.optionalString(QStringLiteral("file"));
    if (asset.has_value() == file.has_value())
        throw InvalidArgument(QStringLiteral("Give exactly one of \"asset\" and \"file\""));
    if (file && !QDir::isAbsolutePath(*file))
        throw InvalidArgument(QStringLiteral("Argument \"file\" must be an absolute path"));

    const QString path = asset ? QDir(assetFolder_).filePath(*asset) : *file;
    // A missing file fails the call itself; data that cannot be decoded is reported later, as
    // an error event, once the media player has tried it.
    if (!QFileInfo(path).isFile()) {
        result.error(QStringLiteral("not_found"),
                     QStringLiteral("Audio file not found: %1").arg(path));
        return;
    }
    player.play(QUrl::fromLocalFile(path));
    result.success();
}

void AudioPlugin::pause(AudioPlayer& player, const CallArguments&, const MethodResult& result)
{
    player.pause();
    result.success();
}

void AudioPlugin::resume(AudioPlayer& player, const CallArguments&, const MethodResult& result)
{
    player.resume();
    result.success();
}

void AudioPlugin::stop(AudioPlayer& player, const CallArguments&, const MethodResult& result)
{
    player.stop();
    result.success();
}

void AudioPlugin::seek(AudioPlayer& player, const CallArguments& arguments,
                       const MethodResult& result)
{
    const double position = arguments.requireNumber(QStringLiteral("positionMs"));
    // Bounded so that the rounding is always defined; no source is anywhere near that long.
    player.seek(std::llround(std::clamp(position, 0.0, 1e15)));
    result.success();
}

void AudioPlugin::dispose(AudioPlayer& player, const CallArguments&, const MethodResult& result)
{
    const QString playerId = player.id();
    players_.erase(playerId);
    result.success();
}

void AudioPlugin::getState(AudioPlayer& player, const CallArguments&, const MethodResult& result)
{
    result.success(playerStateName(player.state()));
}

} // namespace velmoria
