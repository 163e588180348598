#include "asset_root.h"

namespace velmoria {

namespace {
QString& storedAssetRoot()
{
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
