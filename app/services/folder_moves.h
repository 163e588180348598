#pragma once

#include <QString>

namespace velmoria {

// Moves every entry of the folder `from` into the folder `into` under its own name, names that
// are not UTF-8 included, by renaming: nothing is copied, so nothing is half written. An entry
// whose name `into` holds already stays where it is, and so does one that cannot be renamed;
// each is told in a log line. Nothing for a `from` that is no folder. Never fails.
void moveEntriesWithoutReplacing(const QString& from, const QString& into);

} // namespace velmoria
