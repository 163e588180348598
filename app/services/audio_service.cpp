// AudioService's players, from their creation to their release, and the steps that its
// channels share. The music, the path rules, the effects and the voice have files of their own.
#include "audio_service.h"

#include "async/scheduler.h"
#include "models/errors.h"

#include <algorithm>
#include <cmath>

namespace velmoria {

using namespace std::chrono_literals;

namespace {

const QString bgmPlayerId = QStringLiteral("bgm_player");
const QString voicePlayerId = QStringLiteral("voice_player");

// Lets the new players settle before the first call on them.
constexpr auto settleAfterCreate = 50ms;

QCoro::Task<> ignoringFailure(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
    }
}

} // namespace

AudioService::AudioService(Scheduler& scheduler, const AudioContent& content, AudioFadeConfig fades)
    : scheduler_(scheduler), content_(content), fades_(fades)
{
}

AudioService::~AudioService() = default;

AudioService::Operation::Operation(std::shared_ptr<Activity> activity)
    : activity_(std::move(activity))
{
    ++activity_->running;
}

AudioService::Operation::~Operation()
{
    if (--activity_->running > 0)
        return;
    for (const Completion<bool>& waiter : std::exchange(activity_->endWaiters, {}))
        waiter.complete(true);
}

Completion<bool> AudioService::operationsEnded() const
{
    const Completion<bool> ended;
    if (activity_->running == 0)
        ended.complete(true);
    else
        activity_->endWaiters.append(ended);
    return ended;
}

// ---- Players ----

QCoro::Task<> AudioService::initialize()
{
    if (initialized_ && bgmPlayer_ && voicePlayer_)
        co_return;
    const Operation running = beginOperation();
    const AliveGuard guard = alive_.guard();
    co_await createPlayers();
    if (!guard)
        co_return;
    const auto rest =
        std::chrono::ceil<std::chrono::milliseconds>(playersSettle_ - scheduler_.now());
    // A clock set back meanwhile waits no longer than a whole settle.
    if (rest > 0ms)
        co_await scheduler_.sleep(std::min<std::chrono::milliseconds>(rest, settleAfterCreate));
    if (guard)
        initialized_ = true;
}

QCoro::Task<> AudioService::createPlayers()
{
    const Operation running = beginOperation();
    const AliveGuard guard = alive_.guard();
    // Only a missing player is created: replacing a healthy one would silence what it plays.
    // A player created during a dispose is kept all the same, for the dispose to release.
    try {
        if (!bgmPlayer_) {
            PlayerPtr player = co_await AudioPlayer::create(bgmPlayerId);
            if (!guard)
                co_return;
            bgmPlayer_ = std::move(player);
            currentBgmPath_.reset();
            bgmPaused_ = false;
            playersSettle_ = scheduler_.now() + settleAfterCreate;
        }
        if (!voicePlayer_) {
            PlayerPtr player = co_await AudioPlayer::create(voicePlayerId);
            if (!guard)
                co_return;
            voicePlayer_ = std::move(player);
            currentVoicePath_.reset();
            playersSettle_ = scheduler_.now() + settleAfterCreate;
        }
    } catch (...) {
        if (guard)
            initialized_ = false;
        throw;
    }
}

QCoro::Task<> AudioService::dispose()
{
    const AliveGuard guard = alive_.guard();
    disposed_ = true;
    // What is under way ends at its next step, and only then are the players released, so that
    // none that it creates or starts meanwhile is left behind.
    if (endBufferingWait_)
        scheduler_.post(std::exchange(endBufferingWait_, {}));
    co_await operationsEnded();
    if (!guard)
        co_return;
    // Each step on its own, so that one failing release keeps no other player alive.
    try {
        co_await stopBgm();
    } catch (...) {
    }
    if (!guard)
        co_return;
    try {
        co_await stopAllSe();
    } catch (...) {
    }
    if (!guard)
        co_return;
    try {
        co_await stopVoice();
    } catch (...) {
    }
    if (!guard)
        co_return;
    voiceCompleteSubscription_.cancel();
    for (auto& [playerId, subscription] : seSubscriptions_)
        subscription.cancel();
    seSubscriptions_.clear();
    // Out of the service before the releases begin, which touch nothing of it.
    const PlayerPtr players[] = {std::exchange(bgmPlayer_, {}), std::exchange(voicePlayer_, {})};
    const QList<PlayerPtr> effects = std::exchange(sePlayers_, {});
    initialized_ = false;
    for (const PlayerPtr& player : players) {
        if (!player)
            continue;
        try {
            co_await player->dispose();
        } catch (...) {
        }
    }
    for (const PlayerPtr& player : effects) {
        try {
            co_await player->dispose();
        } catch (...) {
        }
    }
}

void AudioService::dropBgmPlayer(const PlayerPtr& player)
{
    if (!player || bgmPlayer_ != player)
        return;
    bgmPlayer_.reset();
    currentBgmPath_.reset();
    bgmPaused_ = false;
}

// ---- Shared steps ----

double AudioService::clampVolume(double volume)
{
    // Not-a-number counts as silence.
    return volume > 0.0 ? std::min(volume, 1.0) : 0.0;
}

std::optional<std::pair<QString, QString>> AudioService::galleryReference(const QString& id)
{
    if (!id.contains(u'.') || id.contains(u'/'))
        return std::nullopt;
    const QStringList parts = id.split(u'.');
    if (parts.size() != 2)
        return std::nullopt;
    return std::pair{parts[0], parts[1]};
}

std::chrono::milliseconds AudioService::fadeStep(double seconds, int intervals)
{
    // A script may ask for any length: a fade of more than ten minutes is taken as ten minutes,
    // and one below zero or not a number as none, so that every step fits a timer.
    constexpr double longestFadeSeconds = 600.0;
    const double length = std::isnan(seconds) ? 0.0 : std::clamp(seconds, 0.0, longestFadeSeconds);
    return std::chrono::milliseconds(std::llround(length * 1000.0 / intervals));
}

bool AudioService::isDeadPlayerFailure(const std::exception_ptr& failure, bool startingPlayback)
{
    const QString text = errorText(failure);
    return text.contains(u"Shutdown") || text.contains(u"disposed") ||
           (startingPlayback && text.contains(QStringLiteral("無効")));
}

void AudioService::startIgnoringFailure(QCoro::Task<> task)
{
    // The wrapper keeps running after its Task object is dropped here.
    ignoringFailure(std::move(task));
}

} // namespace velmoria
