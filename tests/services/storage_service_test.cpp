/*
 * Drives StorageService against a fake platform and compares what its tasks return with the bytes
 * left on disk. The fixture derives the settings and saves paths from the platform's documents
 * directory, so a test can plant damaged files behind the service's back or read back what it
 * wrote. Settings tests cover reading with field-by-field recovery, the backup made on a write
 * over an unreadable file, and overlapping updates. Save tests cover replacement, a write that
 * fails part-way, and which file names count as slots. Tasks are asynchronous, so each one is
 * awaited, or watched while events are processed, before its result is checked.
 */
#include "helpers/await_task.h"
#include "helpers/fake_platform.h"
#include "helpers/qt_printing.h"
#include "helpers/warning_log.h"
#include "models/errors.h"
#include "services/storage_service.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <csignal>
#include <functional>
#include <optional>
#include <sys/resource.h>

namespace velmoria {
namespace {

using test::awaitTask;
using test::watchTask;

class StorageServiceTest : public testing::Test {
protected:
    QString velmoriaDir() const { return platform.documentsDirectory() + "/Velmoria"; }
    QString savesDir() const { return velmoriaDir() + "/saves"; }

    // Creates the parent directory first, because a test may plant a file before the service has
    // made any directory. The ASSERT leaves just this helper, not the calling test. The file is
    // closed by its destructor, so the content is on disk when the helper returns.
    void writeFile(const QString& path, const QByteArray& content) const
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Gives an empty array for a file that cannot be opened as well as for an empty one. Tests
    // that need to tell the two apart also check QFile::exists.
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
        // A fixed instant instead of the clock keeps the saves the same on every run.
        data.savedAt = TimePoint(std::chrono::seconds(1743465600));
        data.gameVersion = QStringLiteral("1.0.0");
        return data;
    }

    // Declared before the service, so it is constructed first and destroyed last.
    test::FakePlatform platform;
    StorageService storage;
};

TEST_F(StorageServiceTest, MissingOrDamagedSettingsGiveTheDefaultsAndStayUntouched)
{
    EXPECT_EQ(awaitTask(storage.loadSettings()), AppSettings{});
    EXPECT_FALSE(QFile::exists(velmoriaDir() + "/settings.json"));

    // Three kinds of damage: JSON that breaks off, valid JSON that is not an object, and an object
    // whose single field has the wrong type. The last also equals the defaults because every other
    // key is absent. The byte comparison below proves that reading does not repair the file.
    for (const QByteArray& damaged : {QByteArray("{\"language\": "), QByteArray("[1]"),
                                      QByteArray(R"({"bgm_volume": "loud"})")}) {
        SCOPED_TRACE(damaged.toStdString());
        writeFile(velmoriaDir() + "/settings.json", damaged);
        EXPECT_EQ(awaitTask(storage.loadSettings()), AppSettings{});
        EXPECT_EQ(readFile(velmoriaDir() + "/settings.json"), damaged);
    }
}

// Every field away from its default, as the game writes it.
const QByteArray fullSettings =
    R"({"language":"en","text_speed":1.0,"bgm_volume":0.25,"se_volume":0.0,"voice_volume":0.5,)"
    R"("last_selected_mod_ids":["ren_mod","base"],"window_width":1600.0,"window_height":900.0,)"
    R"("window_x":-12.5,"window_y":40.0,"show_event_location_hint":true,)"
    R"("last_used_player_names":{"female":{"family_name":"山田","given_name":"花子",)"
    R"("nickname":"ハナ"},"male":{"family_name":"Aoyama","given_name":"Kei","nickname":""}}})";

// The full settings with one key replaced, or removed when the value is none.
QByteArray fullSettingsWith(const char* key, std::optional<Json> value)
{
    Json object = json::parseObject(fullSettings);
    // A null Json() still counts as a value here, so the key stays in the file holding null.
    // Passing std::nullopt is what takes the key out.
    if (value)
        object[key] = *value;
    else
        object.erase(key);
    return json::write(object);
}

TEST_F(StorageServiceTest, ADamagedSettingsFileLosesOnlyWhatIsDamaged)
{
    // Expected results start from this object and then lose one field, so a case fails if the
    // damage spreads to any neighbouring field.
    const AppSettings full = AppSettings::fromJson(json::parseObject(fullSettings));
    const AppSettings defaults;
    using Lose = std::function<void(AppSettings&)>;
    struct Case {
        const char* name;
        QByteArray file;
        // What the full settings lose; nothing for a file read as the defaults.
        std::optional<Lose> lose;
        // A warning line holds this: for a field on reading, for the file on the first write.
        const char* warned;
    };
    // Each row pairs a damaged file with the loss it should cause. The row with one numeric MOD id
    // loses nothing: the file holds ren_mod, 2, base, and dropping index 1 leaves ren_mod, base,
    // which is what the full settings already have. A null or missing key is reported as missing,
    // a wrong type as "must be". The last four rows are unreadable as a whole and have no loss
    // function.
    const Case cases[] = {
        {"language a number", fullSettingsWith("language", 5),
         [&](AppSettings& s) { s.language = defaults.language; }, "\"language\" must be"},
        {"text speed a word", fullSettingsWith("text_speed", "fast"),
         [&](AppSettings& s) { s.textSpeed = defaults.textSpeed; }, "\"text_speed\" must be"},
        {"music volume a word", fullSettingsWith("bgm_volume", "loud"),
         [&](AppSettings& s) { s.bgmVolume = defaults.bgmVolume; }, "\"bgm_volume\" must be"},
        {"effect volume a truth value", fullSettingsWith("se_volume", true),
         [&](AppSettings& s) { s.seVolume = defaults.seVolume; }, "\"se_volume\" must be"},
        {"voice volume a list", fullSettingsWith("voice_volume", Json::array({0.5})),
         [&](AppSettings& s) { s.voiceVolume = defaults.voiceVolume; }, "\"voice_volume\" must be"},
        {"MOD ids a text", fullSettingsWith("last_selected_mod_ids", "base"),
         [](AppSettings& s) { s.lastSelectedModIds.clear(); }, "\"last_selected_mod_ids\" must be"},
        {"one MOD id a number",
         fullSettingsWith("last_selected_mod_ids", Json::array({"ren_mod", 2, "base"})),
         [](AppSettings&) {}, "\"last_selected_mod_ids[1]\" must be"},
        {"window width a word", fullSettingsWith("window_width", "wide"),
         [](AppSettings& s) { s.windowWidth.reset(); }, "\"window_width\" must be"},
        {"window height an object", fullSettingsWith("window_height", Json::object()),
         [](AppSettings& s) { s.windowHeight.reset(); }, "\"window_height\" must be"},
        {"window x a truth value", fullSettingsWith("window_x", false),
         [](AppSettings& s) { s.windowX.reset(); }, "\"window_x\" must be"},
        {"window y a text", fullSettingsWith("window_y", "40"),
         [](AppSettings& s) { s.windowY.reset(); }, "\"window_y\" must be"},
        {"location hint a word", fullSettingsWith("show_event_location_hint", "yes"),
         [](AppSettings& s) { s.showEventLocationHint = false; },
         "\"show_event_location_hint\" must be"},
        {"last used names a list", fullSettingsWith("last_used_player_names", Json::array()),
         [](AppSettings& s) { s.lastUsedPlayerNames.reset(); },
         "\"last_used_player_names\" must be"},
        {"one last used name a text",
         fullSettingsWith("last_used_player_names",
                          json::parse(R"({"female":"花子","male":{"family_name":"Aoyama",)"
                                      R"("given_name":"Kei","nickname":""}})")),
         [](AppSettings& s) { s.lastUsedPlayerNames->remove(Gender::female); },
         "\"last_used_player_names.female\" must be"},
        {"one name part a number",
         fullSettingsWith("last_used_player_names",
                          json::parse(R"({"female":{"family_name":"山田","given_name":"花子",)"
                                      R"("nickname":"ハナ"},"male":{"family_name":"Aoyama",)"
                                      R"("given_name":7,"nickname":""}})")),
         [](AppSettings& s) {
             // Only the given name, written as 7, turns empty; the family name beside it survives,
             // and so does the whole female entry.
             s.lastUsedPlayerNames->insert(Gender::male, {"Aoyama", "", ""});
         },
         "\"last_used_player_names.male.given_name\" must be"},
        {"language missing", fullSettingsWith("language", std::nullopt),
         [&](AppSettings& s) { s.language = defaults.language; }, "\"language\" is missing"},
        {"text speed null", fullSettingsWith("text_speed", Json()),
         [&](AppSettings& s) { s.textSpeed = defaults.textSpeed; }, "\"text_speed\" is missing"},
        {"window x missing", fullSettingsWith("window_x", std::nullopt),
         [](AppSettings& s) { s.windowX.reset(); }, "\"window_x\" is missing"},
        {"not JSON", R"({"language": "en", "text_speed": )", std::nullopt, "kept as"},
        {"a JSON list", "[1, 2]", std::nullopt, "kept as"},
        {"a JSON text", "\"en\"", std::nullopt, "kept as"},
        {"empty", QByteArray(), std::nullopt, "kept as"},
    };
    const QString path = velmoriaDir() + "/settings.json";
    const QString backup = path + ".bak";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier unreadable case leaves a backup behind, which would break the check that
        // reading alone creates none.
        QFile::remove(backup);
        writeFile(path, c.file);
        AppSettings expected = c.lose ? full : AppSettings{};
        if (c.lose)
            (*c.lose)(expected);

        // Created before the first read and alive until the end of the iteration, so it covers
        // both the reads and the write of this case.
        test::WarningLog log;
        const StorageService::SettingsReading reading = awaitTask(storage.readSettings());
        EXPECT_EQ(reading.settings, expected);
        // Reading a second time must give the same result, since the first read has not altered
        // the file.
        EXPECT_EQ(awaitTask(storage.loadSettings()), expected);
        EXPECT_FALSE(QFile::exists(backup)) << "reading alone changes nothing";

        // The first write keeps what was read, and an unreadable file beside it.
        awaitTask(storage.updateSettings([](const AppSettings& stored) { return stored; }));
        // The identity update still rewrites the file, so the damaged value is replaced on disk by
        // the recovered one, in exactly the form toJson and json::write produce.
        EXPECT_EQ(readFile(path), json::write(expected.toJson()));
        // A backup must exist exactly when the file was unreadable as a whole. A file with one bad
        // field is rewritten without one.
        EXPECT_EQ(QFile::exists(backup), !c.lose);
        if (!c.lose) {
            // For the empty file this comparison would also pass without a backup, so the
            // existence check above is what covers that case.
            EXPECT_EQ(readFile(backup), c.file);
        }
        // An unusable field is told by the reading, a file kept aside by the write.
        const QStringList told = reading.problems + test::WarningLog::lines();
        EXPECT_FALSE(told.filter(QLatin1String(c.warned)).isEmpty())
            << told.join(u'\n').toStdString();
    }
}

// Walks through broken, whole and broken again. The backup takes the first broken content,
// survives a write over a readable file, and is then overwritten by the second broken content.
TEST_F(StorageServiceTest, TheBackupOfABrokenSettingsFileIsReplacedOnlyByALaterBrokenFile)
{
    const QString path = velmoriaDir() + "/settings.json";
    const QString backup = path + ".bak";
    const QByteArray first = R"({"language": "en",)";
    writeFile(path, first);
    awaitTask(storage.saveLastUsedPlayerName(Gender::male, "A", "B", "C"));
    EXPECT_EQ(readFile(backup), first);
    // The name is stored even though the file it was added to could not be parsed; the update
    // started from the defaults.
    EXPECT_EQ(awaitTask(storage.loadSettings()).lastUsedPlayerNames->value(Gender::male).nickname,
              "C");

    // The file is whole again: later writes leave the backup alone.
    awaitTask(storage.saveSettings(AppSettings{}.copyWith({.language = "en"})));
    EXPECT_EQ(readFile(backup), first);
    EXPECT_EQ(awaitTask(storage.loadSettings()).language, "en");

    // Valid JSON, but a list instead of an object, which counts as broken just like the truncated
    // text above.
    const QByteArray second = "[\"later\"]";
    writeFile(path, second);
    // saveSettings replaces everything and needs nothing from the old file, yet it must still set
    // the broken content aside first.
    awaitTask(storage.saveSettings(AppSettings{}));
    EXPECT_EQ(readFile(backup), second);
    // The wildcard would also catch numbered backups or temporary files, so exactly one backup and
    // no leftovers are allowed.
    EXPECT_EQ(QDir(velmoriaDir()).entryList({"settings*"}, QDir::Files),
              (QStringList{"settings.json", "settings.json.bak"}));
}

TEST_F(StorageServiceTest, SettingsRoundTripAsCompactJson)
{
    const AppSettings settings = AppSettings{}.copyWith({.language = "en", .bgmVolume = 0.25});
    awaitTask(storage.saveSettings(settings));
    EXPECT_EQ(awaitTask(storage.loadSettings()), settings);
    // Pins the key order and the absence of spaces. The 0.5 is the default text speed, written out
    // although the test never set it.
    EXPECT_TRUE(readFile(velmoriaDir() + "/settings.json")
                    .startsWith(R"({"language":"en","text_speed":0.5,)"));
}

// Male is saved first, then female, then male again. The third call replaces the male value but
// keeps its place, so the keys stay male, female. The window width shows that saving a name merges
// into the stored settings instead of starting afresh.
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

// Guards against lost updates. If each writer applied its change to settings read before the
// others had written, the last one to finish would erase the earlier changes. Each update function
// must therefore receive the result of the update before it.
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
    // The tasks make progress through the event loop, so events are processed until all three
    // report done; a timeout stops the test here instead of comparing half-finished settings.
    ASSERT_TRUE(
        test::processEventsUntil([&] { return geometry->done && names->done && language->done; }));

    const AppSettings stored = awaitTask(storage.loadSettings());
    EXPECT_EQ(stored.windowX, 10.0);
    EXPECT_EQ(stored.windowHeight, 720.0);
    EXPECT_EQ(stored.language, "en");
    ASSERT_TRUE(stored.lastUsedPlayerNames.has_value());
    EXPECT_EQ(stored.lastUsedPlayerNames->value(Gender::female).nickname, "C");
}

// A second save to slot 3 replaces the first. Slot 4 was never written and yields no value instead
// of an exception. The auto save goes to a file of its own, outside the numbered names.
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
    // At 20000 characters the name alone takes the JSON well past the 4096-byte limit set below,
    // while the save already on disk stays small.
    SaveData large = save(1, QString(20000, u'x'));

    // The file system refuses to grow any file past 4 KiB, so the write breaks off half-way.
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // By default SIGXFSZ ends the process. With the signal ignored, the oversized write returns an
    // error that the service can turn into an exception.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous;
    // Only the soft limit drops. The hard limit stays as it was, so the process may raise the soft
    // one again afterwards without special rights.
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    // EXPECT instead of ASSERT, so a failure here still reaches the two lines that restore the
    // limit and the handler. Both are process-wide and would otherwise affect later tests.
    EXPECT_THROW(awaitTask(storage.saveSaveData(1, large)), VelmoriaException);
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    const auto loaded = awaitTask(storage.loadSaveData(1));
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->saveName, "kept");
    // The broken-off write must not leave a partial or temporary file beside the good save.
    EXPECT_EQ(QDir(savesDir()).entryList(QDir::Files), QStringList{"save_1.json"});
}

TEST_F(StorageServiceTest, ListsExactlyTheReadableNumberedSlotsOncePerSlot)
{
    awaitTask(storage.saveSaveData(1, save(1, "one")));
    awaitTask(storage.saveSaveData(7, save(7, "seven")));
    awaitTask(storage.saveSaveData(3, save(3, "three")));
    awaitTask(storage.saveAutoSave(save(0, "Auto Save")));
    // The lookalike files below reuse the content of slot 7, so any of them being listed would
    // show up as an extra "seven".
    const QByteArray seven = readFile(savesDir() + "/save_7.json");
    // Zero-padded, this name also stands for slot 3. The slot must appear once, with the content
    // of save_3.json.
    writeFile(savesDir() + "/save_03.json", seven);
    writeFile(savesDir() + "/old_save_7.json", seven);
    writeFile(savesDir() + "/save_7.json.bak", seven);
    // The number does not fit in 64 bits, so the name belongs to no slot.
    writeFile(savesDir() + "/save_99999999999999999999.json", seven);
    // A valid slot name with unreadable content is left out of the list and must not make the
    // whole listing fail.
    writeFile(savesDir() + "/save_4.json", "{broken");
    writeFile(savesDir() + "/notes.txt", "hello");
    // A directory with a valid save name must not be taken for a save.
    QDir().mkpath(savesDir() + "/save_5.json");

    QStringList names;
    for (const SaveData& data : awaitTask(storage.getAllSaveData()))
        names << data.saveName;
    // Sorting keeps the test independent of the order in which the service returns the slots.
    names.sort();
    EXPECT_EQ(names, (QStringList{"one", "seven", "three"}));
}

// The whole name must match: a prefix, a suffix, a sign, a missing number or an upper-case
// extension gives no slot, and so does a number too large for 64 bits. Leading zeros are accepted,
// so save_007.json gives 7 and two different names can mean the same slot.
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
