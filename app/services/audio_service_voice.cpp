// The voice channel of AudioService: one player, one line at a time.
#include "audio_service.h"

#include "async/scheduler.h"

namespace velmoria {

// ---- Voice ----

std::optional<QString>
AudioService::resolveVoicePath(const QString& path, const std::optional<QString>& characterId) const
{
    // A path complete in itself needs no character, and without a character there is no MOD folder
    // to look in; both come back unchanged.
    if (isAbsoluteOrAssetPath(path) || !characterId)
        return path;
    return resolveModPath(*characterId, path);
}

void AudioService::dropVoicePlayer(const PlayerPtr& player)
{
    // Only the player in use is dropped. A failure reported late by a player already replaced must
    // not take away its successor.
    if (!player || voicePlayer_ != player)
        return;
    voicePlayer_.reset();
    currentVoicePath_.reset();
}

// The channel has a single player, so a line still playing is stopped first. The new one then gets
// its volume, starts and is faded in. A dead player is replaced once and the line tried again.
QCoro::Task<> AudioService::playVoice(QString path, std::optional<double> volume, double fadeIn,
                                      double fadeOut)
{
    if (disposed_)
        co_return;
    const Operation running = beginOperation();
    // After each step: the service may be gone, and a dispose wants the line over.
    const AliveGuard guard = alive_.guard();
    if (!initialized_ || !voicePlayer_) {
        co_await initialize();
        if (!guard || disposed_)
            co_return;
    }
    if (!voicePlayer_)
        co_return;

    std::exception_ptr failure;
    try {
        // No character is passed, so the path is used as given; one relative to a MOD has to be
        // resolved by the caller beforehand.
        const QString line = resolveVoicePath(path, std::nullopt).value_or(path);
        if (currentVoicePath_ && voicePlayer_) {
            co_await stopVoice(fadeOut);
            if (!guard || disposed_)
                co_return;
        }
        // stopVoice() drops the player if it proves dead, so it has to be checked again.
        if (!voicePlayer_)
            co_return;
        // Recorded before the next wait, because stopVoice() ignores the channel while no line is
        // set.
        currentVoicePath_ = line;
        // The volume of the line scales that of the channel: 0.8 for the channel and 0.5 for the
        // line give 0.4.
        const double lineVolume =
            volume ? clampVolume(voiceVolume_ * clampVolume(*volume)) : voiceVolume_;
        const double startVolume = fadeIn > 0 ? 0.0 : lineVolume;
        PlayerPtr player = voicePlayer_;
        co_await player->setVolume(startVolume);
        if (!guard || voicePlayer_ != player || disposed_)
            co_return;

        // Listening before the line starts, so that a line shorter than the wait after the
        // start still reports its end. The subscription follows the player id, so it also hears
        // a player created anew below.
        voiceCompleteSubscription_ = player->onCompleted([this, guard = alive_.guard()] {
            // The path is cleared on a later turn, not inside the player's own callback, and only
            // if the service still exists by then.
            scheduler_.post([this, guard] {
                if (guard)
                    currentVoicePath_.reset();
            });
        });
        std::exception_ptr playFailure;
        try {
            co_await player->play(sourceToPlay(line));
        } catch (...) {
            playFailure = std::current_exception();
        }
        if (!guard)
            co_return;
        if (playFailure) {
            // Failures other than a dead player go to the outer handler, which ends the line
            // without a second try.
            if (!isDeadPlayerFailure(playFailure, true))
                std::rethrow_exception(playFailure);
            initialized_ = false;
            dropVoicePlayer(player);
            if (disposed_)
                co_return;
            co_await initialize();
            if (!guard || disposed_)
                co_return;
            player = voicePlayer_;
            if (!player)
                co_return;
            currentVoicePath_ = line;
            try {
                // The new player has not been given the starting volume yet; without this call a
                // line meant to fade in could begin audibly.
                co_await player->setVolume(startVolume);
                co_await player->play(sourceToPlay(line));
            } catch (...) {
                co_return;
            }
            if (!guard)
                co_return;
        }

        if (disposed_)
            co_return;
        co_await scheduler_.sleep(settleAfterStart);
        if (!guard || disposed_)
            co_return;
        if (fadeIn > 0)
            co_await fadeInVoice(fadeIn, lineVolume);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    // Any other failure is swallowed and the player kept. A dead one is replaced right away, so
    // that the next line need not wait for it.
    if (failure && isDeadPlayerFailure(failure, true)) {
        initialized_ = false;
        dropVoicePlayer(voicePlayer_);
        if (!disposed_) {
            try {
                co_await initialize();
            } catch (...) {
            }
        }
    }
}

QCoro::Task<> AudioService::stopVoice(std::optional<double> fadeOut)
{
    const double seconds = fadeOut.value_or(fades_.defaultVoiceFadeOut);
    const PlayerPtr player = voicePlayer_;
    if (!player || !currentVoicePath_)
        co_return;
    const AliveGuard guard = alive_.guard();
    try {
        if (seconds > 0) {
            co_await fadeOutVoice(seconds);
            if (!guard)
                co_return;
        }
        // The fade gives other calls time to replace the player; a replacement must not be stopped
        // on behalf of the old line.
        if (voicePlayer_ == player) {
            co_await player->stop();
            if (!guard)
                co_return;
        }
        currentVoicePath_.reset();
        // Without this, a late end report of the stopped line could clear the path of the line
        // that follows it.
        voiceCompleteSubscription_.cancel();
    } catch (...) {
        if (guard && isDeadPlayerFailure(std::current_exception(), false))
            dropVoicePlayer(player);
    }
}

QCoro::Task<> AudioService::fadeInVoice(double seconds, double target)
{
    const AliveGuard guard = alive_.guard();
    const auto step = fadeStep(seconds, fadeIntervals);
    for (int k = 0; k <= fadeIntervals; ++k) {
        // A dispose fades the line out instead.
        const PlayerPtr player = voicePlayer_;
        if (!player || disposed_)
            co_return;
        // At k = 0 the line is silent, and at k = fadeIntervals it has reached the target. The
        // loop runs through both ends, which makes one step more than there are intervals.
        co_await player->setVolume(clampVolume(target / fadeIntervals * k));
        if (!guard)
            co_return;
        co_await scheduler_.sleep(step);
        if (!guard)
            co_return;
    }
}

// Goes down from the channel volume to 0. It does not stop for a dispose, unlike the fade-in, but
// ends once the player is dropped.
QCoro::Task<> AudioService::fadeOutVoice(double seconds)
{
    const AliveGuard guard = alive_.guard();
    const auto step = fadeStep(seconds, fadeIntervals);
    for (int k = fadeIntervals; k >= 0; --k) {
        const PlayerPtr player = voicePlayer_;
        if (!player)
            co_return;
        co_await player->setVolume(clampVolume(k * voiceVolume_ / fadeIntervals));
        if (!guard)
            co_return;
        co_await scheduler_.sleep(step);
        if (!guard)
            co_return;
    }
}

void AudioService::setVoiceVolume(double volume)
{
    voiceVolume_ = clampVolume(volume);
    // With no line playing the value is only stored, and playVoice() applies it to the next line.
    // A running line is set to the channel volume itself, without its own factor.
    if (voicePlayer_ && currentVoicePath_)
        startIgnoringFailure(voicePlayer_->setVolume(voiceVolume_));
}

} // namespace velmoria
