/*
 * Checks that trimming, counting and cutting of text go by Unicode characters rather than by
 * QString's UTF-16 units.
 */
#include "helpers/qt_printing.h"
#include "models/unicode.h"

#include <gtest/gtest.h>

namespace velmoria {
namespace {

TEST(Unicode, TrimTreatsEveryUnicodeSpaceAsBlank)
{
    const struct {
        QString input;
        QString expected;
    } cases[] = {
        {u"\u3000太郎\u3000"_qs, u"太郎"_qs},    {u"\u3000\u3000"_qs, u""_qs},
        {u" \t山田 花子\n"_qs, u"山田 花子"_qs}, {u"\u00a0x\u2003\u202f\ufeff"_qs, u"x"_qs},
        {u"a\u3000b"_qs, u"a\u3000b"_qs},        {u""_qs, u""_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        EXPECT_EQ(trimUnicode(c.input), c.expected);
    }
}

TEST(Unicode, CountsAndCutsByCodePoint)
{
    // The emoji is a surrogate pair, so QString counts 1+2+1+1 = 5 units for 4 code points, and
    // cutting to 2 must keep both halves of it.
    const QString text = u"a😀bの"_qs;
    EXPECT_EQ(text.size(), 5);
    EXPECT_EQ(codePointCount(text), 4);
    EXPECT_EQ(codePoints(text), (std::u32string{U'a', U'😀', U'b', U'の'}));
    EXPECT_EQ(leftCodePoints(text, 2), u"a😀"_qs);
    EXPECT_EQ(leftCodePoints(text, 1), u"a"_qs);
    EXPECT_EQ(leftCodePoints(text, 10), text);
    EXPECT_EQ(leftCodePoints(text, 0), u""_qs);
}

} // namespace
} // namespace velmoria
