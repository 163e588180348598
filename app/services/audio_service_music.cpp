// The music channel of AudioService: one looping track whose changes run one at a time.
#include "audio_service.h"

#include "async/scheduler.h"
#include "services/audio_content.h"

namespace velmoria {

using namespace std::chrono_literals;

namespace {

// Music fades take 21 steps.
constexpr int bgmFadeIntervals = 20;
// Slept only between two tracks: changeBgm() waits this long once the old track has been stopped,
// and not at all when nothing was playing.
constexpr auto pauseBetweenTracks = 150ms;
// The longest waitForBgmBuffering() holds up a fade-in. When it runs out, the change goes on as if
// the track had started.
constexpr auto bufferingTimeout = 5s;

} // namespace

// ---- Music ----

QCoro::Task<> AudioService::playBgm(QString bgmId, BgmPlayOptions options)
{
    const double fadeIn = options.fadeIn.value_or(fades_.defaultBgmFadeIn);
    const double fadeOut = options.fadeOut.value_or(fades_.defaultBgmFadeOut);
    if (disposed_)
        co_return;
    // While a change runs, a request is only noted, and a newer one takes the place of the one
    // noted before. With A changing, requests for B and then C leave only C to be played.
    if (bgmChanging_) {
        pendingBgmRequest_ = PendingBgmRequest{std::move(bgmId), std::move(options)};
        co_return;
    }
    const Operation running = beginOperation();
    const AliveGuard guard = alive_.guard();
    // Raised before the first wait, so that a call arriving while this one is suspended sees it
    // and leaves its request in the slot.
    bgmChanging_ = true;
    pendingBgmRequest_.reset();
    // A failed start is caught inside changeBgm(), so the flag is lowered and the waiting request
    // gets its turn after a failure too.
    co_await changeBgm(std::move(bgmId), std::move(options), fadeIn, fadeOut);
    if (guard)
        finishBgmChange();
}

// Works on the one shared player: the old track is faded out and stopped, the new one takes over
// the path and volume state, starts and is faded in. If a step throws, restoreBgm() brings back
// the state noted before the old track was touched.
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
        // An id that leads nowhere ends the change before anything is touched, so the current
        // track plays on.
        if (!path)
            co_return;
        // Asking for the track already playing changes at most its volume and never restarts it. A
        // paused track does not count as playing and goes through the full change.
        if (path == currentBgmPath_ && !bgmPaused_) {
            if (options.volume) {
                bgmTemporaryVolume_ = clampVolume(*options.volume);
                co_await updateBgmVolume();
            }
            co_return;
        }

        // Noted before stopBgm() clears the path and before the new track sets its own factor. A
        // failure earlier than this leaves the snapshot empty, and nothing is restored.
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
        // A track that fades in starts at factor 0, and its requested volume becomes the target of
        // the fade. With neither a fade nor a volume, the factor stays as the previous track had
        // it.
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
        // The player may have been dropped or replaced during the wait; starting the track on the
        // old one would leave it outside the control of stopBgm() and the volume calls.
        if (!guard || bgmPlayer_ != player || disposed_)
            co_return;

        // A catch block cannot contain co_await, so the failure is kept here and dealt with after
        // the block.
        std::exception_ptr playFailure;
        try {
            co_await player->play(sourceToPlay(*path));
        } catch (...) {
            playFailure = std::current_exception();
        }
        if (!guard)
            co_return;
        if (playFailure) {
            // Only a dead player earns a second try, on a new player. Any other failure goes to
            // the outer handler, which restores the previous track.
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
            // Recorded again for the new player: stopBgm(), pauseBgm() and resumeBgm() do nothing
            // while no path is set.
            currentBgmPath_ = path;
            co_await player->setReleaseMode(ReleaseMode::loop);
            if (!guard || disposed_)
                co_return;
            co_await updateBgmVolume();
            if (!guard || disposed_)
                co_return;
            // There is no third try: a failure here reaches the outer handler.
            co_await player->play(sourceToPlay(*path));
            if (!guard)
                co_return;
        }

        // Without this wait the steps of the fade could pass while the track is still loading, and
        // it would then come in at full volume.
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
        // Without a volume of its own the track rises to factor 1.0, which is the full music
        // volume.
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

// Puts back path, factor and pause flag together, then starts the previous track again. One that
// was paused gets only its state back and is not played.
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
            // If the old track cannot be started either, the state says that nothing plays.
            // Otherwise playBgm() would take a later request for that track as already playing.
            currentBgmPath_.reset();
            bgmPaused_ = false;
        }
    }
}

void AudioService::finishBgmChange()
{
    // Lowered before the waiting request is posted; with the flag still up, playBgm() would only
    // put that request back into the slot.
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
    // fadeOutBgm() works by lowering this same factor to 0, so its value has to be kept here. A
    // track at 0.6 ends its fade at 0, and 0.6 is put back below.
    const double factorBeforeFade = bgmTemporaryVolume_;
    try {
        if (seconds > 0) {
            co_await fadeOutBgm(seconds);
            if (!guard)
                co_return;
        }
        // A volume step of the fade may have found the player dead and dropped it; then there is
        // nothing left to stop.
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
    // A path still set here means that the stop failed although the player is still in use, so the
    // track gets its volume back instead of staying silent.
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
        // Set only once the pause has succeeded, because resumeBgm() acts on this flag and
        // playBgm() restarts a track that carries it.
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
    // Kept apart from the factor of the track, so it outlasts track changes. A running fade
    // follows it too, since each step multiplies by the current value.
    bgmVolume_ = clampVolume(volume);
    startIgnoringFailure(updateBgmVolume());
}

QCoro::Task<> AudioService::setBgmTemporaryVolume(double volume)
{
    // A fade in progress computes its own factor and overwrites this one at its next step.
    bgmTemporaryVolume_ = clampVolume(volume);
    co_await updateBgmVolume();
}

// The volume heard is the product of both values: music volume 0.8 and factor 0.5 give 0.4. No
// failure of the player gets out, but a dead one is dropped, so callers have to check bgmPlayer_
// again afterwards.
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

// Raises the factor in equal steps from silence. With a target of 0.8, step 0 gives 0, step 10
// gives 0.4 and step 20 gives 0.8. The player is looked up at each step, so a dropped one ends the
// fade.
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
    // Read once before the loop, which overwrites the factor. From 0.6, n = 10 gives 0.3 and n = 0
    // gives silence.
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
        // Emptied once the wait is over, so that a later dispose does not call into a wait that
        // has ended.
        if (guard)
            endBufferingWait_ = {};
    } catch (...) {
        // With the player dropped, the fade-in that follows in changeBgm() returns at its first
        // step.
        if (guard && isDeadPlayerFailure(std::current_exception(), false))
            dropBgmPlayer(player);
    }
}

QCoro::Task<> AudioService::playLocationBgm(QString locationId, Season season, double fadeIn)
{
    try {
        const std::optional<QString> music = content_.locationBgm(locationId, season);
        // A location without music of its own leaves the current track playing.
        if (!music)
            co_return;
        // A named local: a temporary inside the co_await would be destroyed twice.
        const BgmPlayOptions options{.fadeIn = fadeIn};
        // Only the fade-in is given, so the old track leaves with the default fade-out. Failures
        // of the lookup or the request are swallowed here.
        co_await playBgm(*music, options);
    } catch (...) {
    }
}

} // namespace velmoria
