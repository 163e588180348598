/*
 * Reads sound settings from JSON, writes them back and compares the exact text, so one check
 * covers the values, the defaults, the key order and which optional keys are left out. Malformed
 * input has to end in a FormatException instead of a default.
 */
#include "helpers/qt_printing.h"
#include "models/sound_config.h"

#include <gtest/gtest.h>

namespace velmoria {
namespace {

Json object(const char* text)
{
    return json::parseObject(QByteArray(text));
}

std::string written(const Json& value)
{
    return json::write(value).toStdString();
}

// A null description counts as unset and its key disappears from the output, while a missing
// title_en fails the read.
TEST(SeMetadata, WritesDescriptionsOnlyWhenSet)
{
    const struct {
        const char* input;
        const char* output;
    } cases[] = {
        {R"({"path": "se/click.mp3", "title_ja": "クリック", "title_en": "Click",)"
         R"( "description_ja": null})",
         R"({"path":"se/click.mp3","title_ja":"クリック","title_en":"Click"})"},
        {R"({"path": "a", "title_ja": "b", "title_en": "c", "description_en": "d"})",
         R"({"path":"a","title_ja":"b","title_en":"c","description_en":"d"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(written(SeMetadata::fromJson(object(c.input)).toJson()), c.output);
    }
    EXPECT_THROW(SeMetadata::fromJson(object(R"({"path": "a", "title_ja": "b"})")),
                 FormatException);
}

// Volume is written as a real even when given as the integer 1, and start_ms falls back to 0;
// end_ms has no default and stays out unless given.
TEST(UiSounds, ReadsTheButtonClickWithItsDefaults)
{
    const struct {
        const char* input;
        const char* output;
    } cases[] = {
        {R"({"button_click": {"se_id": "click"}})",
         R"({"button_click":{"se_id":"click","volume":1.0,"start_ms":0}})"},
        {R"({"button_click": {"se_id": "click", "volume": 1, "start_ms": 40, "end_ms": 300}})",
         R"({"button_click":{"se_id":"click","volume":1.0,"start_ms":40,"end_ms":300}})"},
        {R"({"button_click": null})", R"({})"},
        {R"({})", R"({})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(written(UiSounds::fromJson(object(c.input)).toJson()), c.output);
    }
}

// The times are checked by JSON type, not by value: 2.0 is whole but still a real, so it fails
// like 100.5. se_id has no default, so an entry with a volume alone fails too.
TEST(UiSounds, MalformedButtonClickFails)
{
    for (const char* input : {
             R"({"button_click": "click"})",
             R"({"button_click": {"volume": 0.5}})",
             R"({"button_click": {"se_id": "click", "start_ms": 100.5}})",
             R"({"button_click": {"se_id": "click", "volume": "loud"}})",
             R"({"button_click": {"se_id": "click", "end_ms": 2.0}})",
         }) {
        SCOPED_TRACE(input);
        EXPECT_THROW(UiSounds::fromJson(object(input)), FormatException);
    }
}

} // namespace
} // namespace velmoria
