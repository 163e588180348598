#pragma once

#include <qcoro/qcorotask.h>

namespace velmoria {

// Everything before the first screen: the audio fade defaults, then the main window's size,
// position, title and options, shown by the window manager once it is ready. Fails when the
// game configuration cannot be loaded, or the window manager refuses the window before showing
// it; the window then stays hidden.
QCoro::Task<> startUp();

} // namespace velmoria
