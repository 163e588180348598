#pragma once

#include <QString>

namespace velmoria {

// The folder that holds assets/ and data/mods/: the program's own folder when the game runs,
// the build's game folder in tests.
QString assetRoot();
void setAssetRoot(const QString& folder);

} // namespace velmoria
