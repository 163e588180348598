#pragma once

#include <qcoro/qcorotask.h>

namespace velmoria {

// The default fade times in seconds (0 is no fade) that the audio service and its callers use
// where a scene or a screen gives none. Until initialize() has read the "audio_fade_config"
// section of the UI configuration they hold the defaults of that section; only initialize()
// writes them.
class AudioConstants {
public:
    static inline double defaultBgmFadeIn = 0.3;
    static inline double defaultBgmFadeOut = 0.5;
    static inline double defaultSeFadeIn = 0.0;
    static inline double defaultSeFadeOut = 0.0;
    static inline double defaultVoiceFadeIn = 0.0;
    static inline double defaultVoiceFadeOut = 0.0;
    static inline bool loaded = false;

    // Reads "assets/configs/ui_config.json" once. Never fails: a key that is absent or null keeps
    // its value, and the first unreadable thing ends the reading, leaving the values read so far
    // and `loaded` unset, so that the next call reads the file again.
    static QCoro::Task<> initialize();
};

} // namespace velmoria
