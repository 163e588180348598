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
    // How long one piece of work may hold the end. A sound system can block a player for ever
    // (a sink waiting on a lock that is never freed, a server that never answers), and the
    // program must end all the same.
    static constexpr std::chrono::milliseconds endLimit{2000};

    // onLetGo is told when the end lets the thread go.
    explicit PlayerThread(AudioPlayerFactory makePlayer, std::function<void()> onLetGo = {});
    // Drops the work not yet started and frees the players on their thread, waiting for the work
    // under way until endLimit after it began (so a thread stuck that long already is not waited
    // for again). A thread still busy then is let go with one warning and onLetGo: it keeps its
    // players, and nothing it does afterwards reaches whoever gave the work.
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

    // Runs the work on the players' thread, in order, unless the gate has closed by then.
    void post(std::function<void(Players&)> work);

    std::shared_ptr<Gate> gate_;
    std::unique_ptr<QThread> thread_;
    Players* players_; // lives on thread_, which deletes it when it ends
    std::function<void()> onLetGo_;
};

} // namespace velmoria::host
