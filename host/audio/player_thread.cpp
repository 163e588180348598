#include "player_thread.h"

#include <QDeadlineTimer>
#include <QDebug>

#include <map>
#include <memory>
#include <mutex>

namespace velmoria::host {

// Closed when a stuck thread is let go: from then on no work starts and no event of a player
// leaves the thread, since whoever gave them is going away.
struct PlayerThread::Gate {
    std::mutex mutex;
    bool open = true;

    bool isOpen()
    {
        const std::lock_guard lock(mutex);
        return open;
    }
};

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
    : gate_(std::make_shared<Gate>()), thread_(std::make_unique<QThread>()),
      players_(new Players(std::move(makePlayer)))
{
    thread_->setObjectName(QStringLiteral("audio players"));
    players_->moveToThread(thread_.get());
    // The players' media objects belong to that thread and are freed there, as it ends.
    QObject::connect(thread_.get(), &QThread::finished, players_, &QObject::deleteLater);
    thread_->start();
}

PlayerThread::~PlayerThread()
{
    thread_->quit();
    if (thread_->wait(QDeadlineTimer(endLimit)))
        return;
    {
        const std::lock_guard lock(gate_->mutex);
        gate_->open = false;
    }
    qWarning().noquote() << QStringLiteral("The audio players' thread is still busy after %1 ms; "
                                           "it is left running")
                                .arg(endLimit.count());
    // Destroying a running QThread ends the program; the thread, its players and the work it
    // holds are left to the end of the process instead.
    (void)thread_.release();
}

void PlayerThread::create(const QString& playerId, AudioPlayer::EventSink sink)
{
    // An event leaves the thread only while the gate is open, and the gate cannot close while
    // one is leaving: whoever receives it is still there.
    AudioPlayer::EventSink gatedSink = [gate = gate_, sink = std::move(sink)](QVariantMap event) {
        const std::lock_guard lock(gate->mutex);
        if (gate->open)
            sink(std::move(event));
    };
    QMetaObject::invokeMethod(
        players_,
        [players = players_, gate = gate_, playerId, sink = std::move(gatedSink)]() mutable {
            if (gate->isOpen())
                players->create(playerId, std::move(sink));
        },
        Qt::QueuedConnection);
}

void PlayerThread::dispose(const QString& playerId)
{
    QMetaObject::invokeMethod(
        players_,
        [players = players_, gate = gate_, playerId] {
            if (gate->isOpen())
                players->dispose(playerId);
        },
        Qt::QueuedConnection);
}

void PlayerThread::run(const QString& playerId, std::function<void(AudioPlayer&)> work)
{
    QMetaObject::invokeMethod(
        players_,
        [players = players_, gate = gate_, playerId, work = std::move(work)] {
            if (gate->isOpen())
                players->run(playerId, work);
        },
        Qt::QueuedConnection);
}

} // namespace velmoria::host
