/*
 * Builds title logos from JSON and checks where they are centred, whether they are shown and at
 * what scale. The centre is a base point in a 1920 by 1080 frame, named or custom, with the offset
 * added in pixels. Being shown depends on the image path alone, not on whether the file exists.
 */
#include "widgets/title_logo.h"

#include "helpers/qt_printing.h"
#include "models/json_reader.h"

#include <gtest/gtest.h>

namespace velmoria {
namespace {

// The rest of the entry is fixed, so the cases differ only in their logo.
TitleLogo logoOf(const char* logoJson)
{
    Json entry = json::parseObject(R"({"name_ja": "タイトル", "name_en": "Title",
                                       "background": {"image": "assets/backgrounds/title.jpg"}})");
    entry["logo"] = json::parseObject(QByteArray(logoJson));
    return TitleLogo(UiBackgroundConfig::fromJson(entry));
}

TEST(TitleLogo, IsCentredOnItsPositionInAFullHdFrame)
{
    // Top and bottom lie at 0.15 and 0.85 of the height: 162 and 918 of 1080. Unknown names, and
    // custom without a position, fall back to the centre. A custom position without a unit is a
    // ratio: 0.25 of 1080 is 270, and the offset of 5 makes it 275.
    const struct {
        const char* logo;
        QPointF centre;
    } cases[] = {
        {R"({"image": "a.png"})", {960, 540}},
        {R"({"image": "a.png", "position": "top"})", {960, 162}},
        {R"({"image": "a.png", "position": "center"})", {960, 540}},
        {R"({"image": "a.png", "position": "bottom"})", {960, 918}},
        {R"({"image": "a.png", "position": "left"})", {960, 540}},
        {R"({"image": "a.png", "position": "custom"})", {960, 540}},
        {R"({"image": "a.png", "position": "custom",
             "custom_position": {"x": 0.5, "y": 0.25, "unit": "ratio", "alignment": "top_left"}})",
         {960, 270}},
        {R"({"image": "a.png", "position": "custom",
             "custom_position": {"x": 300, "y": 200, "unit": "pixels"}})",
         {300, 200}},
        {R"({"image": "a.png", "position": "top", "offset": {"x": -10, "y": 40}})", {950, 202}},
        {R"({"image": "a.png", "position": "custom", "offset": {"x": 5, "y": 5},
             "custom_position": {"x": 0.5, "y": 0.25}})",
         {965, 275}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logo);
        EXPECT_EQ(logoOf(c.logo).calculatePosition(), c.centre);
    }
}

TEST(TitleLogo, IsShownOnlyWithAnImagePath)
{
    EXPECT_FALSE(TitleLogo().shown());
    // A position and a scale are not enough without an image.
    EXPECT_FALSE(logoOf(R"({"position": "top", "scale": 2})").shown());
    const TitleLogo logo = logoOf(R"({"image": "/mods/logo.png", "scale": 0.5})");
    EXPECT_TRUE(logo.shown());
    EXPECT_EQ(logo.image(), "/mods/logo.png");
    EXPECT_DOUBLE_EQ(logo.scale(), 0.5);
    // The scale is 1 when the entry gives none.
    EXPECT_DOUBLE_EQ(logoOf(R"({"image": "a.png"})").scale(), 1.0);
}

} // namespace
} // namespace velmoria
