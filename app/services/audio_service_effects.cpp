// The sound-effect channel of AudioService: short-lived players, one per effect.
#include "audio_service.h"

#include "async/scheduler.h"

namespace velmoria {

// ---- Sound effects ----

std::optional<QString> AudioService::resolveSePath(const QString& seId,
                                                   const std::optional<QString>& characterId) const
{
    if (isAbsoluteOrAssetPath(seId))
        return seId;
    if (!seId.contains(u'/') && !seId.contains(u'.'))
        return QStringLiteral("assets/se/") + seId + QStringLiteral(".mp3");
    if (const auto reference = galleryReference(seId)) {
        const QString& owner = reference->first;
        if (owner != u"character")
            return resolveCharacterSe(owner);
        if (characterId)
            return resolveCharacterSe(*characterId);
    }
    if (characterId)
        return resolveModPath(*characterId, seId);
    return seId;
}

std::optional<QString> AudioService::resolveCharacterSe(const QString& /*characterId*/) const
{
    // Characters keep no list of effects, so "owner.name" names nothing playable. A file of the
    // character's MOD is named by a path with "/".
    return std::nullopt;
}

QString AudioService::nextSePlayerId()
{
    // The millisecond of creation, with a sequence number for further players created within
    // the same millisecond (or after the clock went back), so that no two players share an id.
    const qint64 now = scheduler_.millisecondsSinceEpoch();
    if (now > lastSeIdMillisecond_) {
        lastSeIdMillisecond_ = now;
        seIdsInMillisecond_ = 0;
        return QStringLiteral("se_player_%1").arg(now);
    }
    ++seIdsInMillisecond_;
    return QStringLiteral("se_player_%1_%2").arg(lastSeIdMillisecond_).arg(seIdsInMillisecond_);
}

QCoro::Task<> AudioService::playSe(QString seId, SePlayOptions options)
{
    const double fadeIn = options.fadeIn.value_or(fades_.defaultSeFadeIn);
    if (disposed_)
        co_return;
    const Operation running = beginOperation();
    // After each step: the service may be gone, and a dispose releases a player left tracked.
    const AliveGuard guard = alive_.guard();
    if (!initialized_) {
        co_await initialize();
        if (!guard || disposed_)
            co_return;
    }
    co_await cleanupStaleSePlayers();
    if (!guard || disposed_)
        co_return;

    PlayerPtr player;
    std::exception_ptr failure;
    try {
        const std::optional<QString> path = resolveSePath(seId, options.currentCharacterId);
        if (!path)
            co_return;
        const double volume =
            options.volume ? clampVolume(seVolume_ * clampVolume(*options.volume)) : seVolume_;

        player = co_await AudioPlayer::create(nextSePlayerId());
        if (!guard)
            co_return;
        // Tracked from its creation on, so that every way out releases it.
        seSubscriptions_.emplace(player->playerId(), player->onFinished([this, guard, player] {
            if (guard)
                scheduleSeCleanup(player);
        }));
        sePlayers_.append(player);
        if (disposed_)
            co_return;
        co_await player->setReleaseMode(ReleaseMode::release);
        co_await player->setVolume(fadeIn > 0 ? 0.0 : volume);
        if (!guard || disposed_)
            co_return;

        std::exception_ptr playFailure;
        try {
            co_await player->play(sourceToPlay(*path));
        } catch (...) {
            playFailure = std::current_exception();
        }
        if (!guard)
            co_return;
        if (playFailure) {
            if (!isDeadPlayerFailure(playFailure, true))
                std::rethrow_exception(playFailure);
            co_await cleanupSePlayer(player);
            co_return;
        }

        if (options.startMs > 0) {
            co_await player->seek(options.startMs);
            if (!guard)
                co_return;
        }
        if (disposed_)
            co_return;
        if (options.endMs && *options.endMs > options.startMs) {
            // A stopped effect plays no further: it is released like one that has completed.
            scheduler_.singleShot(std::chrono::milliseconds(*options.endMs - options.startMs),
                                  [this, guard = alive_.guard(), player] {
                                      if (guard && sePlayers_.contains(player))
                                          startIgnoringFailure(cleanupSePlayer(player));
                                  });
        }
        if (fadeIn > 0)
            co_await fadeInSe(player, fadeIn, volume);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && player && guard)
        co_await cleanupSePlayer(player);
}

void AudioService::scheduleSeCleanup(const PlayerPtr& player)
{
    scheduler_.post([this, guard = alive_.guard(), player] {
        if (guard)
            startIgnoringFailure(cleanupSePlayer(player));
    });
}

QCoro::Task<> AudioService::cleanupStaleSePlayers()
{
    const AliveGuard guard = alive_.guard();
    QList<PlayerPtr> stale;
    for (const PlayerPtr& player : QList(sePlayers_)) {
        if (seSubscriptions_.contains(player->playerId()))
            continue;
        try {
            if (co_await player->getState() == AudioPlayerState::stopped)
                stale.append(player);
        } catch (...) {
        }
        if (!guard)
            co_return;
    }
    for (const PlayerPtr& player : stale) {
        co_await cleanupSePlayer(player);
        if (!guard)
            co_return;
    }
}

QCoro::Task<> AudioService::cleanupSePlayer(PlayerPtr player)
{
    // A player leaves the list when its release begins, so a second request (its completion
    // and its end time, say) finds nothing to do.
    if (!sePlayers_.removeOne(player))
        co_return;
    if (const auto found = seSubscriptions_.find(player->playerId());
        found != seSubscriptions_.end()) {
        found->second.cancel();
        seSubscriptions_.erase(found);
    }
    try {
        co_await player->stop();
    } catch (...) {
    }
    try {
        co_await player->dispose();
    } catch (...) {
    }
}

QCoro::Task<> AudioService::stopAllSe(std::optional<double> fadeOut)
{
    const double seconds = fadeOut.value_or(fades_.defaultSeFadeOut);
    const AliveGuard guard = alive_.guard();
    const QList<PlayerPtr> players = sePlayers_;
    for (const PlayerPtr& player : players) {
        if (!sePlayers_.contains(player))
            continue;
        if (seconds > 0) {
            try {
                co_await fadeOutSe(player, seconds);
            } catch (...) {
            }
        }
        try {
            co_await player->stop();
        } catch (...) {
        }
        if (!guard)
            co_return;
    }
    // Only the players stopped here: effects started meanwhile stay tracked until they end.
    for (const PlayerPtr& player : players) {
        co_await cleanupSePlayer(player);
        if (!guard)
            co_return;
    }
}

QCoro::Task<> AudioService::fadeInSe(PlayerPtr player, double seconds, double target)
{
    const AliveGuard guard = alive_.guard();
    const auto step = fadeStep(seconds, fadeIntervals);
    for (int k = 0; k <= fadeIntervals; ++k) {
        co_await player->setVolume(clampVolume(target / fadeIntervals * k));
        // A dispose fades the effect out instead.
        if (!guard || disposed_)
            co_return;
        co_await scheduler_.sleep(step);
        if (!guard || disposed_)
            co_return;
    }
}

QCoro::Task<> AudioService::fadeOutSe(PlayerPtr player, double seconds)
{
    // From the channel volume, whatever volume of its own the effect started with.
    const AliveGuard guard = alive_.guard();
    const auto step = fadeStep(seconds, fadeIntervals);
    for (int k = fadeIntervals; k >= 0; --k) {
        co_await player->setVolume(clampVolume(k * seVolume_ / fadeIntervals));
        if (!guard)
            co_return;
        co_await scheduler_.sleep(step);
        if (!guard)
            co_return;
    }
}

void AudioService::setSeVolume(double volume)
{
    seVolume_ = clampVolume(volume);
    for (const PlayerPtr& player : sePlayers_)
        startIgnoringFailure(player->setVolume(seVolume_));
}

} // namespace velmoria
