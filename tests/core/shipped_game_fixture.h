#pragma once

#include "core/game_initializer.h"
#include "helpers/fake_audio_plugin.h"
#include "helpers/fake_platform.h"
#include "helpers/fake_scheduler.h"
#include "helpers/run_task.h"
#include "helpers/test_paths.h"
#include "models/game_state.h"
#include "platform/asset_root.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>

namespace velmoria::test {

// The composition root over the shipped content, with fake native services and virtual time.
class ShippedGameTest : public testing::Test {
protected:
    void SetUp() override
    {
        previousRoot_ = assetRoot();
        setAssetRoot(test::sourceDir());
    }

    void TearDown() override
    {
        releaseGame();
        setAssetRoot(previousRoot_);
    }

    // A composition root of its own, not started, as a new run of the game would have; the
    // previous one is released first.
    void restartGame()
    {
        releaseGame();
        game = std::make_shared<GameInitializer>(scheduler);
    }

    // Starts the game up; returns its progress reports as "<step> <current>/<total>".
    QStringList startUp()
    {
        QStringList steps;
        runTask(scheduler, game->initializeWithProgress([&](const QString& step, const QString&,
                                                            int current, int total) {
            steps << QStringLiteral("%1 %2/%3").arg(step).arg(current).arg(total);
        }));
        return steps;
    }

    static Player protagonist(Gender gender)
    {
        Player player;
        player.familyName = QStringLiteral("春野");
        player.givenName = gender == Gender::male ? QStringLiteral("陽太") : QStringLiteral("陽菜");
        player.gender = gender;
        return player;
    }

    FakePlatform platform;
    FakeScheduler scheduler;
    FakeAudioPlugin audioPlugin{platform.messenger(), scheduler};
    // Over the fake scheduler: the one clock of the engine and the screens.
    std::shared_ptr<GameInitializer> game = std::make_shared<GameInitializer>(scheduler);

private:
    void releaseGame()
    {
        if (game->isInitialized())
            runTask(scheduler, game->dispose());
    }

    QString previousRoot_;
};

} // namespace velmoria::test
