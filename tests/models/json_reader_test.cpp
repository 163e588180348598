/*
 * Checks the JSON reading helpers, the parser beneath them and the name tables of enums. The
 * getter tests parse a small object and pass it to a function in each table row, which either
 * compares the value read or has to fail with a given message. The parser tests run the same text
 * through json::parse and through the library's own parser and demand identical trees, or a
 * refusal from both. That comparison uses fixed edge cases, random numbers and the JSON files
 * shipped with the game.
 */
#include "helpers/json_tree.h"
#include "helpers/qt_printing.h"
#include "helpers/test_paths.h"
#include "models/enum_info.h"
#include "models/json_reader.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>

#include <functional>
#include <random>

namespace velmoria {

// An enum for these tests only. The two words of stormyNight make it possible to tell the exact
// name from its snake_case form.
enum class Weather { sunny, rainy, stormyNight };

// A specialization must be declared before anything uses EnumInfo<Weather>, so it stands ahead of
// the tests.
template<>
struct EnumInfo<Weather> {
    // Appears in messages such as "is not a Weather" and in front of the dot in enumText.
    static constexpr std::string_view typeName = "Weather";
    // The order matters: enumValues is expected to list the values in this sequence.
    static constexpr std::array values{
        std::pair{Weather::sunny, std::string_view("sunny")},
        std::pair{Weather::rainy, std::string_view("rainy")},
        std::pair{Weather::stormyNight, std::string_view("stormyNight")}};
};

namespace {

Json object(const char* text)
{
    return json::parseObject(QByteArray(text));
}

struct ValidCase {
    const char* name;
    const char* input;
    // Runs its own expectations on the parsed object, because the value read has a different type
    // from row to row.
    std::function<void(const Json&)> check;
};

TEST(JsonReader, ReadsValidValues)
{
    // The number rules are not symmetrical: a real may be read from the integer 2, but no integer
    // is read from a real. For the optional getters null and absent mean the same, so {"n": null}
    // gives the default 4. The millisecond value does not fit in 32 bits and needs requireInt64.
    const ValidCase cases[] = {
        {"integer", R"({"max_days": 30})",
         [](const Json& o) { EXPECT_EQ(json::requireInt(o, "max_days"), 30); }},
        {"negative integer", R"({"n": -7})",
         [](const Json& o) { EXPECT_EQ(json::requireInt(o, "n"), -7); }},
        {"large integer", R"({"ms": 1734400000000})",
         [](const Json& o) { EXPECT_EQ(json::requireInt64(o, "ms"), 1734400000000LL); }},
        {"real from integer", R"({"r": 2})",
         [](const Json& o) { EXPECT_EQ(json::requireReal(o, "r"), 2.0); }},
        {"real", R"({"r": 0.25})",
         [](const Json& o) { EXPECT_EQ(json::requireReal(o, "r"), 0.25); }},
        {"text", R"({"t": "こんにちは"})",
         [](const Json& o) { EXPECT_EQ(json::requireString(o, "t"), "こんにちは"); }},
        {"truth value", R"({"b": false})",
         [](const Json& o) { EXPECT_FALSE(json::requireBool(o, "b")); }},
        {"absent optional", R"({})",
         [](const Json& o) { EXPECT_EQ(json::optionalInt(o, "n"), std::nullopt); }},
        {"null optional", R"({"n": null})",
         [](const Json& o) { EXPECT_EQ(json::intOr(o, "n", 4), 4); }},
        {"default text", R"({})",
         [](const Json& o) { EXPECT_EQ(json::stringOr(o, "t", "x"), "x"); }},
        {"text list", R"({"l": ["a", "b"]})",
         [](const Json& o) {
             // The second argument is no lookup but the name used in messages, where a bad second
             // element is reported as "l[1]".
             EXPECT_EQ(json::toStringList(json::require(o, "l"), "l"), (QStringList{"a", "b"}));
         }},
        {"unknown keys ignored", R"({"a": 1, "zzz": {"deep": [1]}})",
         [](const Json& o) { EXPECT_EQ(json::requireInt(o, "a"), 1); }},
        {"enum by exact name", R"({"w": "stormyNight"})",
         [](const Json& o) {
             EXPECT_EQ(json::requireEnum<Weather>(o, "w"), Weather::stormyNight);
         }},
        {"optional enum absent", R"({"w": null})",
         [](const Json& o) { EXPECT_EQ(json::enumOr(o, "w", Weather::rainy), Weather::rainy); }},
        {"keys keep their order", R"({"b": 1, "a": 2})",
         [](const Json& o) { EXPECT_EQ(o.begin().key(), "b"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.check(object(c.input));
    }
}

struct InvalidCase {
    const char* name;
    const char* input;
    // Its result is discarded; only the exception counts.
    std::function<void(const Json&)> read;
    const char* expectedMessagePart;
};

TEST(JsonReader, RejectsInvalidValuesNamingTheKey)
{
    // A default stands in for an absent or null value, never for one of the wrong type: intOr on
    // "10" fails instead of giving 0. The number 4294967296 is 2 to the power of 32; cut to 32
    // bits it would become 0, so it has to be reported as out of range.
    const InvalidCase cases[] = {
        {"real for integer", R"({"max_days": 30.0})",
         [](const Json& o) { json::requireInt(o, "max_days"); }, "\"max_days\" must be an integer"},
        {"fraction never truncated", R"({"n": 3.7})",
         [](const Json& o) { json::optionalInt(o, "n"); }, "\"n\" must be an integer"},
        {"text for integer", R"({"n": "10"})", [](const Json& o) { json::intOr(o, "n", 0); },
         "\"n\" must be an integer"},
        {"integer out of range", R"({"n": 4294967296})",
         [](const Json& o) { json::requireInt(o, "n"); }, "\"n\" is out of range"},
        {"required absent", R"({})", [](const Json& o) { json::requireString(o, "id"); },
         "Missing required key \"id\""},
        {"required null", R"({"id": null})", [](const Json& o) { json::requireString(o, "id"); },
         "Missing required key \"id\""},
        {"text expected", R"({"id": 5})", [](const Json& o) { json::requireString(o, "id"); },
         "\"id\" must be a text"},
        {"truth value expected", R"({"b": 1})", [](const Json& o) { json::boolOr(o, "b", true); },
         "\"b\" must be a truth value"},
        {"number expected", R"({"r": "1.5"})", [](const Json& o) { json::realOr(o, "r", 0); },
         "\"r\" must be a number"},
        {"list expected", R"({"l": {}})", [](const Json& o) { json::requireArray(o, "l"); },
         "\"l\" must be a list"},
        {"element of list", R"({"l": ["a", 2]})",
         [](const Json& o) { json::optionalStringList(o, "l"); }, "\"l[1]\" must be a text"},
        {"enum in another case", R"({"time_of_day": "EarlyMorning"})",
         [](const Json& o) { json::requireEnum<Weather>(o, "time_of_day"); },
         "\"EarlyMorning\" is not a Weather"},
        {"enum with a blank", R"({"w": " sunny"})",
         [](const Json& o) { json::requireEnum<Weather>(o, "w"); }, "\" sunny\" is not a Weather"},
        {"enum in snake_case", R"({"w": "stormy_night"})",
         [](const Json& o) { json::optionalEnum<Weather>(o, "w"); }, "(key \"w\")"},
        {"enum not a text", R"({"w": 0})",
         [](const Json& o) { json::requireEnum<Weather>(o, "w"); }, "\"w\" must be a text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Parsed outside the try block, so that a FormatException from a mistyped input cannot
        // pass for the failure of the getter.
        const Json o = object(c.input);
        try {
            c.read(o);
            ADD_FAILURE() << "read without failing";
        } catch (const FormatException& e) {
            EXPECT_TRUE(e.message().contains(c.expectedMessagePart)) << e.message().toStdString();
        }
    }
}

TEST(JsonReader, RejectsMalformedTexts)
{
    // The limits are tested right at their edge: 65 levels fail here while 64 pass below, and the
    // oversized text is one byte over the maximum. The byte 0xff cannot occur in UTF-8.
    const struct {
        const char* name;
        QByteArray text;
        const char* expectedMessagePart;
    } cases[] = {
        {"syntax", "{\"a\": }", "Invalid JSON"},
        {"trailing garbage", "{} x", "Invalid JSON"},
        {"empty", "", "Invalid JSON"},
        {"not an object", "[1, 2]", "must hold an object"},
        {"nested 200 deep", QByteArray(200, '[') + QByteArray(200, ']'),
         "nested deeper than 64 levels"},
        {"nested 65 deep", QByteArray(65, '[') + QByteArray(65, ']'),
         "nested deeper than 64 levels"},
        {"ill-formed UTF-8", "{\"a\": \"\xff\"}", "Invalid JSON"},
        {"too large", QByteArray(json::maxTextBytes + 1, ' '), "exceeds the limit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            json::parseObject(c.text);
            ADD_FAILURE() << "parsed";
        } catch (const FormatException& e) {
            EXPECT_TRUE(e.message().contains(c.expectedMessagePart)) << e.message().toStdString();
        }
    }
    // Brackets inside texts are not nesting.
    EXPECT_NO_THROW(json::parseObject("{\"a\": \"" + QByteArray(200, '[') + "\\\"\"}"));
    // Lists and objects each get exactly the 64 levels allowed.
    EXPECT_NO_THROW(json::parse(QByteArray(64, '[') + QByteArray(64, ']')));
    EXPECT_NO_THROW(json::parse(QByteArray("{\"a\":").repeated(64) + "1" + QByteArray(64, '}')));
}

// Whatever the parser refuses leaves it as our own failure with the place it stopped at, never as
// the library's exception.
TEST(JsonReader, NamesThePlaceOfEveryParserFailure)
{
    // Lines and columns count from 1. In {"a": } the brace is the seventh character, hence column
    // 7. An overflowing number is reported at its last character: 1e400 fills columns 7 to 11, so
    // the message says 11. At the end of input the column is that of the last character read.
    const struct {
        const char* name;
        QByteArray text;
        // Compared as the beginning of the message, since the library's wording may go on, for
        // instance with all 400 digits of the number.
        const char* expectedMessage;
    } cases[] = {
        {"syntax", "{\"a\": }",
         "Invalid JSON at line 1, column 7: syntax error while parsing value - unexpected '}'; "
         "expected '[', '{', or a literal"},
        {"number beyond a double", "{\"a\": 1e400}",
         "Invalid JSON at line 1, column 11: number overflow parsing '1e400'"},
        {"negative number beyond a double", "{\"a\":\n  [0, -1E+400]}",
         "Invalid JSON at line 2, column 13: number overflow parsing '-1E+400'"},
        {"integer of 400 digits", "[" + QByteArray(400, '9') + "]",
         "Invalid JSON at line 1, column 401: number overflow parsing '"},
        {"ill-formed UTF-8 on the third line", "{\n\"a\":\n\"\xff\"}",
         "Invalid JSON at line 3, column 2: syntax error while parsing value - invalid string"},
        {"end of input", "{\"a\": [1,", "Invalid JSON at line 1, column 9: "},
        {"trailing value", "{} {}", "Invalid JSON at line 1, column 4: syntax error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            json::parse(c.text);
            ADD_FAILURE() << "parsed";
        } catch (const FormatException& e) {
            EXPECT_TRUE(e.message().startsWith(c.expectedMessage)) << e.message().toStdString();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "not a FormatException: " << e.what();
        }
    }
    // The largest doubles still read.
    EXPECT_EQ(json::requireReal(json::parseObject("{\"r\": 1.7e308}"), "r"), 1.7e308);
}

// The same tree down to the type of every number, the bits of every real and the order of keys.
testing::AssertionResult sameTree(const Json& actual, const Json& expected)
{
    // A result without a value means the trees agree; otherwise the difference it holds becomes
    // the failure message.
    if (const auto difference = test::firstTreeDifference(actual, expected))
        return testing::AssertionFailure() << *difference;
    return testing::AssertionSuccess();
}

// The reference for the comparisons. Its failures leave as the library's Json::exception, not as
// FormatException.
Json libraryParse(const QByteArray& text)
{
    return Json::parse(text.constBegin(), text.constEnd());
}

// json::parse takes a faster road for valid texts; what it builds must not tell the roads apart.
TEST(JsonReader, BuildsWhatTheLibraryParserBuilds)
{
    // Every row must be accepted by both parsers. In {"a": 1, "b": 2, "a": 3} the key "a" stays
    // first but ends up as 3. The integer 9007199254740993 is 2 to the power of 53 plus 1 and is
    // kept exactly, while the same digits with .0 have to round to a double ending in 992.
    const struct {
        const char* name;
        // The row with a zero byte passes the length 18 explicitly: 8 characters of JSON, the zero
        // and 9 more. Without it the byte array would stop at the zero and the trailing part would
        // never reach the parser.
        QByteArray text;
    } cases[] = {
        {"keys in text order", R"({"b": 1, "a": {"d": [1, 2.5, "x"], "c": null}, "_": true})"},
        {"repeated key keeps its first place and last value", R"({"a": 1, "b": 2, "a": 3})"},
        {"repeated key replaces a whole tree", R"({"a": {"x": [1]}, "a": [{"y": 2}], "z": {}})"},
        {"integers and reals apart", "[30, 30.0, 3e1, -7, -7.0, 0, 0.0, -0.0, 1E-2, 0.1e1]"},
        {"minus zero integer", "[-0, 0]"},
        {"minus zero integer alone", "-0"},
        {"minus zero only inside a text", R"({"t": "-0", "n": 0, "m": -0.5})"},
        {"64-bit edges", "[9223372036854775807, 9223372036854775808, 18446744073709551615, "
                         "-9223372036854775808]"},
        {"integers beyond 64 bits become reals", "[18446744073709551616, -9223372036854775809]"},
        {"reals at the edges of a double",
         "[1.7976931348623157e308, 2.2250738585072011e-308, 4.9406564584124654e-324, 1e-400, "
         "-1e-400, 0e999999]"},
        {"reals needing every digit",
         "[0.30000000000000004441, 9007199254740993, 9007199254740993.0, "
         "123456789012345678901234567890e-10, 2.4703282292062328e-324, "
         "7.2057594037927933e16, 1.00000000000000011102230246251565404236316680908203125]"},
        {"escapes",
         R"(["\u00e9\ud83d\ude00\n\t\"\\\/\b\f\r", "\u0000 inside", "\u20AC", "\uFFFF"])"},
        {"UTF-8 text and keys", R"({"名前": "こんにちは", "é": "😀"})"},
        {"byte order mark", "\xEF\xBB\xBF{\"a\": 1}"},
        {"scalar roots", "\"text\""},
        {"truth and null", "[true, false, null]"},
        {"whitespace around", " \t\r\n{ \"a\" : [ ] } \n"},
        {"empty containers", R"([{}, [], [[]], {"a": {}}])"},
        {"a zero byte ends the text", QByteArray("{\"a\": 1}\0 trailing", 18)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(sameTree(json::parse(c.text), libraryParse(c.text)));
    }
}

// Random numbers of every shape, where a faster number reader would round differently.
TEST(JsonReader, ReadsNumbersAsTheLibraryParserDoes)
{
    // The fixed seed makes a build try the same numbers on every run, so a failure can be
    // repeated.
    std::mt19937_64 random(20261217);
    const auto digits = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += char('0' + random() % 10);
        return text;
    };
    for (int i = 0; i < 4000; ++i) {
        std::string number = random() % 2 ? "-" : "";
        // Up to 22 digits, which goes past the 20 of the largest 64-bit integer and so reaches the
        // change from integer to real.
        const std::string whole = digits(1 + int(random() % 22));
        // JSON forbids leading zeros, so the first of several digits is replaced by one from 1 to
        // 9. A single digit may stay 0.
        number += whole.size() > 1 ? std::to_string(1 + random() % 9) + whole.substr(1) : whole;
        if (random() % 3)
            number += "." + digits(1 + int(random() % 25));
        if (random() % 3 == 0) {
            // Down to below the smallest double, up to short of the largest.
            const bool negative = random() % 2;
            // Positive exponents end at 279: with at most 22 digits before the point the number
            // stays below 1e301, which a double can hold. Negative ones reach 359, where values
            // shrink to zero without being refused.
            number += (random() % 2 ? "e" : "E") + std::string(negative ? "-" : "+") +
                      std::to_string(random() % (negative ? 360 : 280));
        }
        // One text each: a single "-0" would send a whole list the library's way.
        const QByteArray text = QByteArray::fromStdString("[" + number + "]");
        // Stops at the first mismatch and prints the number, rather than reporting up to 4000
        // failures.
        ASSERT_TRUE(sameTree(json::parse(text), libraryParse(text))) << number;
    }
}

TEST(JsonReader, BuildsWhatTheLibraryParserBuildsForEveryShippedFile)
{
    // Counted over both folders so that a wrong path, which would leave the loop nothing to
    // compare, does not pass as success.
    int files = 0;
    for (const char* folder : {"/data/mods", "/assets/configs"}) {
        QDirIterator it(test::sourceDir() + QLatin1String(folder), {QStringLiteral("*.json")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            // An unreadable file ends the test, while a differing tree below is reported and the
            // walk goes on.
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            const QByteArray text = file.readAll();
            EXPECT_TRUE(sameTree(json::parse(text), libraryParse(text)))
                << file.fileName().toStdString();
            ++files;
        }
    }
    EXPECT_GT(files, 0);
}

// What the library parser refuses stays refused, with the place of the failure.
TEST(JsonReader, RefusesWhatTheLibraryParserRefuses)
{
    const QByteArray texts[] = {
        "[1.e5]",
        "[.5]",
        "[01]",
        "[-01]",
        "[+1]",
        "[1e]",
        "[-]",
        "[1e400]",
        "[NaN]",
        "[Infinity]",
        "[truefalse]",
        "[nulll]",
        "[tru]",
        "[1 2]",
        "[1,]",
        "{\"a\": 1,}",
        "{\"a\" 1}",
        "{1: 2}",
        "{\"a\": 1 \"b\": 2}",
        "['a']",
        "[\"\\a\"]",
        "[\"\\U0041\"]",
        "[\"\\u12\"]",
        "[\"\\ud800\"]",
        "[\"\\udc00\"]",
        "[\"\\ud800\\u0041\"]",
        "[\"\x01\"]",
        "[\"tab\there\"]",
        "[\"\xed\xa0\x80\"]",
        "[\"\xc0\x80\"]",
        "[\"\xf5\x80\x80\x80\"]",
        "[\"unterminated]",
        "[1] [2]",
        "\xEF\xBB{}",
        "[\x7f]",
    };
    for (const QByteArray& text : texts) {
        SCOPED_TRACE(text.toStdString());
        // Confirms first that the library really refuses the text, so the list cannot ask
        // json::parse to be stricter than its reference.
        EXPECT_THROW(libraryParse(text), Json::exception);
        try {
            json::parse(text);
            ADD_FAILURE() << "parsed";
        } catch (const FormatException& e) {
            EXPECT_TRUE(e.message().startsWith("Invalid JSON at line 1, column "))
                << e.message().toStdString();
        }
    }
}

TEST(JsonReader, WritesCompactUtf8InKeyOrder)
{
    // The keys are added out of alphabetical order to show that writing keeps the order of
    // insertion.
    Json value = Json::object();
    value["zeta"] = QStringLiteral("夏");
    // An enum is stored by its bare name, the form that requireEnum reads.
    value["alpha"] = Weather::rainy;
    value["list"] = QStringList{"a"};
    // Must be written as 30.0, not 30: the getters for integers refuse a real, so the two have to
    // remain distinct in the text.
    value["real"] = 30.0;
    value["int"] = 30;
    EXPECT_EQ(json::write(value),
              QByteArray(R"({"zeta":"夏","alpha":"rainy","list":["a"],"real":30.0,"int":30})"));
}

TEST(EnumInfo, NamesTextFormsAndOrder)
{
    // The bare name is the stored form; enumText adds the type and is meant for messages.
    EXPECT_EQ(enumName(Weather::stormyNight), "stormyNight");
    EXPECT_EQ(enumText(Weather::stormyNight), "Weather.stormyNight");
    EXPECT_EQ(enumValues<Weather>(),
              (std::vector{Weather::sunny, Weather::rainy, Weather::stormyNight}));
    // The two lookups differ in how they fail: enumFromName returns no value for an unknown name,
    // while enumByName throws.
    EXPECT_EQ(enumFromName<Weather>(QStringLiteral("Sunny")), std::nullopt);
    EXPECT_THROW(enumByName<Weather>(QStringLiteral("")), FormatException);
}

} // namespace
} // namespace velmoria
