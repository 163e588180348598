/*
 * Pins how version text becomes three whole numbers, and how comparison, equality, hashing and the
 * text form treat the result. Accepted and rejected inputs share one table, where a variant holds
 * either the expected numbers or the expected failure and so decides which checks a row gets.
 * isValidVersion runs on the same inputs and has to agree with whether parse throws.
 */
#include "helpers/qt_printing.h"
#include "models/json_reader.h"
#include "models/semantic_version.h"

#include <gtest/gtest.h>

#include <variant>

namespace velmoria {
namespace {

// Each expected message is one of these openings plus the whole input; a negative number nests one
// message in another, as parseFailed, the input, then the negative message in parentheses.
const QString pieceCount =
    QStringLiteral("バージョンは major.minor.patch 形式である必要があります: ");
const QString parseFailed = QStringLiteral("バージョンのパースに失敗しました: ");
const QString negative = QStringLiteral("バージョン番号は負の値にできません: ");

struct Failure {
    // The message exactly, or, when `prefixOnly`, how it begins and ends.
    QString message;
    bool prefixOnly = false;
};

TEST(SemanticVersion, ParsesThreeWholeNumbersOrFailsWithItsMessage)
{
    // The sign test goes by the number, not the text: "-0" is zero and passes. The smallest 64-bit
    // value still parses and then fails as negative, while 9223372036854775808 is one past the
    // largest and fails in the parsing itself, hence the two kinds of expectation.
    const struct {
        const char* input;
        std::variant<SemanticVersion, Failure> outcome;
    } cases[] = {
        {"1.2.3", SemanticVersion{1, 2, 3}},
        {"01.2.3", SemanticVersion{1, 2, 3}},
        {"+1.2.3", SemanticVersion{1, 2, 3}},
        {" 1 .2.3 ", SemanticVersion{1, 2, 3}},
        {"0.0.0", SemanticVersion{0, 0, 0}},
        {"0x1F.0.1", SemanticVersion{31, 0, 1}},
        {"-0.1.2", SemanticVersion{0, 1, 2}},
        {"9223372036854775807.0.0", SemanticVersion{9223372036854775807LL, 0, 0}},
        {"1.2", Failure{pieceCount + "1.2"}},
        {"1.2.3.4", Failure{pieceCount + "1.2.3.4"}},
        {"", Failure{pieceCount}},
        {"1.-2.3", Failure{parseFailed + "1.-2.3 (" + negative + "1.-2.3)"}},
        {"1.a.3", Failure{parseFailed + "1.a.3 (", true}},
        {"1..3", Failure{parseFailed + "1..3 (", true}},
        {"1.2.3-beta", Failure{parseFailed + "1.2.3-beta (", true}},
        {"9223372036854775808.0.0", Failure{parseFailed + "9223372036854775808.0.0 (", true}},
        {"-9223372036854775808.0.0", Failure{parseFailed + "-9223372036854775808.0.0 (" + negative +
                                             "-9223372036854775808.0.0)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        // Null for a row that holds a Failure; the continue below keeps std::get from meeting the
        // other alternative, where it would throw.
        if (const auto* expected = std::get_if<SemanticVersion>(&c.outcome)) {
            const SemanticVersion version = SemanticVersion::parse(c.input);
            EXPECT_EQ(version.major, expected->major);
            EXPECT_EQ(version.minor, expected->minor);
            EXPECT_EQ(version.patch, expected->patch);
            EXPECT_TRUE(VersionUtils::isValidVersion(c.input));
            continue;
        }
        const Failure& failure = std::get<Failure>(c.outcome);
        try {
            SemanticVersion::parse(c.input);
            ADD_FAILURE() << "parsed";
        } catch (const FormatException& e) {
            if (failure.prefixOnly) {
                EXPECT_TRUE(e.message().startsWith(failure.message)) << e.message().toStdString();
                EXPECT_TRUE(e.message().endsWith(u')')) << e.message().toStdString();
            } else {
                EXPECT_EQ(e.message(), failure.message);
            }
        }
        EXPECT_FALSE(VersionUtils::isValidVersion(c.input));
    }
}

// Text order would put "1.10.0" below "1.9.9"; as numbers 10 is above 9, so the result is 1.
TEST(SemanticVersion, OrdersNumberByNumber)
{
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"1.10.0", "1.9.9", 1}, {"2.0.0", "2.0.0", 0},   {"0.9.0", "0.10.0", -1},
        {"1.2.3", "1.2.4", -1}, {"2.0.0", "1.99.99", 1}, {"1.02.3", "1.2.3", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(VersionUtils::compare(c.a, c.b), c.expected);
        EXPECT_EQ(VersionUtils::compare(c.b, c.a), -c.expected);
    }
}

// Both texts are malformed, "x" with one piece and "1.0" with two, so the message ending in "x"
// shows which argument is reported.
TEST(SemanticVersion, CompareFailsWithTheFirstTextsMessage)
{
    try {
        VersionUtils::compare("x", "1.0");
        ADD_FAILURE() << "compared";
    } catch (const FormatException& e) {
        EXPECT_EQ(e.message(), pieceCount + "x");
    }
}

TEST(SemanticVersion, EqualVersionsHaveOneTextFormAndOneHash)
{
    const SemanticVersion a = SemanticVersion::parse("1.2.3");
    const SemanticVersion b = SemanticVersion::parse("1.02.3");
    EXPECT_EQ(a, b);
    // Equal keys need equal hashes, or a QHash lookup could miss them.
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, SemanticVersion::parse("3.2.1"));
    EXPECT_EQ(b.toString(), "1.2.3");
    EXPECT_EQ(SemanticVersion::parse("1.10.0").toString(), "1.10.0");
}

} // namespace
} // namespace velmoria
