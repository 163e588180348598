#pragma once

#include <qcoro/qcorotask.h>

#include <functional>

namespace velmoria {

class EngineHost;

// Everything before the first screen: the main window's size, position, title and options,
// shown by the window manager once it is ready. Fails when the game configuration cannot be
// loaded, or the window manager refuses the window before showing it; the window then stays
// hidden.
QCoro::Task<> startUp();

// startUp(), true when it succeeds. When it fails, the window shows the failure instead of the
// game (StartUpFailureState over StartUpFailureView.qml, in Japanese unless the settings can be
// read and ask for English), shown even when the window manager never got its options, and the
// player's quitting calls exit(1). Calls exit(1) at once, with nothing loaded, when the window
// cannot be shown.
QCoro::Task<bool> startUpOrShowFailure(EngineHost& host, std::function<void(int)> exit);

} // namespace velmoria
