#pragma once

#include "core/character_manager.h"
#include "core/ending_manager.h"
#include "core/game_initializer.h"
#include "core/save_manager.h"
#include "core/shipped_game_fixture.h"
#include "helpers/fake_frame_scheduler.h"
#include "helpers/test_paths.h"
#include "l10n/app_localizations_en.h"
#include "l10n/app_localizations_ja.h"
#include "models/json_reader.h"
#include "navigation/click_sound.h"
#include "navigation/navigator.h"
#include "navigation/route_observer.h"
#include "navigation/screen_context.h"
#include "platform/asset_root.h"
#include "providers/game_provider.h"
#include "providers/settings_provider.h"
#include "screen_routes.h"
#include "services/audio_service.h"
#include "services/storage_service.h"
#include "services/system_loader.h"
#include "widgets/custom_dialog.h"
#include "widgets/notice_bar.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <stdexcept>

namespace velmoria::test {

// The shipped assets and MODs with some configuration files replaced: a folder of its own whose
// entries link to the shipped ones, but for the files of assets/configs/ given here.
class AssetOverlay {
public:
    // Paths relative to assets/configs/ with their new content.
    explicit AssetOverlay(const QMap<QString, QByteArray>& configs)
    {
        const QDir source(test::sourceDir());
        const QDir root(folder_.path());
        link(source.filePath(QStringLiteral("data")), root.filePath(QStringLiteral("data")));
        root.mkpath(QStringLiteral("assets/configs"));
        const QDir assets(source.filePath(QStringLiteral("assets")));
        for (const QString& entry : assets.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            if (entry != u"configs")
                link(assets.filePath(entry), root.filePath(QStringLiteral("assets/") + entry));
        }
        const QDir shippedConfigs(assets.filePath(QStringLiteral("configs")));
        for (const QString& file : shippedConfigs.entryList(QDir::Files)) {
            const QString target = root.filePath(QStringLiteral("assets/configs/") + file);
            if (configs.contains(file))
                write(target, configs.value(file));
            else
                link(shippedConfigs.filePath(file), target);
        }
        for (auto it = configs.begin(); it != configs.end(); ++it) {
            if (!shippedConfigs.exists(it.key()))
                write(root.filePath(QStringLiteral("assets/configs/") + it.key()), it.value());
        }
    }

    QString root() const { return folder_.path(); }

    // The shipped ui_config.json with a change made to it.
    static QByteArray shippedUiConfig(const std::function<void(Json&)>& change)
    {
        QFile file(test::sourceDir() + QStringLiteral("/assets/configs/ui_config.json"));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the shipped ui_config.json");
        Json config = json::parseObject(file.readAll());
        change(config);
        return json::write(config);
    }

private:
    static void link(const QString& from, const QString& to)
    {
        if (!QFile::link(from, to))
            throw std::runtime_error("cannot link " + to.toStdString());
    }
    static void write(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            throw std::runtime_error("cannot write " + path.toStdString());
    }

    QTemporaryDir folder_;
};

// Screens over the shipped game with fake native services, virtual time and frames on demand.
// The context holds what the application root gives every screen, with the game's routes and a
// random source of a fixed seed.
class ScreenTest : public ShippedGameTest {
protected:
    ScreenTest()
    {
        registerScreens(screens);
        context.navigator = &navigator;
        context.dialogs = &dialogs;
        context.notices = &notices;
        context.scheduler = &scheduler;
        context.frames = &frames;
        context.clickSound = &clickSound;
        context.routeObserver = &observer;
        context.settings = &settings;
        context.startUp = initializer.get();
        context.random = &random;
        context.returnToTitle = &returnToTitle;
        context.screens = &screens;
        context.localizations = std::make_shared<AppLocalizationsEn>();
    }

    // The splash's configuration as the system loader reads it from the current asset root.
    std::optional<UiBackgroundConfig> splashConfigFromAssets()
    {
        BackgroundConfigs configs;
        configs.uiBackgrounds = runTask(scheduler, SystemLoader().loadUiBackgrounds());
        return configs.getUiBackground(QStringLiteral("manufacturer_screen"));
    }

    // A new start-up, not run, that the screens made from now on work with; the services of the
    // previous one are gone.
    void restartEngine()
    {
        restartGame();
        context.startUp = initializer.get();
        context.systemData = nullptr;
        context.audio = nullptr;
        context.backgrounds = nullptr;
        context.storage = nullptr;
        context.saves = nullptr;
        context.operations = nullptr;
    }

    // The screens made from now on, and those holding the context, read what start-up made.
    void servicesMade() override { context.useServices(*game); }

    // Runs posted work and then every timer, until nothing is left to run.
    void settle()
    {
        scheduler.flush();
        while (scheduler.advanceToNextTimer()) {
        }
    }

    // Runs posted work and then timer after timer until the condition holds; false when nothing
    // is left to run first or an hour of virtual time has gone by.
    bool runUntil(const std::function<bool()>& done)
    {
        const auto deadline = scheduler.elapsed() + std::chrono::hours(1);
        scheduler.flush();
        while (!done()) {
            if (scheduler.elapsed() > deadline || !scheduler.advanceToNextTimer())
                return false;
        }
        return true;
    }

    // A running game from the state over the services start-up made, made as the game hub makes
    // its own.
    std::unique_ptr<GameProvider> runningGame(const GameState& state) const
    {
        return std::make_unique<GameProvider>(
            game->operations().coordinator(),
            std::make_shared<EndingManager>(game->operations().characterManager(),
                                            game->operations().eventEngine()),
            game->operations().eventEngine(), state, game->operations().saveManager());
    }

    // The event of a registered character; fails the test when it has none of that id.
    EventDefinition shippedEvent(const QString& characterId, const QString& eventId) const
    {
        if (const std::optional<Character> character =
                game->operations().characterManager()->getCharacter(characterId)) {
            for (const EventDefinition& event : character->events) {
                if (event.id == eventId)
                    return event;
            }
        }
        ADD_FAILURE() << "no event " << eventId.toStdString() << " of "
                      << characterId.toStdString();
        return {};
    }

    template<typename Screen>
    Screen* top() const
    {
        return qobject_cast<Screen*>(navigator.topScreen());
    }

    // Declared first so that it outlives the screens, whose removal reads it.
    ScreenContext context;
    FakeFrameScheduler frames;
    RouteObserver observer;
    CustomDialog dialogs;
    NoticeBar notices{scheduler};
    ClickSound clickSound{[this]() -> AudioService& { return game->audioService(); },
                          [this]() -> std::optional<UiSoundConfig> {
                              if (!game || !game->systemData().uiSounds)
                                  return std::nullopt;
                              return game->systemData().uiSounds->buttonClick;
                          }};
    std::mt19937 random{20240401};
    ReturnToTitleGuard returnToTitle;
    ScreenFactory screens;
    SettingsProvider settings{StorageService(), [this]() -> AudioService* {
                                  return game ? &game->audioService() : nullptr;
                              }};
    Navigator navigator{&observer};
};

} // namespace velmoria::test
