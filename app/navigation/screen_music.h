#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace velmoria {

struct ScreenContext;

// Plays the music the UI configuration gives the screen of that key, with the default fade-in,
// through the context's services. Never fails: without configured music, or when playing fails,
// the screen simply has none.
QCoro::Task<> playUiScreenBgm(const ScreenContext& context, QString screenKey);

} // namespace velmoria
