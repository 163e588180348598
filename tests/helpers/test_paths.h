// Where the test programs find the source tree and the built game folder. The two paths are
// compiled into test_paths.cpp alone, so that no other compile command carries a checkout's
// absolute path and a compiler cache serves every checkout of the same code.
#pragma once

#include <QString>

namespace velmoria::test {

// The checkout's root folder (fixtures, shipped MODs, QML sources).
QString sourceDir();

// The build's game folder: the program, its libraries, assets/ and data/mods/.
QString gameDir();

} // namespace velmoria::test
