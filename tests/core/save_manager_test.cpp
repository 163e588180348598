/*
 * Checks that game states survive a trip through numbered save slots and the autosave. SaveManager
 * writes and loads the states, while a separate StorageService reads the same files to check the
 * record around each state, such as its name and game version. Both work in the fake platform's
 * documents directory.
 */
#include "core/engine_fixture.h"
#include "core/save_manager.h"
#include "helpers/await_task.h"
#include "helpers/fake_platform.h"
#include "helpers/qt_printing.h"

#include <gtest/gtest.h>

#include <QFile>

namespace velmoria {
namespace {

using test::awaitTask;

class SaveManagerTest : public testing::Test {
protected:
    SaveManagerTest()
    {
        GameConfig config;
        config.gameVersion = QStringLiteral("2.3.4");
        // Built here because it needs the finished config, hence the optional.
        saves.emplace(StorageService{}, config);
    }

    // What a save reads back as: the selections left are not stored, the day's start counts.
    static GameState game(const QString& location)
    {
        // Both counts are 2 because a loaded state takes its remaining selections from the day's
        // start; with different values it would not equal the saved one.
        return GameState::initial({"mod_a"}, location, test::player(Gender::female), Season::autumn,
                                  DayOfWeek::friday)
            .copyWith({.locationSelectionsRemainingToday = 2, .locationSelectionsAtDayStart = 2});
    }

    test::FakePlatform platform;
    StorageService storage;
    std::optional<SaveManager> saves;
};

TEST_F(SaveManagerTest, ASlotIsWrittenToItsOwnFileAndReadBack)
{
    const GameState park = game("park");
    awaitTask(saves->save(3, park, "Before the festival"));
    EXPECT_TRUE(QFile::exists(platform.documentsDirectory() + "/Velmoria/saves/save_3.json"));

    EXPECT_EQ(awaitTask(saves->load(3)), park);
    // An unused slot gives no state, not an error.
    EXPECT_EQ(awaitTask(saves->load(4)), std::nullopt);

    const std::optional<SaveData> record = awaitTask(storage.loadSaveData(3));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->slotNumber, 3);
    EXPECT_EQ(record->saveName, "Before the festival");
    EXPECT_EQ(record->playTimeSeconds, 0);
    EXPECT_EQ(record->gameVersion, "2.3.4");
    EXPECT_FALSE(record->thumbnail);
}

TEST_F(SaveManagerTest, TheAutosaveIsSlotZeroNamedAutoSaveAndNotAManualSave)
{
    EXPECT_EQ(awaitTask(saves->loadAutoSave()), std::nullopt);
    const GameState home = game("home");
    awaitTask(saves->autoSave(home));
    // With a manual save beside the autosave, a list that included slot 0 would have two entries.
    awaitTask(saves->save(1, game("park"), "One"));

    const std::optional<SaveData> record = awaitTask(storage.loadAutoSave());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->slotNumber, 0);
    EXPECT_EQ(record->saveName, "Auto Save");
    EXPECT_EQ(record->playTimeSeconds, 0);
    EXPECT_EQ(record->gameVersion, "2.3.4");
    EXPECT_EQ(awaitTask(saves->loadAutoSave()), home);

    const QList<SaveData> list = awaitTask(saves->getSaveList());
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].saveName, "One");
}

} // namespace
} // namespace velmoria
