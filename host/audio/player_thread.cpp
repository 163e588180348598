#include "player_thread.h"

#include <QDeadlineTimer>
#include <QDebug>

#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace velmoria::host {

// Closed when a stuck thread is let go: from then on no work starts and no event of a player
// leaves the thread, since whoever gave them is going away. It also knows since when the work
// under way has been running, which tells the end how long it may still wait.
struct PlayerThread::Gate {
    using Clock = std::chrono::steady_clock;

    std::mutex mutex;
    bool open = true;
    std::optional<Clock::time_point> busySince;

    // Marks the work as begun; false once the gate is closed, and the work must not start.
    bool begin()
    {
        const std::lock_guard lock(mutex);
        if (open)
            busySince = Clock::now();
        return open;
    }

    void end()
    {
        const std::lock_guard lock(mutex);
        busySince.reset();
    }

    // endLimit after the work under way began, or from now when the thread waits for work.
    Clock::time_point endDeadline()
    {
        const std::lock_guard lock(mutex);
        return busySince.value_or(Clock::now()) + endLimit;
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
    void disposeAll() { players_.clear(); }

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

PlayerThread::PlayerThread(AudioPlayerFactory makePlayer, std::function<void()> onLetGo)
    : gate_(std::make_shared<Gate>()), thread_(std::make_unique<QThread>()),
      players_(new Players(std::move(makePlayer))), onLetGo_(std::move(onLetGo))
{
    thread_->setObjectName(QStringLiteral("audio players"));
    players_->moveToThread(thread_.get());
    QObject::connect(thread_.get(), &QThread::finished, players_, &QObject::deleteLater);
    thread_->start();
}

PlayerThread::~PlayerThread()
{
    // A thread stuck in one piece of work for endLimit already gets no more time: the wait is
    // counted from when that work began.
    const auto deadline = gate_->endDeadline();
    // The players' media objects belong to that thread and are freed there, as its last work.
    post([](Players& players) { players.disposeAll(); });
    thread_->quit();
    if (thread_->wait(QDeadlineTimer(deadline)))
        return;
    {
        const std::lock_guard lock(gate_->mutex);
        gate_->open = false;
    }
    qWarning().noquote() << QStringLiteral("The audio players' thread is still busy %1 ms after "
                                           "its work began; it is left running")
                                .arg(endLimit.count());
    // Destroying a running QThread ends the program; the thread, its players and the work it
    // holds are left to the end of the process instead.
    (void)thread_.release();
    if (onLetGo_)
        onLetGo_();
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
    post([playerId, sink = std::move(gatedSink)](Players& players) mutable {
        players.create(playerId, std::move(sink));
    });
}

void PlayerThread::dispose(const QString& playerId)
{
    post([playerId](Players& players) { players.dispose(playerId); });
}

void PlayerThread::run(const QString& playerId, std::function<void(AudioPlayer&)> work)
{
    post([playerId, work = std::move(work)](Players& players) { players.run(playerId, work); });
}

void PlayerThread::post(std::function<void(Players&)> work)
{
    QMetaObject::invokeMethod(
        players_,
        [players = players_, gate = gate_, work = std::move(work)] {
            if (!gate->begin())
                return;
            work(*players);
            gate->end();
        },
        Qt::QueuedConnection);
}

} // namespace velmoria::host
