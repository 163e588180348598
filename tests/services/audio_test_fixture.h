#pragma once

#include "helpers/fake_audio_plugin.h"
#include "helpers/fake_platform.h"
#include "helpers/fake_scheduler.h"
#include "helpers/run_task.h"
#include "helpers/task_outcome.h"
#include "models/enum_info.h"
#include "models/errors.h"
#include "models/ordered_map.h"
#include "services/audio_content.h"
#include "services/audio_service.h"

#include <gtest/gtest.h>

#include <QHash>

namespace velmoria::test {

// MODs, characters and locations as the composition root would answer for them. While not
// ready, every lookup fails as the root's accessors do before start-up has finished.
class FakeAudioContent : public AudioContent {
public:
    // Character id to MOD folder.
    QHash<QString, QString> modFolders;
    // Character id to its music gallery.
    QHash<QString, OrderedMap<QString, BgmMetadata>> bgmGalleries;
    // "<location id>/<season>" to music.
    QHash<QString, QString> locationMusic;
    bool ready = true;

    std::optional<QString> modFolderForCharacter(const QString& characterId) const override
    {
        checkReady();
        const auto found = modFolders.constFind(characterId);
        return found == modFolders.cend() ? std::nullopt : std::optional(*found);
    }

    std::optional<BgmMetadata> characterBgm(const QString& characterId,
                                            const QString& key) const override
    {
        checkReady();
        const auto gallery = bgmGalleries.constFind(characterId);
        if (gallery == bgmGalleries.cend())
            return std::nullopt;
        const BgmMetadata* entry = gallery->find(key);
        return entry ? std::optional(*entry) : std::nullopt;
    }

    QStringList allModFolders() const override
    {
        checkReady();
        return modFolders.values();
    }

    std::optional<QString> locationBgm(const QString& locationId, Season season) const override
    {
        checkReady();
        const auto found = locationMusic.constFind(locationId + u'/' + enumName(season));
        return found == locationMusic.cend() ? std::nullopt : std::optional(*found);
    }

    static BgmMetadata track(const QString& key, Json path)
    {
        BgmMetadata bgm;
        bgm.id = key;
        bgm.path = std::move(path);
        return bgm;
    }

private:
    void checkReady() const
    {
        if (!ready)
            throw VelmoriaException(QStringLiteral("GameInitializer not initialized"));
    }
};

// An audio service over the recording audio plug-in, in virtual time. Fade defaults are those of
// the UI configuration's section: music 0.3 s in and 0.5 s out, no effect or voice fades.
class AudioServiceTest : public testing::Test {
protected:
    // Whatever still waits runs out before the service goes, so no coroutine is left hanging.
    ~AudioServiceTest() override
    {
        while (scheduler.advanceToNextTimer()) {
        }
    }

    void run(QCoro::Task<> task) { runTask(scheduler, std::move(task)); }

    // Starts the task and lets it run until it waits for time.
    std::shared_ptr<TaskOutcome<void>> start(QCoro::Task<> task)
    {
        auto outcome = watchTask(std::move(task));
        scheduler.flush();
        return outcome;
    }

    // The virtual time, in milliseconds since the start of the test.
    qint64 now() const { return scheduler.elapsed().count(); }

    QStringList bgmTrace() const { return audio.trace(QStringLiteral("bgm_player")); }

    QList<double> volumesOf(const QString& playerId, qint64 from = 0) const
    {
        QList<double> volumes;
        for (const AudioCall& call : audio.callsOf(playerId, QStringLiteral("setVolume")))
            if (call.at.count() >= from)
                volumes.append(call.volume());
        return volumes;
    }

    FakePlatform platform;
    FakeScheduler scheduler;
    FakeAudioPlugin audio{platform.messenger(), scheduler};
    FakeAudioContent content;
    AudioService service{scheduler, content};
};

} // namespace velmoria::test
