/*
 * Returns two paths that the build supplies as string literal macros.
 */
#include "helpers/test_paths.h"

namespace velmoria::test {

QString sourceDir()
{
    return QStringLiteral(VELMORIA_SOURCE_DIR);
}

QString gameDir()
{
    return QStringLiteral(VELMORIA_GAME_DIR);
}

} // namespace velmoria::test
