/*
 * Checks that SettingsProvider keeps three places in step: the settings it holds, the settings
 * file and the volumes of the AudioService. Tests write through the provider and then read the
 * file back through storage, at times with another writer in between, with several writes under
 * way or with a write that fails. The audio service is handed over as a function that may return
 * null, so the provider can also be tested without one. Nothing is read from the file until
 * loadSettings is awaited.
 */
#include "helpers/await_task.h"
#include "helpers/fake_platform.h"
#include "helpers/fake_scheduler.h"
#include "helpers/qt_printing.h"
#include "helpers/task_outcome.h"
#include "providers/settings_provider.h"
#include "services/audio_content.h"
#include "services/audio_service.h"

#include <gtest/gtest.h>

namespace velmoria {
namespace {

using test::awaitTask;

// Answers every lookup with nothing, which is enough to build an AudioService whose volumes can be
// set and read without any music.
class NoContent : public AudioContent {
public:
    std::optional<QString> modFolderForCharacter(const QString&) const override { return {}; }
    std::optional<BgmMetadata> characterBgm(const QString&, const QString&) const override
    {
        return {};
    }
    QStringList allModFolders() const override { return {}; }
    std::optional<QString> locationBgm(const QString&, Season) const override { return {}; }
};

// How many times a provider announced a change.
struct ChangeCounter {
    // The connection keeps a pointer to this object, so a counter has to stay where it was built.
    // It counts from its construction on, which is why tests create it after the calls they don't
    // want counted.
    explicit ChangeCounter(SettingsProvider& provider)
    {
        QObject::connect(&provider, &SettingsProvider::changed, [this] { ++count_; });
    }
    int count() const { return count_; }

private:
    int count_ = 0;
};

// Members are built in the order declared, so the scheduler and the content have to stand before
// the audio service that receives them.
class SettingsProviderTest : public testing::Test {
protected:
    test::FakePlatform platform;
    test::FakeScheduler scheduler;
    NoContent content;
    AudioService audio{scheduler, content};
    StorageService storage;
};

TEST_F(SettingsProviderTest, StartsWithTheDefaultsAndLoadsTheFile)
{
    awaitTask(storage.saveSettings(AppSettings{}.copyWith({.language = "en", .bgmVolume = 0.2})));
    SettingsProvider provider(storage, [this] { return &audio; });
    // The file already says "en", but building a provider does not read it, so the default still
    // shows.
    EXPECT_EQ(provider.language(), "ja");
    ChangeCounter changed(provider);

    awaitTask(provider.loadSettings());

    EXPECT_EQ(provider.language(), "en");
    EXPECT_EQ(provider.bgmVolume(), 0.2);
    EXPECT_EQ(audio.bgmVolume(), 0.2);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(SettingsProviderTest, PushesOnlyTheVolumesThatChanged)
{
    SettingsProvider provider(storage, [this] { return &audio; });
    // Set behind the provider's back to values its settings do not hold. Pushing every volume on
    // each update would overwrite 0.11 and 0.12 and so be noticed.
    audio.setBgmVolume(0.11);
    audio.setVoiceVolume(0.12);
    ChangeCounter changed(provider);

    awaitTask(provider.updateSettings(provider.settings().copyWith({.textSpeed = 0.9})));
    EXPECT_EQ(audio.bgmVolume(), 0.11);
    awaitTask(provider.updateSettings(provider.settings().copyWith({.seVolume = 0.3})));
    EXPECT_EQ(audio.seVolume(), 0.3);
    EXPECT_EQ(audio.bgmVolume(), 0.11);
    EXPECT_EQ(audio.voiceVolume(), 0.12);
    EXPECT_EQ(changed.count(), 2);
    // The second update was built from the provider's current settings, so the text speed of the
    // first is still in the file.
    EXPECT_EQ(awaitTask(storage.loadSettings()).textSpeed, 0.9);
}

TEST_F(SettingsProviderTest, SavesWithoutAudioBeforeStartUp)
{
    // A null audio service means there is nobody to push the volume to. The change is still saved
    // and announced.
    SettingsProvider provider(storage, [] { return nullptr; });
    ChangeCounter changed(provider);
    awaitTask(provider.updateSettings(provider.settings().copyWith({.bgmVolume = 0.5})));
    EXPECT_EQ(awaitTask(storage.loadSettings()).bgmVolume, 0.5);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(SettingsProviderTest, KeepsWhatOtherWritersStored)
{
    SettingsProvider provider(storage, [] { return nullptr; });
    awaitTask(provider.loadSettings());
    // The new-game screen and the close handler write the file behind the holder's back.
    awaitTask(storage.saveLastUsedPlayerName(Gender::female, "佐藤", "花子", "はな"));
    awaitTask(storage.updateSettings(
        [](const AppSettings& s) { return s.copyWith({.windowWidth = 1600.0, .windowX = 40.0}); }));

    // The provider loaded its settings before the two writes above and knows nothing of them. It
    // has to apply just its own change to what the file holds now; writing its whole copy would
    // drop the window width of 1600 and the player's name.
    awaitTask(provider.setLanguage("en"));
    awaitTask(provider.setShowEventLocationHint(true));

    const AppSettings stored = awaitTask(storage.loadSettings());
    EXPECT_EQ(stored.language, "en");
    EXPECT_TRUE(stored.showEventLocationHint);
    EXPECT_EQ(stored.windowWidth, 1600.0);
    EXPECT_EQ(stored.windowX, 40.0);
    ASSERT_TRUE(stored.lastUsedPlayerNames.has_value());
    EXPECT_EQ(stored.lastUsedPlayerNames->value(Gender::female).givenName, "花子");
}

enum class Change { language, hint, textSpeed };

// Starts the change and returns its task without waiting, so that a caller can have several under
// way at once.
QCoro::Task<> make(SettingsProvider& provider, Change change)
{
    switch (change) {
    case Change::language:
        return provider.setLanguage("en");
    case Change::hint:
        return provider.setShowEventLocationHint(true);
    case Change::textSpeed:
        break;
    }
    // The copy is made from the settings held at the time of the call, so it carries along the
    // changes made just before it.
    return provider.updateSettings(provider.settings().copyWith({.textSpeed = 0.25}));
}

// Each write waits for the paths channel, whose answer is queued: every change below is made
// while the first is being written, and the later writes wait for the settings lock. No write
// may take a change back, in the file or in the holder, and each announcement shows what the
// file then holds.
TEST_F(SettingsProviderTest, AChangeMadeWhileAnotherIsWrittenIsNeitherLostNorUndone)
{
    const struct {
        const char* name;
        std::vector<Change> changes;
    } cases[] = {
        {"language, then the hint", {Change::language, Change::hint}},
        {"hint, then the language", {Change::hint, Change::language}},
        {"language, hint and text speed", {Change::language, Change::hint, Change::textSpeed}},
        {"text speed, then the language", {Change::textSpeed, Change::language}},
    };
    const QString file = platform.documentsDirectory() + "/Velmoria/settings.json";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the defaults back into the file, so that a change from the case before cannot pass
        // for one of this case.
        awaitTask(storage.saveSettings(AppSettings{}));
        SettingsProvider provider(storage, [] { return nullptr; });
        awaitTask(provider.loadSettings());
        const auto made = [&c](Change change) {
            return std::ranges::find(c.changes, change) != c.changes.end();
        };
        // Changes outside the case are expected at their defaults, so this catches a value that
        // was lost as well as one that should not be there.
        const auto holdsEveryChange = [&](const AppSettings& settings) {
            EXPECT_EQ(settings.language, made(Change::language) ? "en" : "ja");
            EXPECT_EQ(settings.showEventLocationHint, made(Change::hint));
            EXPECT_EQ(settings.textSpeed, made(Change::textSpeed) ? 0.25 : AppSettings{}.textSpeed);
        };
        int announcements = 0;
        // The expectations run inside the signal, at the moment of each announcement. With the
        // language and the hint both requested, even the first announcement has to find "en" and
        // the hint in the holder and in the file.
        QObject::connect(&provider, &SettingsProvider::changed, [&] {
            ++announcements;
            const auto stored = FileService().readJsonFileSync(file);
            ASSERT_TRUE(stored.has_value());
            EXPECT_EQ(provider.settings().toJson(), AppSettings::fromJson(*stored).toJson());
            holdsEveryChange(provider.settings());
        });

        std::vector<std::shared_ptr<test::TaskOutcome<void>>> writes;
        for (const Change change : c.changes)
            writes.push_back(test::watchTask(make(provider, change)));
        // No events have been processed since the first change, so it must still be waiting here.
        // If it were done, the changes would not have overlapped and the case would prove nothing.
        ASSERT_FALSE(writes.front()->done);
        ASSERT_TRUE(test::processEventsUntil([&] {
            return std::ranges::all_of(writes, [](const auto& write) { return write->done; });
        }));
        // A failure inside a task is kept in its outcome, so each one is taken to bring it to
        // light.
        for (const auto& write : writes)
            EXPECT_NO_THROW(write->take());

        // Overlapping writes are not merged into one announcement: three changes give three.
        EXPECT_EQ(announcements, int(c.changes.size()));
        holdsEveryChange(provider.settings());
        holdsEveryChange(awaitTask(storage.loadSettings()));
    }
}

// A failed write reaches the caller; the holder takes the change back and announces it, so that
// the screens that showed the new value show what the holder and the file hold.
TEST_F(SettingsProviderTest, AFailedSaveTakesTheChangeBackAndAnnouncesIt)
{
    // Each case pairs a change with a test for its new value, which must be false once the write
    // has failed.
    const struct {
        const char* name;
        std::function<QCoro::Task<>(SettingsProvider&)> change;
        std::function<bool(const AppSettings&)> holds;
    } cases[] = {
        {"language", [](SettingsProvider& p) { return p.setLanguage("en"); },
         [](const AppSettings& s) { return s.language == u"en"; }},
        {"volume",
         [](SettingsProvider& p) {
             return p.updateSettings(p.settings().copyWith({.bgmVolume = 0.2}));
         },
         [](const AppSettings& s) { return s.bgmVolume == 0.2; }},
        {"hint", [](SettingsProvider& p) { return p.setShowEventLocationHint(true); },
         [](const AppSettings& s) { return s.showEventLocationHint; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsProvider provider(storage, [this] { return &audio; });
        awaitTask(provider.loadSettings());
        ChangeCounter changed(provider);
        // Switched on after loading, so only the write fails, and off again before the file is
        // read back for the comparison.
        platform.setPathsFailing(true);
        EXPECT_THROW(awaitTask(c.change(provider)), std::exception);
        platform.setPathsFailing(false);
        EXPECT_FALSE(c.holds(provider.settings()));
        EXPECT_EQ(provider.settings().toJson(), awaitTask(storage.loadSettings()).toJson());
        // One announcement stands for the whole failed attempt, sent when the change is taken
        // back.
        EXPECT_EQ(changed.count(), 1);
        // In the volume case, 0.2 must not remain in the audio service after the provider has
        // returned to its earlier volume.
        EXPECT_EQ(audio.bgmVolume(), provider.bgmVolume()) << "the volume is taken back too";
    }
}

} // namespace
} // namespace velmoria
