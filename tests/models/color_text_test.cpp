#include "helpers/qt_printing.h"
#include "models/color_text.h"
#include "models/json_reader.h"

#include <gtest/gtest.h>

namespace velmoria {
namespace {

TEST(ColorText, ReadsSixOrEightDigitsAndGreysOtherLengths)
{
    const struct {
        const char* text;
        QRgb expected;
    } cases[] = {
        // Six digits are opaque, eight carry their alpha first; "#" is optional.
        {"#FF8C00", 0xFFFF8C00},
        {"1E90FF", 0xFF1E90FF},
        {"ff8c00", 0xFFFF8C00},
        {"80000080", 0x80000080},
        {"#80FF0000", 0x80FF0000},
        // Every "#" is removed, wherever it stands.
        {"##FF0000", 0xFFFF0000},
        {"FF#00#00", 0xFFFF0000},
        // Other lengths are grey before any digit is looked at.
        {"#FFF", fallbackGrey},
        {"#1234567", fallbackGrey},
        {"123456789", fallbackGrey},
        {"", fallbackGrey},
        {"#", fallbackGrey},
        {"xyz", fallbackGrey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseColorText(QString::fromUtf8(c.text)).rgba(), c.expected);
    }
}

TEST(ColorText, SixOrEightCharactersThatAreNotHexDigitsFail)
{
    for (const char* text : {"#GGGGGG", "12345G78", "+12345", "12 456", "0x1234", "ＦＦ0000"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(parseColorText(QString::fromUtf8(text)), FormatException);
    }
}

} // namespace
} // namespace velmoria
