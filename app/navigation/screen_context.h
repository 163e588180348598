#pragma once

#include <memory>

namespace velmoria {

class AppLocalizations;
class ClickSound;
class CustomDialog;
class FrameScheduler;
class Navigator;
class RouteObserver;
class Scheduler;
class SettingsProvider;

// What every screen works with. The application root owns one and keeps it up to date (the
// text table follows the language); screens hold a reference to it and read it when they act.
struct ScreenContext {
    Navigator* navigator = nullptr;
    CustomDialog* dialogs = nullptr;
    Scheduler* scheduler = nullptr;
    FrameScheduler* frames = nullptr;
    const ClickSound* clickSound = nullptr;
    SettingsProvider* settings = nullptr;
    RouteObserver* routeObserver = nullptr;
    // The text table of the current language; null when the language has none.
    std::shared_ptr<const AppLocalizations> localizations;
};

} // namespace velmoria
