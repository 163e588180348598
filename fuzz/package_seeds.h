#pragma once

#include <QString>

namespace velmoria::fuzz {

// Writes the seed packages of the DLC target into the folder, built from the shipped protagonist
// MOD's JSON files: a plain package, and packages with extra entries, another MOD's folder, and
// names that climb out. Binary seeds are made afresh from the content rather than committed.
void writePackageSeeds(const QString& sourceDir, const QString& folder);

} // namespace velmoria::fuzz
