#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace velmoria {

class GameInitializer;

// Plays the music the UI configuration gives the screen of that key, with the default fade-in.
// Never fails: without configured music, or when playing fails, the screen simply has none.
QCoro::Task<> playUiScreenBgm(GameInitializer& root, QString screenKey);

} // namespace velmoria
