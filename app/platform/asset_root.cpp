#include "asset_root.h"

namespace velmoria {

namespace {
QString& storedAssetRoot()
{
    // Static: the program's own folder, fixed for the process like the program's path.
    static QString root;
    return root;
}
} // namespace

QString assetRoot()
{
    return storedAssetRoot();
}

void setAssetRoot(const QString& folder)
{
    storedAssetRoot() = folder;
}

} // namespace velmoria
