#include "helpers/await_task.h"
#include "helpers/fake_platform.h"
#include "helpers/qt_printing.h"
#include "services/storage_service.h"
#include "utils/velmoria_exception.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <csignal>
#include <sys/resource.h>

namespace velmoria {
namespace {

using test::awaitTask;
using test::watchTask;

class StorageServiceTest : public testing::Test {
protected:
    QString velmoriaDir() const { return platform.documentsDirectory() + "/Velmoria"; }
    QString savesDir() const { return velmoriaDir() + "/saves"; }

    void writeFile(const QString& path, const QByteArray& content) const
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QByteArray readFile(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static SaveData save(std::int64_t slot, const QString& name)
    {
        SaveData data;
        data.slotNumber = slot;
        data.saveName = name;
        data.savedAt = TimePoint(std::chrono::seconds(1743465600));
        data.gameVersion = QStringLiteral("1.0.0");
        return data;
    }

    test::FakePlatform platform;
    StorageService storage;
};

TEST_F(StorageServiceTest, MissingOrDamagedSettingsGiveTheDefaultsAndStayUntouched)
{
    EXPECT_EQ(awaitTask(storage.loadSettings()), AppSettings{});
    EXPECT_FALSE(QFile::exists(velmoriaDir() + "/settings.json"));

    for (const QByteArray& damaged : {QByteArray("{\"language\": "), QByteArray("[1]"),
                                      QByteArray(R"({"bgm_volume": "loud"})")}) {
        SCOPED_TRACE(damaged.toStdString());
        writeFile(velmoriaDir() + "/settings.json", damaged);
        EXPECT_EQ(awaitTask(storage.loadSettings()), AppSettings{});
        EXPECT_EQ(readFile(velmoriaDir() + "/settings.json"), damaged);
    }
}

TEST_F(StorageServiceTest, SettingsRoundTripAsCompactJson)
{
    const AppSettings settings = AppSettings{}.copyWith({.language = "en", .bgmVolume = 0.25});
    awaitTask(storage.saveSettings(settings));
    EXPECT_EQ(awaitTask(storage.loadSettings()), settings);
    EXPECT_TRUE(readFile(velmoriaDir() + "/settings.json")
                    .startsWith(R"({"language":"en","text_speed":0.5,)"));
}

TEST_F(StorageServiceTest, LastUsedNamesKeepTheirOrderAndTheOtherSettings)
{
    awaitTask(storage.saveSettings(AppSettings{}.copyWith({.windowWidth = 1600.0})));
    awaitTask(storage.saveLastUsedPlayerName(Gender::male, "山田", "太郎", "たろう"));
    awaitTask(storage.saveLastUsedPlayerName(Gender::female, "佐藤", "花子", ""));
    awaitTask(storage.saveLastUsedPlayerName(Gender::male, "鈴木", "一郎", "いち"));

    const AppSettings stored = awaitTask(storage.loadSettings());
    EXPECT_EQ(stored.windowWidth, 1600.0);
    ASSERT_TRUE(stored.lastUsedPlayerNames.has_value());
    EXPECT_EQ(stored.lastUsedPlayerNames->keys(), (QList<Gender>{Gender::male, Gender::female}));
    EXPECT_EQ(stored.lastUsedPlayerNames->value(Gender::male),
              (LastUsedPlayerName{"鈴木", "一郎", "いち"}));
}

TEST_F(StorageServiceTest, ConcurrentSettingsWritersBothKeepTheirChanges)
{
    // Both writers start before either finishes: each suspends on the platform's answer.
    const auto geometry = watchTask(storage.updateSettings([](const AppSettings& stored) {
        return stored.copyWith(
            {.windowWidth = 1280.0, .windowHeight = 720.0, .windowX = 10.0, .windowY = 20.0});
    }));
    const auto names = watchTask(storage.saveLastUsedPlayerName(Gender::female, "A", "B", "C"));
    const auto language = watchTask(storage.updateSettings(
        [](const AppSettings& stored) { return stored.copyWith({.language = "en"}); }));
    ASSERT_TRUE(
        test::processEventsUntil([&] { return geometry->done && names->done && language->done; }));

    const AppSettings stored = awaitTask(storage.loadSettings());
    EXPECT_EQ(stored.windowX, 10.0);
    EXPECT_EQ(stored.windowHeight, 720.0);
    EXPECT_EQ(stored.language, "en");
    ASSERT_TRUE(stored.lastUsedPlayerNames.has_value());
    EXPECT_EQ(stored.lastUsedPlayerNames->value(Gender::female).nickname, "C");
}

TEST_F(StorageServiceTest, SavesRoundTripAndReplaceTheirFileWhole)
{
    awaitTask(storage.saveSaveData(3, save(3, "first")));
    awaitTask(storage.saveSaveData(3, save(3, "second")));
    const auto loaded = awaitTask(storage.loadSaveData(3));
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->saveName, "second");
    EXPECT_EQ(awaitTask(storage.loadSaveData(4)), std::nullopt);

    awaitTask(storage.saveAutoSave(save(0, "Auto Save")));
    EXPECT_EQ(awaitTask(storage.loadAutoSave())->saveName, "Auto Save");
    EXPECT_TRUE(QFile::exists(savesDir() + "/autosave.json"));
}

TEST_F(StorageServiceTest, AFailedWriteLeavesThePreviousSaveReadable)
{
    awaitTask(storage.saveSaveData(1, save(1, "kept")));
    SaveData large = save(1, QString(20000, u'x'));

    // The file system refuses to grow any file past 4 KiB, so the write breaks off half-way.
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous;
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    EXPECT_THROW(awaitTask(storage.saveSaveData(1, large)), VelmoriaException);
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    const auto loaded = awaitTask(storage.loadSaveData(1));
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->saveName, "kept");
    EXPECT_EQ(QDir(savesDir()).entryList(QDir::Files), QStringList{"save_1.json"});
}

TEST_F(StorageServiceTest, ListsExactlyTheReadableNumberedSlotsOncePerSlot)
{
    awaitTask(storage.saveSaveData(1, save(1, "one")));
    awaitTask(storage.saveSaveData(7, save(7, "seven")));
    awaitTask(storage.saveSaveData(3, save(3, "three")));
    awaitTask(storage.saveAutoSave(save(0, "Auto Save")));
    const QByteArray seven = readFile(savesDir() + "/save_7.json");
    writeFile(savesDir() + "/save_03.json", seven);
    writeFile(savesDir() + "/old_save_7.json", seven);
    writeFile(savesDir() + "/save_7.json.bak", seven);
    writeFile(savesDir() + "/save_99999999999999999999.json", seven);
    writeFile(savesDir() + "/save_4.json", "{broken");
    writeFile(savesDir() + "/notes.txt", "hello");
    QDir().mkpath(savesDir() + "/save_5.json");

    QStringList names;
    for (const SaveData& data : awaitTask(storage.getAllSaveData()))
        names << data.saveName;
    names.sort();
    EXPECT_EQ(names, (QStringList{"one", "seven", "three"}));
}

TEST(StorageSlotNames, AcceptOnlyExactNumberedFileNames)
{
    const struct {
        const char* name;
        std::optional<std::int64_t> slot;
    } cases[] = {
        {"save_1.json", 1},
        {"save_10.json", 10},
        {"save_0.json", 0},
        {"save_007.json", 7},
        {"autosave.json", {}},
        {"old_save_3.json", {}},
        {"save_3.json.tmp", {}},
        {"save_.json", {}},
        {"save_-1.json", {}},
        {"save_1.JSON", {}},
        {"save_99999999999999999999.json", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StorageService::slotOfFileName(QString::fromLatin1(c.name)), c.slot);
    }
}

} // namespace
} // namespace velmoria
