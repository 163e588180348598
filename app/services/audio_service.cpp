#include "audio_service.h"

#include "async/scheduler.h"
#include "models/errors.h"
#include "services/audio_content.h"
#include "services/file_service.h"
#include "services/mod_path.h"

#include <QDebug>
#include <QDir>

#include <algorithm>
#include <cmath>

namespace velmoria {

using namespace std::chrono_literals;

namespace {

const QString bgmPlayerId = QStringLiteral("bgm_player");
const QString voicePlayerId = QStringLiteral("voice_player");

// Music fades take 21 steps.
constexpr int bgmFadeIntervals = 20;
// Lets the new players settle before the first call on them.
constexpr auto settleAfterCreate = 50ms;
constexpr auto pauseBetweenTracks = 150ms;
constexpr auto bufferingTimeout = 5s;

QCoro::Task<> ignoringFailure(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
    }
}

// The path of a gallery entry asked for by key for the current character: a text, or from a map
// its "default" entry, else its first value.
QString galleryPathDefaultFirst(const Json& path)
{
    if (path.is_string())
        return json::toString(path, "path");
    if (path.is_object()) {
        if (const Json* fallback = json::find(path, "default"))
            return json::toString(*fallback, "path.default");
        if (!path.empty())
            return json::toString(path.begin().value(), "path");
    }
    throw VelmoriaException(QStringLiteral("Invalid path type in bgmMetadata"));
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

// ---- Music ----

QCoro::Task<> AudioService::playBgm(QString bgmId, BgmPlayOptions options)
{
    const double fadeIn = options.fadeIn.value_or(fades_.defaultBgmFadeIn);
    const double fadeOut = options.fadeOut.value_or(fades_.defaultBgmFadeOut);
    if (disposed_)
        co_return;
    if (bgmChanging_) {
        pendingBgmRequest_ = PendingBgmRequest{std::move(bgmId), std::move(options)};
        co_return;
    }
    const Operation running = beginOperation();
    const AliveGuard guard = alive_.guard();
    bgmChanging_ = true;
    pendingBgmRequest_.reset();
    co_await changeBgm(std::move(bgmId), std::move(options), fadeIn, fadeOut);
    if (guard)
        finishBgmChange();
}

QCoro::Task<> AudioService::changeBgm(QString bgmId, BgmPlayOptions options, double fadeIn,
                                      double fadeOut)
{
    // After each step: the service may be gone, and a dispose wants the change over.
    const AliveGuard guard = alive_.guard();
    std::optional<PreviousBgm> previous;
    std::exception_ptr failure;
    try {
        if (!initialized_ || !bgmPlayer_) {
            co_await initialize();
            if (!guard || disposed_)
                co_return;
        }
        if (!bgmPlayer_)
            co_return;

        const std::optional<QString> path = resolveBgmPath(bgmId, options.currentCharacterId);
        if (!path)
            co_return;
        if (path == currentBgmPath_ && !bgmPaused_) {
            if (options.volume) {
                bgmTemporaryVolume_ = clampVolume(*options.volume);
                co_await updateBgmVolume();
            }
            co_return;
        }

        previous = PreviousBgm{currentBgmPath_, bgmTemporaryVolume_, bgmPaused_};
        if (currentBgmPath_ && bgmPlayer_) {
            co_await stopBgm(fadeOut);
            if (!guard || disposed_)
                co_return;
            co_await scheduler_.sleep(pauseBetweenTracks);
            if (!guard || disposed_)
                co_return;
            // A request made during the fade-out plays in place of this track, which would only
            // start to be faded out again (the screen that asked for it has mostly gone by then).
            if (pendingBgmRequest_)
                co_return;
        }

        currentBgmPath_ = path;
        bgmPaused_ = false;
        if (fadeIn > 0)
            bgmTemporaryVolume_ = 0.0;
        else if (options.volume)
            bgmTemporaryVolume_ = clampVolume(*options.volume);
        // Before the start, so that an unfaded track is audible from its first moment.
        co_await updateBgmVolume();
        if (!guard)
            co_return;
        if (!bgmPlayer_) {
            // Stopping the old track or applying the volume found the player released by the
            // platform: the requested track goes on a new one.
            currentBgmPath_.reset();
            if (disposed_)
                co_return;
            co_await initialize();
            if (!guard || disposed_ || !bgmPlayer_)
                co_return;
            currentBgmPath_ = path;
            co_await updateBgmVolume();
            if (!guard)
                co_return;
        }

        PlayerPtr player = bgmPlayer_;
        if (!player || disposed_)
            co_return;
        co_await player->setReleaseMode(ReleaseMode::loop);
        if (!guard || bgmPlayer_ != player || disposed_)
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
            initialized_ = false;
            dropBgmPlayer(player);
            if (disposed_)
                co_return;
            co_await initialize();
            if (!guard || disposed_)
                co_return;
            player = bgmPlayer_;
            if (!player)
                co_return;
            currentBgmPath_ = path;
            co_await player->setReleaseMode(ReleaseMode::loop);
            if (!guard || disposed_)
                co_return;
            co_await updateBgmVolume();
            if (!guard || disposed_)
                co_return;
            co_await player->play(sourceToPlay(*path));
            if (!guard)
                co_return;
        }

        if (fadeIn > 0 && !disposed_) {
            co_await waitForBgmBuffering();
            if (!guard)
                co_return;
        }
        if (disposed_)
            co_return;
        co_await scheduler_.sleep(settleAfterStart);
        if (!guard || disposed_)
            co_return;
        if (fadeIn > 0)
            co_await fadeInBgm(fadeIn, options.volume ? clampVolume(*options.volume) : 1.0);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || !guard)
        co_return;
    if (previous) {
        co_await restoreBgm(*previous);
        if (!guard)
            co_return;
    }
    if (isDeadPlayerFailure(failure, true)) {
        initialized_ = false;
        dropBgmPlayer(bgmPlayer_);
    }
}

QCoro::Task<> AudioService::restoreBgm(PreviousBgm previous)
{
    const AliveGuard guard = alive_.guard();
    try {
        if (!bgmPlayer_ && !disposed_) {
            co_await initialize();
            if (!guard)
                co_return;
        }
        currentBgmPath_ = previous.path;
        bgmTemporaryVolume_ = previous.temporaryVolume;
        bgmPaused_ = previous.paused;
        const PlayerPtr player = bgmPlayer_;
        if (player && previous.path && !previous.paused && !disposed_) {
            co_await player->setReleaseMode(ReleaseMode::loop);
            co_await player->play(sourceToPlay(*previous.path));
            if (!guard)
                co_return;
            co_await updateBgmVolume();
        }
    } catch (...) {
        if (guard) {
            currentBgmPath_.reset();
            bgmPaused_ = false;
        }
    }
}

void AudioService::finishBgmChange()
{
    bgmChanging_ = false;
    if (!pendingBgmRequest_)
        return;
    PendingBgmRequest request = std::move(*pendingBgmRequest_);
    pendingBgmRequest_.reset();
    // On a later turn, so that the waiting request never runs inside the call that finished.
    scheduler_.post([this, guard = alive_.guard(), request = std::move(request)] {
        if (guard)
            startIgnoringFailure(playBgm(request.bgmId, request.options));
    });
}

QCoro::Task<> AudioService::stopBgm(std::optional<double> fadeOut)
{
    const double seconds = fadeOut.value_or(fades_.defaultBgmFadeOut);
    const PlayerPtr player = bgmPlayer_;
    if (!player || !currentBgmPath_)
        co_return;
    const AliveGuard guard = alive_.guard();
    const double factorBeforeFade = bgmTemporaryVolume_;
    try {
        if (seconds > 0) {
            co_await fadeOutBgm(seconds);
            if (!guard)
                co_return;
        }
        if (bgmPlayer_ == player) {
            co_await player->stop();
            if (!guard)
                co_return;
            currentBgmPath_.reset();
            bgmPaused_ = false;
        }
    } catch (...) {
        if (!guard)
            co_return;
        if (isDeadPlayerFailure(std::current_exception(), false))
            dropBgmPlayer(player);
    }
    // The fade-out silenced only this track: the next one starts at the factor it had before.
    bgmTemporaryVolume_ = factorBeforeFade;
    if (currentBgmPath_ && bgmPlayer_ == player)
        co_await updateBgmVolume();
}

QCoro::Task<> AudioService::pauseBgm()
{
    const PlayerPtr player = bgmPlayer_;
    if (!player || !currentBgmPath_)
        co_return;
    const AliveGuard guard = alive_.guard();
    try {
        co_await player->pause();
        if (guard)
            bgmPaused_ = true;
    } catch (...) {
        if (guard && isDeadPlayerFailure(std::current_exception(), false))
            dropBgmPlayer(player);
    }
}

QCoro::Task<> AudioService::resumeBgm()
{
    const PlayerPtr player = bgmPlayer_;
    if (!player || !currentBgmPath_ || !bgmPaused_)
        co_return;
    const AliveGuard guard = alive_.guard();
    try {
        co_await player->resume();
        if (guard)
            bgmPaused_ = false;
    } catch (...) {
        if (guard && isDeadPlayerFailure(std::current_exception(), false))
            dropBgmPlayer(player);
    }
}

void AudioService::setBgmVolume(double volume)
{
    bgmVolume_ = clampVolume(volume);
    startIgnoringFailure(updateBgmVolume());
}

QCoro::Task<> AudioService::setBgmTemporaryVolume(double volume)
{
    bgmTemporaryVolume_ = clampVolume(volume);
    co_await updateBgmVolume();
}

QCoro::Task<> AudioService::updateBgmVolume()
{
    const PlayerPtr player = bgmPlayer_;
    if (!player)
        co_return;
    const AliveGuard guard = alive_.guard();
    try {
        co_await player->setVolume(clampVolume(bgmVolume_ * bgmTemporaryVolume_));
    } catch (...) {
        if (guard && isDeadPlayerFailure(std::current_exception(), false))
            dropBgmPlayer(player);
    }
}

QCoro::Task<> AudioService::fadeInBgm(double seconds, double target)
{
    const AliveGuard guard = alive_.guard();
    const auto step = fadeStep(seconds, bgmFadeIntervals);
    for (int i = 0; i <= bgmFadeIntervals; ++i) {
        // A dispose fades the track out instead.
        if (!bgmPlayer_ || disposed_)
            co_return;
        bgmTemporaryVolume_ = clampVolume(target * i / bgmFadeIntervals);
        co_await updateBgmVolume();
        if (!guard)
            co_return;
        co_await scheduler_.sleep(step);
        if (!guard)
            co_return;
    }
}

QCoro::Task<> AudioService::fadeOutBgm(double seconds)
{
    const AliveGuard guard = alive_.guard();
    const auto step = fadeStep(seconds, bgmFadeIntervals);
    const double start = bgmTemporaryVolume_;
    for (int n = bgmFadeIntervals; n >= 0; --n) {
        if (!bgmPlayer_)
            co_return;
        bgmTemporaryVolume_ = clampVolume(n * start / bgmFadeIntervals);
        co_await updateBgmVolume();
        if (!guard)
            co_return;
        co_await scheduler_.sleep(step);
        if (!guard)
            co_return;
    }
}

QCoro::Task<> AudioService::waitForBgmBuffering()
{
    const AliveGuard guard = alive_.guard();
    const PlayerPtr player = bgmPlayer_;
    if (!player)
        co_return;
    try {
        // Playing, the timeout or a dispose, whichever comes first, ends the wait.
        const Completion<bool> ended;
        const auto end = [ended] { ended.complete(true); };
        // Listening before asking, so that a start between the answer and the wait is not lost.
        EventSubscription stateChanges = player->onStateChanged([end](AudioPlayerState state) {
            if (state == AudioPlayerState::playing)
                end();
        });
        if (co_await player->getState() == AudioPlayerState::playing || !guard || disposed_)
            co_return;
        const ScheduledCall timeout = scheduler_.singleShot(bufferingTimeout, end);
        // A dispose ends the wait rather than sit out the timeout.
        endBufferingWait_ = end;
        co_await ended;
        timeout.cancel();
        stateChanges.cancel();
        if (guard)
            endBufferingWait_ = {};
    } catch (...) {
        if (guard && isDeadPlayerFailure(std::current_exception(), false))
            dropBgmPlayer(player);
    }
}

QCoro::Task<> AudioService::playLocationBgm(QString locationId, Season season, double fadeIn)
{
    try {
        const std::optional<QString> music = content_.locationBgm(locationId, season);
        if (!music)
            co_return;
        // A named local: a temporary inside the co_await would be destroyed twice.
        const BgmPlayOptions options{.fadeIn = fadeIn};
        co_await playBgm(*music, options);
    } catch (...) {
    }
}

// ---- Paths ----

bool AudioService::isAbsoluteOrAssetPath(const QString& path)
{
    if (path.startsWith(QStringLiteral("assets/")) || path.startsWith(u'/'))
        return true;
    if (path.size() > 2 && path[1] == u':' && (path[2] == u'\\' || path[2] == u'/'))
        return true;
    return path.startsWith(QStringLiteral("\\\\"));
}

AudioSource AudioService::pathToSource(const QString& path)
{
    static const QString assetPrefix = QStringLiteral("assets/");
    if (path.startsWith(assetPrefix))
        return {AudioSource::Kind::asset, path.mid(assetPrefix.size())};
    return {AudioSource::Kind::file, path};
}

AudioSource AudioService::sourceToPlay(const QString& path) const
{
    AudioSource source = pathToSource(path);
    if (source.kind != AudioSource::Kind::file)
        return source;
    // Judged and played in its cleaned form: the platform would take ".." after a link.
    const QString cleaned = QDir::cleanPath(path);
    // The innermost folder of a loaded MOD that holds the path by its text.
    QString holder;
    bool known = true;
    try {
        for (const QString& folder : content_.allModFolders()) {
            const QString base = QDir::cleanPath(folder);
            if (base.size() > holder.size() && base != u"/" && cleaned.startsWith(base + u'/'))
                holder = base;
        }
    } catch (...) {
        // Without the MODs nothing tells whether the file is one of theirs.
        known = false;
    }
    if (known && holder.isEmpty())
        return source;
    source.path = cleaned;
    if (known && fileStandingInside(confinedFolder(holder), cleaned.mid(holder.size() + 1)) !=
                     FileStanding::refused)
        return source;
    qWarning().noquote()
        << QStringLiteral("Not played: %1 is no regular file inside its MOD").arg(path);
    throw VelmoriaException(QStringLiteral("Not a sound file of its MOD: %1").arg(path));
}

std::optional<QString> AudioService::resolveModPath(const QString& characterId,
                                                    const QString& relativePath) const
{
    try {
        const std::optional<QString> folder = content_.modFolderForCharacter(characterId);
        if (!folder || folder->isEmpty() || !staysInsideFolder(relativePath))
            return std::nullopt;
        return FileService::joinPath(*folder, relativePath);
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<QString> AudioService::resolveBgmPath(const QString& bgmId,
                                                    const std::optional<QString>& characterId) const
{
    if (isAbsoluteOrAssetPath(bgmId))
        return bgmId;
    if (const auto reference = galleryReference(bgmId)) {
        const auto& [owner, key] = *reference;
        if (owner != u"character")
            return resolveCharacterBgm(owner, key);
        if (characterId)
            return resolveCharacterBgm(*characterId, key);
    }
    if (!characterId)
        return bgmId;
    try {
        if (const auto entry = content_.characterBgm(*characterId, bgmId))
            return resolveModPath(*characterId, galleryPathDefaultFirst(entry->path));
    } catch (...) {
        // Not a usable gallery key: the id may still name a file of the character's MOD.
    }
    return resolveModPath(*characterId, bgmId);
}

std::optional<QString> AudioService::resolveCharacterBgm(const QString& characterId,
                                                         const QString& key) const
{
    try {
        const auto entry = content_.characterBgm(characterId, key);
        if (!entry)
            return std::nullopt;
        return resolveModPath(characterId, entry->getPath());
    } catch (...) {
        return std::nullopt;
    }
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
