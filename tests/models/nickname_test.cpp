/*
 * Checks Nickname and the Condition entries nested in it by reading JSON, writing it back and
 * comparing the bytes. Null and absent optional keys fall back to defaults or are left out, while
 * malformed entries must throw a FormatException that names the key or value at fault.
 */
#include "helpers/qt_printing.h"
#include "models/nickname.h"

#include <gtest/gtest.h>

namespace velmoria {
namespace {

// The input is already compact and in writing order, so it can serve as the expected output too.
// The two conditions cover an object as value with an operator, and a plain text without one.
TEST(Nickname, WritesEveryKeyBackInOrder)
{
    const QByteArray text =
        R"({"id":"chan","text_ja":"ちゃん","text_en":"-chan","type":"intimate","priority":2,)"
        R"("unlock_conditions":[{"type":"stat","operator":">=","value":{"intimacy":50}},)"
        R"({"type":"flag","value":"met_at_festival"}]})";
    const Nickname nickname = Nickname::fromJson(json::parseObject(text));
    EXPECT_EQ(nickname.type, NicknameType::intimate);
    EXPECT_EQ(nickname.priority, 2);
    ASSERT_EQ(nickname.unlockConditions.size(), 2);
    EXPECT_EQ(nickname.unlockConditions[1].operator_, std::nullopt);
    EXPECT_EQ(json::write(nickname.toJson()), text);
}

// A null is read like an absent key here. Unlike the optional keys of a condition, both fields are
// then written with their defaults, 0 and an empty list.
TEST(Nickname, WritesDefaultsForAbsentPriorityAndConditions)
{
    const Nickname nickname = Nickname::fromJson(
        json::parseObject(R"({"id": "kun", "text_ja": "くん", "text_en": "-kun", "type": "suffix",)"
                          R"( "priority": null, "unlock_conditions": null})"));
    EXPECT_EQ(json::write(nickname.toJson()),
              QByteArray(R"({"id":"kun","text_ja":"くん","text_en":"-kun","type":"suffix",)"
                         R"("priority":0,"unlock_conditions":[]})"));
}

// Each row adds or replaces one key in a valid entry, so that key is the only cause of the
// failure. Positions in messages count from zero, which is why the bad second condition is
// reported as unlock_conditions[1].
TEST(Nickname, RejectsMalformedEntries)
{
    // A null for a required key is reported as missing, not as the wrong type. A priority of 1.0
    // is refused although it is a whole number.
    const struct {
        const char* name;
        const char* extra;
        const char* expectedMessagePart;
    } cases[] = {
        {"conditions as an object", R"("unlock_conditions": {"type": "x"})",
         "\"unlock_conditions\" must be a list"},
        {"condition as a text", R"("unlock_conditions": [{"type": "x"}, "flag"])",
         "\"unlock_conditions[1]\" must be an object"},
        {"condition without type", R"("unlock_conditions": [{"value": 1}])",
         "Missing required key \"type\""},
        {"operator not a text", R"("unlock_conditions": [{"type": "x", "operator": 1}])",
         "\"operator\" must be a text"},
        {"type in another case", R"("type": "Casual")", "\"Casual\" is not a NicknameType"},
        {"type missing", R"("type": null)", "Missing required key \"type\""},
        {"real priority", R"("priority": 1.0)", "\"priority\" must be an integer"},
        {"text missing", R"("text_en": null)", "Missing required key \"text_en\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Later keys of the same name win in the decoded object.
        Json object =
            json::parseObject(R"({"id": "a", "text_ja": "あ", "text_en": "A", "type": "casual"})");
        const Json extra = json::parseObject(QByteArray("{") + c.extra + "}");
        for (const auto& [key, value] : extra.items())
            object[key] = value;
        // The row passes only if the right exception comes with the expected part in its message;
        // a successful read is recorded as a failure by hand.
        try {
            Nickname::fromJson(object);
            ADD_FAILURE() << "read without failing";
        } catch (const FormatException& e) {
            EXPECT_TRUE(e.message().contains(c.expectedMessagePart)) << e.message().toStdString();
        }
    }
}

// Only null or absence drops a key: a value of false is still written. The type comes first
// whatever the input order, and unknown keys such as note are lost on writing.
TEST(Condition, WritesOperatorAndValueOnlyWhenSet)
{
    const struct {
        const char* input;
        const char* written;
    } cases[] = {
        {R"({"type": "x", "value": null})", R"({"type":"x"})"},
        {R"({"type": "x", "operator": null})", R"({"type":"x"})"},
        {R"({"type": "x", "operator": "==", "value": [1, 2]})",
         R"({"type":"x","operator":"==","value":[1,2]})"},
        {R"({"value": false, "type": "x"})", R"({"type":"x","value":false})"},
        {R"({"type": "x", "value": 2.5, "note": "ignored"})", R"({"type":"x","value":2.5})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(json::write(Condition::fromJson(json::parseObject(c.input)).toJson()),
                  QByteArray(c.written));
    }
}

} // namespace
} // namespace velmoria
