#include "player_thread.h"

#include <map>
#include <memory>

namespace velmoria::host {

// Touched only on the players' thread.
class PlayerThread::Players : public QObject {
public:
    explicit Players(AudioPlayerFactory makePlayer) : makePlayer_(std::move(makePlayer)) {}

    void create(const QString& playerId, AudioPlayer::EventSink sink)
    {
        players_.erase(playerId);
        players_[playerId] = makePlayer_(playerId, std::move(sink));
    }

    void dispose(const QString& playerId) { players_.erase(playerId); }

    void run(const QString& playerId, const std::function<void(AudioPlayer&)>& work)
    {
        const auto player = players_.find(playerId);
        if (player != players_.end())
            work(*player->second);
    }

private:
    AudioPlayerFactory makePlayer_;
    std::map<QString, std::unique_ptr<AudioPlayer>> players_;
};

PlayerThread::PlayerThread(AudioPlayerFactory makePlayer)
    : players_(new Players(std::move(makePlayer)))
{
    thread_.setObjectName(QStringLiteral("audio players"));
    players_->moveToThread(&thread_);
    // The players' media objects belong to that thread and are freed there, as it ends.
    QObject::connect(&thread_, &QThread::finished, players_, &QObject::deleteLater);
    thread_.start();
}

PlayerThread::~PlayerThread()
{
    thread_.quit();
    thread_.wait();
}

void PlayerThread::create(const QString& playerId, AudioPlayer::EventSink sink)
{
    QMetaObject::invokeMethod(
        players_,
        [players = players_, playerId, sink = std::move(sink)]() mutable {
            players->create(playerId, std::move(sink));
        },
        Qt::QueuedConnection);
}

void PlayerThread::dispose(const QString& playerId)
{
    QMetaObject::invokeMethod(
        players_, [players = players_, playerId] { players->dispose(playerId); },
        Qt::QueuedConnection);
}

void PlayerThread::run(const QString& playerId, std::function<void(AudioPlayer&)> work)
{
    QMetaObject::invokeMethod(
        players_,
        [players = players_, playerId, work = std::move(work)] { players->run(playerId, work); },
        Qt::QueuedConnection);
}

} // namespace velmoria::host
