/*
 * Runs SystemLoader against a temporary asset root and checks which configuration problems are
 * fatal and which fall back to built-in values. The fixture redirects the process-wide asset root,
 * and tests fill it with shipped files, edited copies or raw text. A broken or missing
 * game_config.json must stop loading with a fixed message, so tests that load the whole system
 * data put a valid one in place first. Problems in the other files are expected to cost just the
 * table, list or section they affect. The remaining tests load the shipped files themselves and
 * count how often each one is opened.
 */
#include "helpers/await_task.h"
#include "helpers/file_open_counter.h"
#include "helpers/qt_printing.h"
#include "helpers/test_paths.h"
#include "models/errors.h"
#include "platform/asset_root.h"
#include "services/system_loader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

namespace velmoria {
namespace {

using test::awaitTask;

const QString sourceDir = test::sourceDir();
const QString fatalPrefix =
    QStringLiteral("Failed to load game_config.json. This file is required to run the game: ");

// Reads from the source tree, not from the current asset root, so it returns the shipped content
// even while the fixture points the root elsewhere.
Json readShipped(const QString& name)
{
    QFile file(sourceDir + "/assets/configs/" + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return json::parse(file.readAll());
}

// A temporary asset root holding the configuration files a test writes.
class SystemLoaderTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The asset root is shared by the whole process, so the old value is kept for TearDown to
        // put back.
        previousRoot_ = assetRoot();
        setAssetRoot(root_.path());
        // The directory starts empty: every configuration file is missing until the test writes
        // it.
        QDir().mkpath(root_.path() + "/assets/configs");
    }
    // Runs before the members are destroyed, so the root has already moved away when the temporary
    // directory is deleted.
    void TearDown() override { setAssetRoot(previousRoot_); }

    void write(const QString& name, const QByteArray& content)
    {
        QFile file(root_.path() + "/assets/configs/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // Serialises and hands over to the overload above. Raw or deliberately broken text has to be
    // passed as a QByteArray, since a bare literal could convert to either type.
    void write(const QString& name, const Json& content) { write(name, json::write(content)); }

    // The shipped game configuration with its times of day rewired.
    void writeGameConfig(const std::function<void(Json& times)>& change)
    {
        Json config = readShipped("game_config.json");
        // The callback edits the array in place inside the copy. Everything else stays as shipped,
        // so a failure can be traced to that edit alone.
        change(config["time_of_day_configs"]);
        write("game_config.json", config);
    }

    // Turns the outcome into text: the message of the VelmoriaException, or an empty string when
    // loading succeeded. Exceptions of other types pass through and fail the test.
    QString fatalMessage()
    {
        try {
            awaitTask(loader.loadGameConfig());
        } catch (const VelmoriaException& e) {
            return e.message();
        }
        return {};
    }

    SystemLoader loader;

private:
    QTemporaryDir root_;
    QString previousRoot_;
};

// Returns a reference to the first entry for the given time, so callers can rewire it in place.
// Inserting into or erasing from the array may invalidate that reference.
Json& entryFor(Json& times, const char* time)
{
    for (Json& entry : times)
        if (entry["time_of_day"] == time)
            return entry;
    // A misspelt or absent time fails the test loudly instead of leaving the configuration
    // unchanged.
    throw std::runtime_error("no such entry");
}

TEST_F(SystemLoaderTest, RefusesABrokenGameConfigurationWithTheFatalMessage)
{
    // Each row edits the shipped times of day and names the cause that must appear after the fatal
    // prefix. The last row writes 20.0 for an hour: the value is whole, but a real number is still
    // refused where an integer is required.
    const struct {
        const char* name;
        std::function<void(Json&)> change;
        const char* cause;
    } cases[] = {
        {"missing night",
         [](Json& times) {
             for (auto it = times.begin(); it != times.end(); ++it)
                 if ((*it)["time_of_day"] == "night") {
                     // Whoever followed night now follows evening, so only night is missing.
                     times.erase(it);
                     // Erasing invalidates the iterator, so the loop must end here.
                     break;
                 }
         },
         "Exception: Not all time of day configs are defined. Missing: {TimeOfDay.night}"},
        {"two cycles of four",
         [](Json& times) {
             // Every time is followed by exactly one other here, so only walking the chain reveals
             // that it closes after four steps instead of eight.
             const char* order[] = {"earlyMorning", "morning", "afternoon",       "evening",
                                    "night",        "dayEnd",  "beforeDayChange", "afterDayChange"};
             // Links each half to itself. For i = 3 the index is 0 + 4 % 4 = 0, so evening leads
             // back to earlyMorning; for i = 7 it is 4 + 8 % 4 = 4, so afterDayChange leads back
             // to night.
             for (int i = 0; i < 8; ++i)
                 entryFor(times, order[i])["next_time_of_day"] = order[(i / 4) * 4 + (i + 1) % 4];
         },
         "Exception: Time of day cycle is invalid: TimeOfDay.earlyMorning"},
        {"a time following two others",
         [](Json& times) { entryFor(times, "morning")["next_time_of_day"] = "morning"; },
         "Exception: Time of day cycle is invalid: TimeOfDay.earlyMorning"},
        {"first of two entries breaks the cycle",
         [](Json& times) {
             // A copy of the evening entry that points to itself goes in front of the good one.
             // The first entry for a time is the one that counts, so the cycle breaks although a
             // correct entry follows.
             Json broken = entryFor(times, "evening");
             broken["next_time_of_day"] = "evening";
             times.insert(times.begin(), broken);
         },
         "Exception: Time of day cycle is invalid: TimeOfDay.earlyMorning"},
        {"an integer written as a real",
         [](Json& times) { entryFor(times, "night")["start_hour"] = 20.0; },
         "\"start_hour\" must be an integer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeGameConfig(c.change);
        const QString message = fatalMessage();
        EXPECT_TRUE(message.startsWith(fatalPrefix)) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.cause))) << message.toStdString();
    }
    // The night case, word for word.
    writeGameConfig(cases[0].change);
    // Uses the first row of the table, which therefore has to stay the missing-night case. Full
    // equality also rules out extra text that the contains check above would let through.
    EXPECT_EQ(fatalMessage(), fatalPrefix +
                                  "Exception: Not all time of day configs are defined. Missing: "
                                  "{TimeOfDay.night}");

    // With the file gone the prefix stays the same and the cause becomes the failed read. Loading
    // the whole system data must fail as well, not fall back.
    QFile::remove(QDir(assetRoot()).filePath("assets/configs/game_config.json"));
    EXPECT_TRUE(
        fatalMessage().startsWith(fatalPrefix + "Exception: Failed to read JSON from assets: "));
    EXPECT_THROW(awaitTask(loader.loadSystemData()), VelmoriaException);
}

TEST_F(SystemLoaderTest, AcceptsAnySingleCycleAndIgnoresALaterDuplicate)
{
    writeGameConfig([](Json& times) {
        // A different order of the eight, still one cycle.
        const char* order[] = {"night",  "morning",   "beforeDayChange", "earlyMorning",
                               "dayEnd", "afternoon", "afterDayChange",  "evening"};
        // The modulo closes the ring: for i = 7 the index is 8 % 8 = 0, so evening leads to night.
        for (int i = 0; i < 8; ++i)
            entryFor(times, order[i])["next_time_of_day"] = order[(i + 1) % 8];
        // The counterpart of the duplicate placed in front in the test above: appended at the end,
        // the self-referring evening entry is ignored.
        Json duplicate = entryFor(times, "evening");
        duplicate["next_time_of_day"] = "evening";
        times.push_back(duplicate);
    });
    // An empty message means that loading threw nothing.
    EXPECT_EQ(fatalMessage(), QString());
}

TEST_F(SystemLoaderTest, EveryOtherFileFallsBackToItsBuiltInValues)
{
    // The one file without a fallback. The other four are left missing on purpose.
    write("game_config.json", readShipped("game_config.json"));

    const SystemData data = awaitTask(loader.loadSystemData());
    // Stops the test on a wrong count, because the checks below index up to 4.
    ASSERT_EQ(data.locations.size(), 5);
    EXPECT_EQ(data.locations[1].id, "my_room_male");
    EXPECT_EQ(data.locations[1].parentLocationId, "home");
    EXPECT_EQ(data.locations[4].availableTimes.size(), 4);
    EXPECT_EQ(data.locations[3].backgroundImage, "assets/backgrounds/school.png");
    EXPECT_EQ(data.playerConfig.getDefaultNames(Gender::female)->givenNameJa, "花子");
    EXPECT_EQ(data.playerConfig.getInitialLocation(Gender::male), "my_room_male");
    EXPECT_TRUE(data.backgroundConfigs.uiBackgrounds.isEmpty());
    EXPECT_TRUE(data.backgroundConfigs.placeholderBackgrounds.isEmpty());
    EXPECT_FALSE(data.uiSounds.has_value());
    EXPECT_EQ(data.staffRollConfig.gameTitleJa, "ヴェルモリア");
    EXPECT_TRUE(data.staffRollConfig.sections.isEmpty());
    // Compared as written JSON, which covers each value that toJson writes without listing them
    // here.
    EXPECT_EQ(json::write(data.uiConfig.toJson()), json::write(UiConfig{}.toJson()));
}

// The fade defaults the audio service and the screens use come from the one read of the UI
// configuration: a key absent or null keeps its built-in value, a section or a file that cannot
// be read leaves all of them.
TEST_F(SystemLoaderTest, TheFadeDefaultsComeFromTheUiConfigurationOrTheBuiltInValues)
{
    struct Fades {
        double bgmIn, bgmOut, seIn, seOut, voiceIn, voiceOut;
    };
    // Music fades in over 0.3 and out over 0.5; effects and voices have no fade.
    constexpr Fades builtIn{0.3, 0.5, 0.0, 0.0, 0.0, 0.0};
    struct Case {
        const char* name;
        std::optional<QByteArray> file;
        Fades expected;
    };
    // In the first row the integer 1 is read as 1.0, the absent music fade-out keeps 0.5 and the
    // null voice fade-in keeps 0.0. In the third row a single bad value discards the whole
    // section, so even the valid 2 for the music fade-in gives way to 0.3.
    const Case cases[] = {
        {"keys given, absent or null",
         R"({"audio_fade_config": {"default_bgm_fade_in": 1, "default_se_fade_out": 0.25,
             "default_voice_fade_in": null}})",
         {1.0, 0.5, 0.0, 0.25, 0.0, 0.0}},
        {"every key",
         R"({"audio_fade_config": {"default_bgm_fade_in": 0.1,
             "default_bgm_fade_out": 0.2, "default_se_fade_in": 0.3, "default_se_fade_out": 0.4,
             "default_voice_fade_in": 0.5, "default_voice_fade_out": 0.6}})",
         {0.1, 0.2, 0.3, 0.4, 0.5, 0.6}},
        {"a value that is no number", R"({"audio_fade_config": {"default_bgm_fade_in": 2,
             "default_se_fade_in": "slow"}})",
         builtIn},
        {"no file", std::nullopt, builtIn},
        {"not JSON", "{", builtIn},
        {"not an object", "[1]", builtIn},
        {"no section", R"({"text_speed": {}})", builtIn},
        {"null section", R"({"audio_fade_config": null})", builtIn},
        {"section not an object", R"({"audio_fade_config": [0.1]})", builtIn},
    };
    write("game_config.json", readShipped("game_config.json"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the file of the previous row; otherwise the "no file" row would read the one
        // before it.
        QFile::remove(assetRoot() + "/assets/configs/ui_config.json");
        if (c.file)
            write("ui_config.json", *c.file);
        const AudioFadeConfig fades = awaitTask(loader.loadSystemData()).uiConfig.audioFadeConfig;
        EXPECT_DOUBLE_EQ(fades.defaultBgmFadeIn, c.expected.bgmIn);
        EXPECT_DOUBLE_EQ(fades.defaultBgmFadeOut, c.expected.bgmOut);
        EXPECT_DOUBLE_EQ(fades.defaultSeFadeIn, c.expected.seIn);
        EXPECT_DOUBLE_EQ(fades.defaultSeFadeOut, c.expected.seOut);
        EXPECT_DOUBLE_EQ(fades.defaultVoiceFadeIn, c.expected.voiceIn);
        EXPECT_DOUBLE_EQ(fades.defaultVoiceFadeOut, c.expected.voiceOut);
    }
}

TEST_F(SystemLoaderTest, ABrokenEntryLeavesTheWholeTableOrListAtItsFallback)
{
    Json locations = readShipped("locations.json");
    // Guards the index 2 used below, which would be invalid in a shorter list.
    ASSERT_GE(locations["locations"].size(), 3u);
    // One incomplete record must discard the whole list: the result is the five built-in
    // locations, not the shipped ones minus one.
    locations["locations"][2].erase("background_image");
    write("locations.json", locations);
    EXPECT_EQ(awaitTask(loader.loadDefaultLocations()).size(), 5);

    Json gameConfig = readShipped("game_config.json");
    // In this table a text under "_comment" is skipped, so only the "default" entry remains.
    gameConfig["background_fallback"] = Json::parse(
        R"({"_comment": "shown when nothing else is", "default": {"type": "gradient", "colors": ["#000000", "#333333"]}})");
    write("game_config.json", gameConfig);
    const auto fallback = awaitTask(loader.loadFallbackBackgrounds());
    EXPECT_EQ(fallback.keys(), QStringList{"default"});

    Json uiConfig = readShipped("ui_config.json");
    // In the UI backgrounds, by contrast, a text entry breaks the table and leaves it empty. The
    // placeholder backgrounds come from the same file and must survive.
    uiConfig["ui_backgrounds"]["_comment"] = "not an object";
    write("ui_config.json", uiConfig);
    EXPECT_TRUE(awaitTask(loader.loadUiBackgrounds()).isEmpty());
    EXPECT_FALSE(awaitTask(loader.loadPlaceholderBackgrounds()).isEmpty());

    // The object is never closed, so the file does not parse and the built-in thank-you title is
    // used.
    write("staff_roll.json", QByteArray("{\"sections\": [1]"));
    EXPECT_EQ(awaitTask(loader.loadStaffRoll()).thankYouTitleEn, "Thank you");
}

// The MOD validator knows the ids the file lists, even where the records fall back to the
// built-in locations; a list that cannot be read leaves none known.
TEST_F(SystemLoaderTest, ListsTheLocationIdsOfTheFileForTheModValidator)
{
    write("game_config.json", readShipped("game_config.json"));
    // Loads everything again on each call, so it sees whatever the test wrote last.
    const auto listed = [this] { return awaitTask(loader.loadSystemData()).listedLocationIds; };
    // Without a file no ids are listed, even though the built-in locations are in use.
    EXPECT_EQ(listed(), QStringList());

    Json locations = readShipped("locations.json");
    QStringList shippedIds;
    for (const Json& location : locations["locations"])
        shippedIds.append(QString::fromStdString(location["id"].get<std::string>()));
    write("locations.json", locations);
    EXPECT_EQ(listed(), shippedIds);

    // The records now fall back to the five built-in ones, while the id of the damaged entry is
    // still listed with the others.
    locations["locations"][2].erase("background_image");
    write("locations.json", locations);
    EXPECT_EQ(awaitTask(loader.loadSystemData()).locations.size(), 5);
    EXPECT_EQ(listed(), shippedIds);

    // One entry without an id empties the whole list instead of shortening it by one.
    locations["locations"][2].erase("id");
    write("locations.json", locations);
    EXPECT_EQ(listed(), QStringList());
    // A number where the list belongs also counts as no known ids.
    write("locations.json", Json{{"locations", 5}});
    EXPECT_EQ(listed(), QStringList());
}

// Works without the fixture and points the asset root at the source tree itself.
TEST(SystemLoaderShipped, LoadsTheShippedConfigurationWithoutFallingBack)
{
    const QString previousRoot = assetRoot();
    setAssetRoot(sourceDir);
    SystemLoader loader;
    const SystemData data = awaitTask(loader.loadSystemData());
    // Restored before the checks, so a failing ASSERT cannot leave the root redirected for later
    // tests.
    setAssetRoot(previousRoot);

    EXPECT_EQ(data.locations.size(), qsizetype(readShipped("locations.json")["locations"].size()));
    // The built-in UI backgrounds are empty and the built-in UI sounds absent, so finding content
    // here shows that it came from the files.
    EXPECT_FALSE(data.backgroundConfigs.uiBackgrounds.isEmpty());
    EXPECT_FALSE(data.backgroundConfigs.fallbackBackgrounds.isEmpty());
    ASSERT_TRUE(data.uiSounds.has_value());
    EXPECT_TRUE(data.uiSounds->buttonClick.has_value());
    // The shipped title differs from the built-in one, which makes a silent fallback visible.
    EXPECT_NE(data.staffRollConfig.gameTitleJa, SystemLoader::builtInStaffRoll().gameTitleJa);
}

// Each configuration file is read once, whatever number of sections it serves.
TEST_F(SystemLoaderTest, LoadingEverythingOpensEachFileOnce)
{
    const QStringList names{"game_config.json", "locations.json", "player_config.json",
                            "ui_config.json", "staff_roll.json"};
    std::vector<std::unique_ptr<test::FileOpenCounter>> counters;
    for (const QString& name : names) {
        // Copied before its counter is created, so the file exists when watching starts and the
        // copying itself is not counted.
        QFile::copy(sourceDir + "/assets/configs/" + name, assetRoot() + "/assets/configs/" + name);
        counters.push_back(
            std::make_unique<test::FileOpenCounter>(assetRoot() + "/assets/configs/" + name));
        // Without a working watch the count would say nothing about the loader, so the test stops
        // here.
        ASSERT_TRUE(counters.back()->watching());
    }

    const SystemData data = awaitTask(loader.loadSystemData());

    // Shows that the fallback backgrounds were really taken from game_config.json, so its single
    // open served more than the times of day.
    EXPECT_FALSE(data.backgroundConfigs.fallbackBackgrounds.isEmpty());
    // Counters were added in the order of the names, so the same index finds the file to report.
    for (std::size_t i = 0; i < counters.size(); ++i)
        EXPECT_EQ(counters[i]->opens(), 1) << names[qsizetype(i)].toStdString();
}

} // namespace
} // namespace velmoria
