/*
 * Checks how settings are read from JSON, written back and copied with changes. Reading is
 * lenient: an unusable or missing value is replaced or dropped on its own with a warning, while
 * the rest of the file is kept. Most expectations are built by applying a few changes to the
 * default settings and comparing whole objects, so an unintended change in another field also
 * fails. Written text is compared byte for byte, which fixes the order of the keys and the form of
 * the numbers.
 */
#include "helpers/qt_printing.h"
#include "helpers/warning_log.h"
#include "models/app_settings.h"

#include <gtest/gtest.h>

namespace velmoria {

// Lets GoogleTest print settings as JSON in a failure. It is found through the namespace of its
// argument, so it must stay in the namespace of AppSettings and outside the unnamed one below.
void PrintTo(const AppSettings& settings, std::ostream* out)
{
    *out << json::write(settings.toJson()).toStdString();
}

namespace {

Json object(const char* text)
{
    return json::parseObject(QByteArray(text));
}

// The exact text that default settings are written as. Unset window geometry is written as null,
// whereas unset player names leave their key out entirely.
const QByteArray defaultText =
    R"({"language":"ja","text_speed":0.5,"bgm_volume":0.7,"se_volume":0.7,"voice_volume":0.7,)"
    R"("last_selected_mod_ids":[],"window_width":null,"window_height":null,"window_x":null,)"
    R"("window_y":null,"show_event_location_hint":false})";

TEST(AppSettings, ReadsAnEmptyFileAsTheDefaults)
{
    const AppSettings settings = AppSettings::fromJson(Json::object());
    EXPECT_EQ(settings, AppSettings());
    EXPECT_EQ(settings.language, "ja");
    EXPECT_EQ(settings.textSpeed, 0.5);
    EXPECT_EQ(settings.bgmVolume, 0.7);
    EXPECT_EQ(settings.windowWidth, std::nullopt);
    EXPECT_EQ(settings.lastUsedPlayerNames, std::nullopt);
    // Writing and then reading again must both hold, so that saving untouched settings changes
    // nothing at the next start.
    EXPECT_EQ(json::write(settings.toJson()), defaultText);
    EXPECT_EQ(AppSettings::fromJson(object(defaultText)), settings);
}

// The input has its keys in the order in which they are written, so the result can be compared
// with the same bytes. It also holds a negative window position and an empty nickname, both of
// which must survive.
TEST(AppSettings, WritesBackAFullFile)
{
    const QByteArray text =
        R"({"language":"en","text_speed":1.0,"bgm_volume":0.25,"se_volume":0.0,)"
        R"("voice_volume":5.0,"last_selected_mod_ids":["ren_mod","base"],"window_width":1600.0,)"
        R"("window_height":900.0,"window_x":-12.5,"window_y":40.0,"show_event_location_hint":true,)"
        R"("last_used_player_names":{"female":{"family_name":"山田","given_name":"花子",)"
        R"("nickname":"ハナ"},"male":{"family_name":"Aoyama","given_name":"Kei","nickname":""}}})";
    const AppSettings settings = AppSettings::fromJson(json::parseObject(text));
    EXPECT_EQ(settings.language, "en");
    EXPECT_EQ(settings.voiceVolume, 5.0) << "volumes are not range-checked";
    EXPECT_EQ(settings.lastSelectedModIds, (QStringList{"ren_mod", "base"}));
    EXPECT_EQ(settings.windowX, -12.5);
    EXPECT_TRUE(settings.showEventLocationHint);
    ASSERT_TRUE(settings.lastUsedPlayerNames);
    // The stored names are looked up by gender, but their order counts as well: female comes first
    // in the input and must come first again when written.
    EXPECT_EQ(settings.lastUsedPlayerNames->value(Gender::female).givenName, "花子");
    EXPECT_EQ(json::write(settings.toJson()), text);
}

// An integer is widened on reading, so 1 is written back as 1.0. The language is not checked
// against the available tables, and "fr" is kept as it is.
TEST(AppSettings, TakesIntegersAsRealsAndKeepsAnyLanguage)
{
    const AppSettings settings = AppSettings::fromJson(
        object(R"({"text_speed": 1, "window_width": 1280, "language": "fr"})"));
    EXPECT_EQ(settings.textSpeed, 1.0);
    EXPECT_EQ(settings.windowWidth, 1280.0);
    EXPECT_EQ(settings.language, "fr");
    const Json written = settings.toJson();
    EXPECT_EQ(json::write(written["text_speed"]), "1.0");
    EXPECT_EQ(json::write(written["window_width"]), "1280.0");
}

// Each input has one bad value that is checked by name, most of them beside good ones. A bad list
// entry is dropped and its neighbours stay, and a bad name field turns empty while the other two
// are kept. If every entry of the names is bad, the result is an empty map and not an unset one.
TEST(AppSettings, AnUnusableValueCostsThatValueAloneWithAWarningNamingIt)
{
    using Names = OrderedMap<Gender, LastUsedPlayerName>;
    const struct {
        const char* input;
        // The changes from the defaults that survive.
        AppSettings::Changes expected;
        // The key the warning names.
        const char* named;
    } cases[] = {
        {R"({"bgm_volume": "0.5", "se_volume": 0.1})", {.seVolume = 0.1}, "bgm_volume"},
        {R"({"text_speed": true, "language": "en"})", {.language = "en"}, "text_speed"},
        {R"({"language": 5, "text_speed": 1.0})", {.textSpeed = 1.0}, "language"},
        {R"({"last_selected_mod_ids": "base", "language": "en"})",
         {.language = "en"},
         "last_selected_mod_ids"},
        {R"({"last_selected_mod_ids": ["base", 2]})",
         {.lastSelectedModIds = QStringList{"base"}},
         "last_selected_mod_ids[1]"},
        {R"({"last_selected_mod_ids": [null, "ren", {}, "base"]})",
         {.lastSelectedModIds = QStringList{"ren", "base"}},
         "last_selected_mod_ids[0]"},
        {R"({"window_x": "10", "window_y": 20})", {.windowY = 20.0}, "window_x"},
        {R"({"show_event_location_hint": "true", "voice_volume": 0})",
         {.voiceVolume = 0.0},
         "show_event_location_hint"},
        {R"({"show_event_location_hint": 1})", {}, "show_event_location_hint"},
        {R"({"last_used_player_names": [], "window_width": 800})",
         {.windowWidth = 800.0},
         "last_used_player_names"},
        {R"({"last_used_player_names": {"male": "Taro"}})",
         {.lastUsedPlayerNames = Names{}},
         "last_used_player_names.male"},
        {R"({"last_used_player_names": {"female": {"given_name": "Hana"}, "male": null}})",
         {.lastUsedPlayerNames = Names{{Gender::female, {"", "Hana", ""}}}},
         "last_used_player_names.male"},
        // An unusable entry of an unknown gender does not replace the male one it stands for.
        {R"({"last_used_player_names": {"male": {"given_name": "Kei"}, "robot": 1}})",
         {.lastUsedPlayerNames = Names{{Gender::male, {"", "Kei", ""}}}},
         "last_used_player_names.robot"},
        {R"({"last_used_player_names": {"male": {"family_name": "A", "given_name": 1,)"
         R"( "nickname": "C"}}})",
         {.lastUsedPlayerNames = Names{{Gender::male, {"A", "", "C"}}}},
         "last_used_player_names.male.given_name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        // Each case has its own log, since two of them name the same key and each expects a single
        // warning.
        test::WarningLog log;
        AppSettings settings;
        // The variable is declared outside the macro so that the result can still be compared
        // after it.
        EXPECT_NO_THROW(settings = AppSettings::fromJson(object(c.input)));
        EXPECT_EQ(settings, AppSettings().copyWith(c.expected));
        // These short inputs also cause warnings about missing keys, which the words "must be"
        // filter out. The closing quote keeps a search for the list from matching a warning about
        // one of its entries.
        const QStringList warnings =
            test::WarningLog::lines().filter(QStringLiteral("\"%1\" must be").arg(c.named));
        EXPECT_EQ(warnings.size(), 1) << test::WarningLog::lines().join(u'\n').toStdString();
    }
}

// A file is complete when it has the keys that are always written. The player names are not among
// them, so their absence passes without a warning.
TEST(AppSettings, WarnsOfEachMissingKeyThatTheSettingsAreWrittenWith)
{
    {
        // The block ends this log before the second one starts, which keeps the two sets of
        // warnings apart.
        test::WarningLog log;
        AppSettings::fromJson(object(defaultText));
        // Setting a width must not make the file look incomplete, although the other geometry
        // values are still null.
        AppSettings::fromJson(AppSettings().copyWith({.windowWidth = 1.0}).toJson());
        EXPECT_EQ(test::WarningLog::lines(), QStringList());
    }
    // Null means different things by key: for text_speed it counts as missing, but for the window
    // geometry it is the normal unset value. Only window_y is warned about among the four, because
    // its key is not there at all. The warnings come in the order in which the keys are written.
    test::WarningLog log;
    const AppSettings settings = AppSettings::fromJson(
        object(R"({"language": "en", "text_speed": null, "last_selected_mod_ids": ["a"],)"
               R"( "window_width": null, "window_height": null, "window_x": null})"));
    EXPECT_EQ(settings,
              AppSettings().copyWith({.language = "en", .lastSelectedModIds = QStringList{"a"}}));
    EXPECT_EQ(
        test::WarningLog::lines(),
        (QStringList{"Settings: \"text_speed\" is missing; the default is used",
                     "Settings: \"bgm_volume\" is missing; the default is used",
                     "Settings: \"se_volume\" is missing; the default is used",
                     "Settings: \"voice_volume\" is missing; the default is used",
                     "Settings: \"window_y\" is missing; the default is used",
                     "Settings: \"show_event_location_hint\" is missing; the default is used"}));
}

// Genders are matched exactly, so "robot" and "Female" both end up under male, while "other" has
// its own entry. When two keys lead to the same gender the later one wins: "M" under male is
// replaced by the "F" that follows under "Female". Null or missing name fields become empty texts.
TEST(AppSettings, ReadsLastUsedNamesByGenderAndAnUnknownKeyAsMale)
{
    const struct {
        const char* names;
        const char* written;
    } cases[] = {
        {R"({"female": {"family_name": "A"}})",
         R"({"female":{"family_name":"A","given_name":"","nickname":""}})"},
        {R"({})", R"({})"},
        {R"({"other": {"given_name": "O"}, "robot": {"given_name": "R"}})",
         R"({"other":{"family_name":"","given_name":"O","nickname":""},)"
         R"("male":{"family_name":"","given_name":"R","nickname":""}})"},
        {R"({"male": {"given_name": "M"}, "Female": {"given_name": "F"}})",
         R"({"male":{"family_name":"","given_name":"F","nickname":""}})"},
        {R"({"male": {"given_name": null, "nickname": null}})",
         R"({"male":{"family_name":"","given_name":"","nickname":""}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names);
        // The file holds nothing but the names. The other settings take their defaults and play no
        // part in the comparison.
        Json file = Json::object();
        file["last_used_player_names"] = json::parse(QByteArray(c.names));
        const Json written = AppSettings::fromJson(file).toJson();
        // Even an empty object has to be written back. It must not be treated as unset names,
        // which would drop the key.
        ASSERT_TRUE(written.contains("last_used_player_names"));
        EXPECT_EQ(json::write(written["last_used_player_names"]), QByteArray(c.written));
    }
}

// In the set of changes an empty optional means "leave as it is", so a caller names only the
// fields that should differ.
TEST(AppSettings, CopyWithKeepsEverythingNotGiven)
{
    OrderedMap<Gender, LastUsedPlayerName> names;
    names.insert(Gender::male, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    const AppSettings settings = AppSettings().copyWith({.bgmVolume = 0.3,
                                                         .lastSelectedModIds = QStringList{"base"},
                                                         .windowWidth = 1600.0,
                                                         .lastUsedPlayerNames = names,
                                                         .showEventLocationHint = true});
    EXPECT_EQ(settings.bgmVolume, 0.3);
    EXPECT_EQ(settings.windowWidth, 1600.0);
    EXPECT_EQ(settings.lastUsedPlayerNames, names);

    const AppSettings english = settings.copyWith({.language = QStringLiteral("en")});
    // The expected value is made by assigning the one field directly, so comparing whole objects
    // shows that copyWith carried over all the others, names and geometry included.
    AppSettings expected = settings;
    expected.language = QStringLiteral("en");
    EXPECT_EQ(english, expected);

    // None keeps: the geometry and the names cannot be cleared.
    const AppSettings kept =
        settings.copyWith({.windowWidth = std::nullopt, .lastUsedPlayerNames = std::nullopt});
    EXPECT_EQ(kept, settings);
}

} // namespace
} // namespace velmoria
