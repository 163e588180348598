/*
 * Parses small JSON texts into Location objects and checks what was read, what the queries answer,
 * what is written back and which inputs throw FormatException. The helpers build the input and
 * turn results into plain strings, so table rows can be compared as text. Most background cases go
 * through locationWithBackground, which supplies the other required fields, while tests of the
 * remaining fields hold the background fixed. The writing tests rely on key order, since they
 * compare the serialized text exactly.
 */
#include "helpers/qt_printing.h"
#include "models/location.h"

#include <gtest/gtest.h>

#include <string>

namespace velmoria {
namespace {

Json object(const std::string& text)
{
    return json::parseObject(QByteArray::fromStdString(text));
}

// Serializes without extra spaces, so expected texts must be compact and have their keys in the
// order written.
std::string written(const Json& value)
{
    return json::write(value).toStdString();
}

// Splices the argument in as raw JSON, so it must be a complete JSON value. The id and
// available_times are there because reading fails without them, which leaves the background as the
// only thing a case varies.
Json locationWithBackground(const std::string& background)
{
    return object(R"({"id": "home", "available_times": ["morning"], "background_image": )" +
                  background + "}");
}

// Reduces the per-time images to one comparable string. An unset optional gives "none", which
// keeps it apart from a map that is set but empty, since that would give "{}".
std::string timeOfDayImages(const Location& location)
{
    if (!location.timeOfDayBackgrounds)
        return "none";
    Json images = Json::object();
    for (const auto& [time, path] : *location.timeOfDayBackgrounds)
        images[std::string(enumNameView(time))] = path;
    return written(images);
}

// The plain image comes from spring when spring has one, else from the default part. For example,
// a default of a.png with a spring default of s.png gives s.png, while a spring part with only a
// morning image leaves a.png in place. A default of 5 or a null spring counts as absent, and
// summer is not consulted.
TEST(Location, ReadsEveryFormOfTheBackgroundObject)
{
    const struct {
        const char* background;
        const char* defaultImage;
        const char* timeOfDayImages;
    } cases[] = {
        {R"({"default": "a.png"})", "a.png", "none"},
        // Comments, unknown times and non-text values are skipped.
        {R"({"default": {"default": "a.png", "night": "n.png", "_note": "x", "midnight": "m.png",
                         "evening": 5, "Morning": "M.png"}})",
         "a.png", R"({"night":"n.png"})"},
        {R"({"default": {"default": null, "night": "n.png"}, "spring": {"default": "s.png"}})",
         "s.png", R"({"night":"n.png"})"},
        {R"({"spring": {"default": "s.png", "morning": "m.png"}})", "s.png",
         R"({"morning":"m.png"})"},
        {R"({"default": "a.png", "spring": {"default": "s.png"}})", "s.png", "none"},
        // Spring's per-time images replace the default part's set entirely ...
        {R"({"default": {"default": "a.png", "night": "n.png"}, "spring": {"morning": "m.png"}})",
         "a.png", R"({"morning":"m.png"})"},
        // ... but only when it has any.
        {R"({"default": {"default": "a.png", "night": "n.png"}, "spring": {"_morning": "m.png"}})",
         "a.png", R"({"night":"n.png"})"},
        {R"({"default": 5, "spring": {"default": "s.png"}})", "s.png", "none"},
        {R"({"default": "a.png", "spring": null, "summer": {"default": "x.png"}})", "a.png",
         "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.background);
        const auto location = Location::fromJson(locationWithBackground(c.background));
        EXPECT_EQ(location.backgroundImage, c.defaultImage);
        EXPECT_EQ(timeOfDayImages(location), c.timeOfDayImages);
        // None of the rows has a time_filter key, so the filters must stay unset instead of
        // becoming an empty map.
        EXPECT_FALSE(location.timeFilters.has_value());
    }
}

// Separates two failures: a background that is no object at all, and an object that yields no
// plain image. Per-time images alone are not enough, so a default part with only a night image
// still fails. The inputs also lack available_times, and some lack a proper id, so the background
// has to be checked before those fields for these messages to appear.
TEST(Location, ABackgroundWithoutADefaultImageFailsWithItsMessage)
{
    const QString invalid =
        QStringLiteral(". Expected object with \"default\" or \"spring\" field.");
    const QString missing = QStringLiteral(
        ". Specify \"default\" (string or object with default field) or \"spring.default\".");
    // The id goes into the message as found in the JSON: a missing one prints as null and the
    // number 7 prints as 7, without a type error of its own.
    const struct {
        std::string input;
        QString message;
    } cases[] = {
        {R"({"id": "home", "background_image": "a.png"})",
         "Invalid background_image format in location: home" + invalid},
        {R"({"id": "home", "background_image": null})",
         "Invalid background_image format in location: home" + invalid},
        {R"({"background_image": ["a.png"]})",
         "Invalid background_image format in location: null" + invalid},
        {R"({"id": 7})", "Invalid background_image format in location: 7" + invalid},
        {R"({"id": "home", "background_image": {}})",
         "Missing background image in location: home" + missing},
        {R"({"id": "home", "background_image": {"default": {"night": "n.png"}}})",
         "Missing background image in location: home" + missing},
        {R"({"id": "home", "background_image": {"default": 5, "spring": {"night": "n.png"}}})",
         "Missing background image in location: home" + missing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        // EXPECT_THROW would check only the type, so the exception is caught by hand to compare
        // its text. The explicit failure is needed because a read that succeeds would otherwise
        // pass unnoticed.
        try {
            Location::fromJson(object(c.input));
            ADD_FAILURE() << "read without failing";
        } catch (const FormatException& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

// A plain 5 as the default is skipped elsewhere, but a 5 as the default inside the default or
// spring object throws, and so does a spring part that is a string. Time filters are stricter than
// per-time images: an unknown time or a key like _note fails there instead of being skipped, and
// null is no valid filter.
TEST(Location, MalformedValuesFail)
{
    for (const char* background : {
             R"({"default": {"default": 5}})",
             R"({"spring": "s.png"})",
             R"({"default": "a.png", "spring": {"default": 5}})",
             R"({"default": "a.png", "time_filter": []})",
             R"({"default": "a.png", "time_filter": {"midnight": {}}})",
             R"({"default": "a.png", "time_filter": {"_note": {}}})",
             R"({"default": "a.png", "time_filter": {"night": "dark"}})",
             R"({"default": "a.png", "time_filter": {"night": null}})",
         }) {
        SCOPED_TRACE(background);
        EXPECT_THROW(Location::fromJson(locationWithBackground(background)), FormatException);
    }

    // The background is valid here, so each failure must come from the other fields. The first two
    // entries each leave out one required field; the later ones have id and available_times and
    // spoil a single value. Names of times, days and seasons are matched with case, so "Morning"
    // is refused.
    const std::string background = R"("background_image": {"default": "a.png"})";
    // A name_ja of the wrong type fails even though name could have filled in for it.
    for (const std::string fields : {
             R"("available_times": ["morning"])",
             R"("id": "x")",
             R"("id": "x", "available_times": "morning")",
             R"("id": "x", "available_times": ["Morning"])",
             R"("id": "x", "available_times": [], "available_days": ["Monday"])",
             R"("id": "x", "available_times": [], "name_ja": 5, "name": "n")",
             R"("id": "x", "available_times": [], "bgm": 5)",
             R"("id": "x", "available_times": [], "season_bgm": {"Spring": "a.mp3"})",
             R"("id": "x", "available_times": [], "season_bgm": {"spring": null})",
             R"("id": "x", "available_times": [], "is_custom": "false")",
             R"("id": "x", "available_times": [], "type": "park")",
             R"("id": "x", "available_times": [], "parent_location_id": 1)",
         }) {
        SCOPED_TRACE(fields);
        EXPECT_THROW(Location::fromJson(object("{" + background + ", " + fields + "}")),
                     FormatException);
    }
}

// A text for one language falls back to the shared key when its own key is absent or null. Here
// name_ja is absent and name_en is null, so both become "Cafe", while description_en keeps its own
// text and only description_ja takes the shared one.
TEST(Location, ReadsItsFieldsWithTheSharedNameFallback)
{
    const auto location = Location::fromJson(object(R"({
        "id": "cafe",
        "name": "Cafe",
        "name_en": null,
        "description": "共通",
        "description_en": "A quiet cafe.",
        "background_image": {"default": "assets/backgrounds/cafe.png"},
        "available_times": ["afternoon", "evening"],
        "available_days": ["saturday", "sunday"],
        "season_bgm": {"winter": "bgm/winter.mp3"},
        "is_custom": true,
        "type": "indoor",
        "parent_location_id": "town"
    })"));

    EXPECT_EQ(location.id, "cafe");
    EXPECT_EQ(location.nameJa, "Cafe");
    EXPECT_EQ(location.nameEn, "Cafe");
    EXPECT_EQ(location.descriptionJa, "共通");
    EXPECT_EQ(location.descriptionEn, "A quiet cafe.");
    EXPECT_EQ(location.availableTimes,
              (QList<TimeOfDay>{TimeOfDay::afternoon, TimeOfDay::evening}));
    // Music for a single season does not fill in the general bgm.
    EXPECT_FALSE(location.bgm.has_value());
    EXPECT_TRUE(location.isCustom);
    EXPECT_EQ(location.type, LocationType::indoor);
    EXPECT_EQ(location.parentLocationId, "town");

    // With only the required fields, texts are empty strings, the type is outdoor and the custom
    // flag is false.
    const auto plain = Location::fromJson(locationWithBackground(R"({"default": "a.png"})"));
    EXPECT_EQ(plain.nameJa, "");
    EXPECT_EQ(plain.descriptionEn, "");
    EXPECT_EQ(plain.type, LocationType::outdoor);
    EXPECT_FALSE(plain.isCustom);
}

// Checks both steps of each lookup: the specific entry if there is one, else the plain value.
// Night finds n.png but morning gets a.png; spring finds s.mp3 but summer gets b.mp3.
TEST(Location, QueriesFallBackToThePlainValues)
{
    const auto location = Location::fromJson(object(R"({
        "id": "park", "available_times": ["morning"], "available_days": [],
        "background_image": {"default": {"default": "a.png", "night": "n.png"}},
        "bgm": "b.mp3", "season_bgm": {"spring": "s.mp3"}
    })"));

    EXPECT_EQ(location.getBackgroundImage(TimeOfDay::night), "n.png");
    EXPECT_EQ(location.getBackgroundImage(TimeOfDay::morning), "a.png");
    EXPECT_EQ(location.getBgm(Season::spring), "s.mp3");
    EXPECT_EQ(location.getBgm(Season::summer), "b.mp3");
    // An empty list of days means no day at all, unlike an absent list, which the last block shows
    // to mean every day.
    EXPECT_FALSE(location.isAvailableOnDay(DayOfWeek::monday));

    const auto plain = Location::fromJson(object(R"({
        "id": "park", "available_times": ["morning"], "available_days": ["friday"],
        "background_image": {"default": "a.png"}, "season_bgm": {"spring": "s.mp3"}
    })"));
    EXPECT_EQ(plain.getBackgroundImage(TimeOfDay::night), "a.png");
    // With no summer entry and no general bgm there is nothing to fall back to, so the result is
    // an empty optional.
    EXPECT_FALSE(plain.getBgm(Season::summer).has_value());
    EXPECT_TRUE(plain.isAvailableOnDay(DayOfWeek::friday));
    EXPECT_FALSE(plain.isAvailableOnDay(DayOfWeek::monday));

    const auto everyDay = Location::fromJson(locationWithBackground(R"({"default": "a.png"})"));
    for (const DayOfWeek day : enumValues<DayOfWeek>())
        EXPECT_TRUE(everyDay.isAvailableOnDay(day));
}

// The shape written depends on the time filters. Without them the image goes under "default", as a
// plain string or, with per-time images, as an object. With them it goes under "spring", even if
// it was read from "default". Per-time images keep their input order, night before evening, and an
// empty filter object stays empty.
TEST(Location, WritesTheBackgroundInTheShapeThatReadsBackTheSame)
{
    const char* filter = R"({"color":"#000080","intensity":0.5,"brightness":0.7})";
    const struct {
        std::string background;
        std::string written;
    } cases[] = {
        {R"({"default": "a.png"})", R"({"default":"a.png"})"},
        {R"({"default": {"default": "a.png", "night": "n.png", "evening": "e.png"}})",
         R"({"default":{"default":"a.png","night":"n.png","evening":"e.png"}})"},
        {R"({"default": "a.png", "time_filter": {"night": )" + std::string(filter) + "}}",
         R"({"spring":{"default":"a.png"},"time_filter":{"night":)" + std::string(filter) + "}}"},
        {R"({"spring": {"default": "s.png", "night": "n.png"}, "time_filter": {"night": )" +
             std::string(filter) + R"(, "evening": {}}})",
         R"({"spring":{"default":"s.png","night":"n.png"},"time_filter":{"night":)" +
             std::string(filter) + R"(,"evening":{}}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.background);
        const Json first = Location::fromJson(locationWithBackground(c.background)).toJson();
        EXPECT_EQ(written(first.at("background_image")), c.written);
        // The second read starts from the written form, so this catches a shape that the reader
        // would take differently, even where the first output looks as expected.
        EXPECT_EQ(written(Location::fromJson(first).toJson()), written(first));
    }
}

// The shared name is not written back; its value appears under both name_ja and name_en. Absent
// descriptions are written as empty strings, while the null parent gets no key. Seasons keep the
// input order, winter before spring, so sorting them would break this comparison.
TEST(Location, WritesTheResolvedTextsAndOptionalKeysOnlyWhenSet)
{
    const auto location = Location::fromJson(object(R"({
        "id": "school", "name": "学校", "parent_location_id": null,
        "background_image": {"default": "s.png"}, "available_times": ["morning", "afternoon"],
        "available_days": ["monday"], "bgm": "b.mp3",
        "season_bgm": {"winter": "w.mp3", "spring": "s.mp3"},
        "type": "school"
    })"));

    EXPECT_EQ(
        written(location.toJson()),
        R"({"id":"school","name_ja":"学校","name_en":"学校","description_ja":"","description_en":"",)"
        R"("background_image":{"default":"s.png"},"available_times":["morning","afternoon"],)"
        R"("available_days":["monday"],"bgm":"b.mp3",)"
        R"("season_bgm":{"winter":"w.mp3","spring":"s.mp3"},)"
        R"("is_custom":false,"type":"school"})");
}

} // namespace
} // namespace velmoria
