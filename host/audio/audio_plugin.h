#pragma once

#include "audio_player.h"
#include "engine/event_channel.h"
#include "engine/method_channel.h"

#include <map>
#include <memory>

namespace velmoria {

class CallArguments;
class PluginRegistrar;

// Any number of audio players, each known by the id the application gives it. Calls arrive on
// "velmoria/audio", events leave on "velmoria/audio/events". A call on an id that was never
// created or has been disposed fails with "disposed", which the application reads as a player
// the platform has released.
class AudioPlugin : public QObject {
    Q_OBJECT

public:
    // assetFolder: where asset paths (given without "assets/") are found; makePlayer: how each
    // player is made.
    AudioPlugin(Messenger& messenger, QString assetFolder,
                AudioPlayerFactory makePlayer = &AudioPlayer::make);
    ~AudioPlugin() override;

    static void registerWith(const PluginRegistrar& registrar, const QString& assetFolder);

private:
    using Action = void (AudioPlugin::*)(AudioPlayer&, const CallArguments&, const MethodResult&);

    void handle(const MethodCall& call, const MethodResult& result);
    void create(const QString& playerId);

    void setReleaseMode(AudioPlayer& player, const CallArguments& arguments,
                        const MethodResult& result);
    void setVolume(AudioPlayer& player, const CallArguments& arguments, const MethodResult& result);
    void play(AudioPlayer& player, const CallArguments& arguments, const MethodResult& result);
    void pause(AudioPlayer& player, const CallArguments& arguments, const MethodResult& result);
    void resume(AudioPlayer& player, const CallArguments& arguments, const MethodResult& result);
    void stop(AudioPlayer& player, const CallArguments& arguments, const MethodResult& result);
    void seek(AudioPlayer& player, const CallArguments& arguments, const MethodResult& result);
    void dispose(AudioPlayer& player, const CallArguments& arguments, const MethodResult& result);
    void getState(AudioPlayer& player, const CallArguments& arguments, const MethodResult& result);

    static const std::map<QString, Action>& actions();

    MethodChannel channel_;
    EventChannel events_;
    QString assetFolder_;
    AudioPlayerFactory makePlayer_;
    std::map<QString, std::unique_ptr<AudioPlayer>> players_;
};

} // namespace velmoria
