#pragma once

#include <QString>

// The names of the channels between the application module and the host's plug-ins. Both sides
// take them from here, so that a rename cannot leave one side listening on the old name.
namespace velmoria::channels {

inline const QString audio = QStringLiteral("velmoria/audio");
inline const QString audioEvents = QStringLiteral("velmoria/audio/events");
inline const QString fileSelector = QStringLiteral("velmoria/file_selector");
inline const QString paths = QStringLiteral("velmoria/paths");
inline const QString screen = QStringLiteral("velmoria/screen");
inline const QString windowManager = QStringLiteral("velmoria/window_manager");
inline const QString windowManagerEvents = QStringLiteral("velmoria/window_manager/events");

} // namespace velmoria::channels
