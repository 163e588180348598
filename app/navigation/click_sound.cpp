/*
 * Lets a control sound its click before it acts. The two stored lookups are called anew for each
 * click, so the audio service and the sound are whatever they yield at that moment, and a failure
 * on the way ends inside playClick.
 */
#include "click_sound.h"

#include "services/audio_service.h"

namespace velmoria {

ClickSound::ClickSound(AudioServiceLookup audioService, ClickConfigLookup buttonClick)
    : audioService_(std::move(audioService)), buttonClick_(std::move(buttonClick))
{
}

std::optional<UiSoundConfig> ClickSound::getButtonClickSeConfig() const
{
    try {
        return buttonClick_();
    } catch (...) {
        return std::nullopt;
    }
}

QCoro::Task<> ClickSound::playClickSeAndExecute(std::function<void()> action) const
{
    co_await playClick();
    // Held by value in the coroutine frame, the action outlives the wait; what it throws reaches
    // whoever awaits this task.
    action();
}

QCoro::Task<> ClickSound::playClick() const
{
    try {
        const std::optional<UiSoundConfig> click = getButtonClickSeConfig();
        if (!click)
            co_return;
        AudioService& audio = audioService_();
        // A named local: g++ 12 destroys a temporary of a co_await expression twice.
        const SePlayOptions options{
            .volume = click->volume, .startMs = click->startMs, .endMs = click->endMs};
        co_await audio.playSe(click->seId, options);
    } catch (...) {
        // The button acts without its sound.
    }
}

} // namespace velmoria
