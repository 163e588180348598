#pragma once

#include "audio_player.h"

#include <QThread>

#include <functional>

namespace velmoria::host {

// The audio players on a thread of their own, where they are made, driven and freed. Qt
// Multimedia may wait seconds for a sound server (until it gives up on one that is missing or
// does not answer) when its first player is made, and again for each new output; none of that
// may hold up the UI thread. Work runs on the players' thread in the order it is given, and
// whoever gives it never waits for it.
class PlayerThread {
public:
    explicit PlayerThread(AudioPlayerFactory makePlayer);
    // Drops the work not yet started and frees the players on their thread, waiting for the work
    // under way to end.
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

    QThread thread_;
    Players* players_; // lives on thread_, which deletes it when it ends
};

} // namespace velmoria::host
