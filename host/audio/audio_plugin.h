#pragma once

#include "audio_player.h"
#include "engine/event_channel.h"
#include "engine/method_channel.h"
#include "player_thread.h"

#include <map>

namespace velmoria {

class CallArguments;
class PluginRegistrar;

// Any number of audio players, each known by the id the application gives it. Calls arrive on
// channels::audio, events leave on channels::audioEvents. A call on an id that was never
// created or has been disposed fails with "disposed", which the application reads as a player
// the platform has released.
//
// The players live on a thread of their own, so no call waits for the sound system: a call is
// checked and answered here and then carried out there, in order. Only getState waits, for the
// player to tell its state after everything asked of it before. A player still being made (Qt
// Multimedia waiting for a sound server) sends no events and guesses no state; once made, it
// plays silently when there is no audio output, its states and events the same as with one.
class AudioPlugin : public QObject {
    Q_OBJECT

public:
    // assetFolder: where asset paths (given without "assets/") are found; makePlayer: how each
    // player is made, on the players' thread; onThreadLetGo: told when the plug-in's end lets
    // the players' thread go, still busy.
    AudioPlugin(Messenger& messenger, QString assetFolder,
                host::AudioPlayerFactory makePlayer = &host::AudioPlayer::make,
                std::function<void()> onThreadLetGo = {});
    ~AudioPlugin() override;

    static void registerWith(const PluginRegistrar& registrar, const QString& assetFolder,
                             std::function<void()> onThreadLetGo);

private:
    using Action = void (AudioPlugin::*)(const QString& playerId, const CallArguments&,
                                         const MethodResult&);

    void handle(const MethodCall& call, const MethodResult& result);
    void create(const QString& playerId);

    void setReleaseMode(const QString& playerId, const CallArguments& arguments,
                        const MethodResult& result);
    void setVolume(const QString& playerId, const CallArguments& arguments,
                   const MethodResult& result);
    void play(const QString& playerId, const CallArguments& arguments, const MethodResult& result);
    void pause(const QString& playerId, const CallArguments& arguments, const MethodResult& result);
    void resume(const QString& playerId, const CallArguments& arguments,
                const MethodResult& result);
    void stop(const QString& playerId, const CallArguments& arguments, const MethodResult& result);
    void seek(const QString& playerId, const CallArguments& arguments, const MethodResult& result);
    void dispose(const QString& playerId, const CallArguments& arguments,
                 const MethodResult& result);
    void getState(const QString& playerId, const CallArguments& arguments,
                  const MethodResult& result);

    // Passes on an event of a player unless the id has been disposed or created anew since.
    void forward(const QString& playerId, quint64 generation, QVariantMap event);

    static const std::map<QString, Action>& actions();

    MethodChannel channel_;
    EventChannel events_;
    QString assetFolder_;
    // Each live id with the generation of its current player.
    std::map<QString, quint64> live_;
    quint64 generations_ = 0;
    // getState calls waiting for the players' thread; MethodResults stay on this thread.
    std::map<quint64, MethodResult> waiting_;
    quint64 tickets_ = 0;
    host::PlayerThread players_; // last: its thread ends before the rest goes
};

} // namespace velmoria
