/*
 * Checks that a pair of integer bounds survives reading and writing, that no order between them is
 * enforced, and that a missing or non-integer bound fails with a message naming its key.
 */
#include "helpers/qt_printing.h"
#include "models/stat_range.h"

#include <gtest/gtest.h>

namespace velmoria {
namespace {

TEST(StatRange, ReadsAndWritesBackIdentically)
{
    const QByteArray text = R"({"min":0,"max":100})";
    const StatRange range = StatRange::fromJson(json::parseObject(text));
    EXPECT_EQ(range.min, 0);
    EXPECT_EQ(range.max, 100);
    EXPECT_EQ(json::write(range.toJson()), text);
}

// The bounds are neither swapped nor rejected, and min is written first though the input gives max
// first.
TEST(StatRange, ReadsAnInvertedRangeAsItStands)
{
    const StatRange range = StatRange::fromJson(json::parseObject(R"({"max": -5, "min": 10})"));
    EXPECT_EQ(range.min, 10);
    EXPECT_EQ(range.max, -5);
    EXPECT_EQ(json::write(range.toJson()), QByteArray(R"({"min":10,"max":-5})"));
}

// A null bound counts as missing, not as zero, and 0.0 fails because it is a JSON real, whatever
// its value.
TEST(StatRange, RejectsMissingAndNonIntegerBounds)
{
    const struct {
        const char* input;
        const char* expectedMessagePart;
    } cases[] = {
        {R"({"min": 0})", "Missing required key \"max\""},
        {R"({"min": null, "max": 1})", "Missing required key \"min\""},
        {R"({"min": 0.0, "max": 100})", "\"min\" must be an integer"},
        {R"({"min": 0, "max": "10"})", "\"max\" must be an integer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        try {
            StatRange::fromJson(json::parseObject(c.input));
            ADD_FAILURE() << "read without failing";
        } catch (const FormatException& e) {
            EXPECT_TRUE(e.message().contains(c.expectedMessagePart)) << e.message().toStdString();
        }
    }
}

} // namespace
} // namespace velmoria
