#pragma once

#include "audio_player.h"

#include <QThread>

#include <chrono>
#include <functional>
#include <memory>

namespace velmoria::host {

// The audio players on a thread of their own, where they are made, driven and freed. Qt
// Multimedia may wait seconds for a sound server (until it gives up on one that is missing or
// does not answer) when its first player is made, and again for each new output; none of that
// may hold up the UI thread. Work runs on the players' thread in the order it is given, and
// whoever gives it never waits for it.
class PlayerThread {
public:
    // How long the end waits for the work under way. A sound system can block a player for ever
    // (a sink waiting on a lock that is never freed), and the program must end all the same.
    static constexpr std::chrono::milliseconds endLimit{2000};

    explicit PlayerThread(AudioPlayerFactory makePlayer);
    // Drops the work not yet started and frees the players on their thread, waiting up to
    // endLimit for the work under way to end. A thread still busy then is let go with one
    // warning: it keeps its players, and nothing it does afterwards reaches whoever gave the work.
    ~PlayerThread();
    PlayerThread(const PlayerThread&) = delete;
    PlayerThread& operator=(const PlayerThread&) = delete;

    // A live id gets a new player; the old one goes with everything it was playing.
    void create(const QString& playerId, AudioPlayer::EventSink sink);
    void dispose(const QString& playerId);
    // Runs the work with the player of the id; nothing when there is none.
    void run(const QString& playerId, std::function<void(AudioPlayer&)> work);

private:
    class Players;
    struct Gate;

    std::shared_ptr<Gate> gate_;
    std::unique_ptr<QThread> thread_;
    Players* players_; // lives on thread_, which deletes it when it ends
};

} // namespace velmoria::host
