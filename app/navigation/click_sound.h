#pragma once

#include "models/sound_config.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <utility>

namespace velmoria {

class AudioService;

// The click that nearly every button, slider, switch and dropdown makes before it acts. Screens
// receive one; the composition root makes it over its audio service and the loaded UI sounds.
class ClickSound {
public:
    // Either lookup may throw while the composition root is not ready: the click is then skipped.
    using AudioServiceLookup = std::function<AudioService&()>;
    using ClickConfigLookup = std::function<std::optional<UiSoundConfig>()>;

    ClickSound(AudioServiceLookup audioService, ClickConfigLookup buttonClick);

    // The configured click, or none, also while the configuration is not available.
    std::optional<UiSoundConfig> getButtonClickSeConfig() const;

    // Plays the click, waits until it has started (after its fade-in, when there is one), then
    // runs the action. A click that fails is skipped; the action runs in every case.
    QCoro::Task<> playClickSeAndExecute(std::function<void()> action) const;

    // The same for an action that takes the control's new value (a slider position, a switch
    // state, a dropdown choice).
    template<typename T, typename Action>
    QCoro::Task<> playClickSeAndExecuteValue(T value, Action action) const
    {
        co_await playClick();
        action(std::move(value));
    }

private:
    // Never fails; takes all it needs of this object before it first suspends.
    QCoro::Task<> playClick() const;

    AudioServiceLookup audioService_;
    ClickConfigLookup buttonClick_;
};

} // namespace velmoria
