#include "helpers/view_sources.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace velmoria {
namespace {

// Font sizes come from the named text sizes: a number in a view would be a second home for one,
// whether it sets a font, a button's font or icon size, or a text style.
TEST(TextSizes, NoViewSpellsAFontSizeOfItsOwn)
{
    const QRegularExpression literal(QStringLiteral(
        R"((font\.pixelSize\s*:\s*[0-9(])|\b(fontSize|iconSize)\s*:\s*[0-9(]|TextStyle\(\s*[0-9(])"));
    test::expectNoViewLineMatches(literal);
}

} // namespace
} // namespace velmoria
