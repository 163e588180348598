#pragma once

#include "core/game_initializer.h"
#include "core/game_operations.h"
#include "core/game_services.h"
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

// Start-up over the shipped content and the services it makes, with fake native services and
// virtual time.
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

    // A start-up of its own, not run, as a new run of the game would have; what the previous one
    // made is released first.
    void restartGame()
    {
        releaseGame();
        game.reset();
        initializer = makeInitializer();
    }

    // Starts the game up; returns its progress reports as "<step> <current>/<total>".
    QStringList startUp()
    {
        QStringList steps;
        runTask(scheduler,
                initializer->initializeWithProgress(
                    [&](const QString& step, const QString&, int current, int total) {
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
    // What start-up made; null until it has handed it over.
    std::unique_ptr<GameServices> game;
    // Over the fake scheduler: the one clock of the engine and the screens.
    std::unique_ptr<GameInitializer> initializer = makeInitializer();

    // Called once start-up has handed its services over.
    virtual void servicesMade() {}

private:
    std::unique_ptr<GameInitializer> makeInitializer()
    {
        return std::make_unique<GameInitializer>(scheduler,
                                                 [this](std::unique_ptr<GameServices> services) {
                                                     game = std::move(services);
                                                     servicesMade();
                                                 });
    }

    void releaseGame()
    {
        // The services themselves stay until the screens that use them have gone.
        if (game)
            runTask(scheduler, game->dispose());
    }

    QString previousRoot_;
};

} // namespace velmoria::test
