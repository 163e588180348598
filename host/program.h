#pragma once

#include <QString>

namespace velmoria {

// The program once its application object exists: the window with its plug-ins, the application
// module from gameFolder (with the game's assets/ and data/ beside it), then the event loop until
// the window has closed. Returns the exit status.
//
// A thread that a plug-in's end had to let go (a sound server that never answers holds one inside
// Qt Multimedia) must neither meet the libraries' teardown at exit, which waits for the locks it
// holds, nor run on once the application object is gone. So then the process ends here, with the
// status, as soon as the window and everything of the game in it are freed: the settings and the
// window's geometry were written while the window closed.
int runProgram(const QString& gameFolder);

} // namespace velmoria
