#pragma once

#include "core/character_manager.h"
#include "core/ending_manager.h"
#include "core/save_manager.h"
#include "helpers/task_outcome.h"
#include "l10n/app_localizations.h"
#include "providers/event_content.h"
#include "providers/event_provider.h"
#include "providers/game_provider.h"
#include "screens/event/scene/event_scene_layers.h"
#include "screens/screen_fixture.h"

#include <QLocale>

#include <memory>
#include <optional>

namespace velmoria::test {

// The shipped script of this name, else the shipped one; lets a test play a script of its own
// for a registered character.
class ContentWithScript final : public EventContent {
public:
    ContentWithScript(std::unique_ptr<EventContent> shipped, QString scriptFile,
                      std::optional<Json> script)
        : shipped_(std::move(shipped)), scriptFile_(std::move(scriptFile)),
          script_(std::move(script))
    {
    }

    std::optional<CharacterMod> findEventMod(const QString& characterId,
                                             Gender playerGender) const override
    {
        return shipped_->findEventMod(characterId, playerGender);
    }
    QCoro::Task<EventScript> loadEventScript(const CharacterMod& mod, const QString& scriptFile,
                                             const QLocale& locale) override
    {
        if (script_ && scriptFile == scriptFile_)
            co_return EventScript::fromJson(*script_, locale);
        co_return co_await shipped_->loadEventScript(mod, scriptFile, locale);
    }
    std::optional<QString> themeBgm(const QString& characterId) const override
    {
        return shipped_->themeBgm(characterId);
    }

private:
    std::unique_ptr<EventContent> shipped_;
    QString scriptFile_;
    std::optional<Json> script_;
};

// One event played over the shipped game as the event screen plays it: a real interpreter over
// the shipped MODs, the running game in its state holder (made as the game scenarios make it),
// and the layers over both. Taps move the interpreter on as the screen's tap does.
class EventSceneTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        startUp();
    }

    void TearDown() override
    {
        layers.reset();
        if (interpreter)
            interpreter->dispose();
        interpreter.reset();
        provider.reset();
        content.reset();
        ScreenTest::TearDown();
    }

    void newGame(Gender gender = Gender::male, const QString& location = QStringLiteral("rooftop"),
                 TimeOfDay time = TimeOfDay::afternoon)
    {
        const GameState start = runTask(
            scheduler, game->operations().startNewGame({}, protagonist(gender), Season::spring,
                                                       {"kotori", "shiori", "sota"}));
        provider = runningGame(start.copyWith({.currentTime = time, .currentLocation = location}));
    }

    // Makes the interpreter and the layers, then starts the event. A script given here stands in
    // for the event's own file.
    void play(const QString& characterId, const EventDefinition& event,
              std::optional<Json> script = std::nullopt)
    {
        content = std::make_unique<ContentWithScript>(
            std::make_unique<ModEventContent>(game->operations().modManager(),
                                              *game->operations().characterManager()),
            event.scriptFile, std::move(script));
        interpreter = std::make_unique<EventProvider>(*content, game->audioService(), scheduler,
                                                      [](qsizetype) { return qsizetype(0); });
        interpreter->setCallbacks({
            .timeAdvanceCallback = [this] { provider->advanceTime(); },
            .locationChangeCallback = nullptr,
            .scenePassedCallback = nullptr,
            .gameStateSource = [this] { return provider->gameState(); },
        });
        beforeLayers();
        layers = std::make_unique<EventSceneLayers>(
            EventSceneLayers::Sources{.interpreter = *interpreter,
                                      .game = *provider,
                                      .systemData = game->systemData(),
                                      .content = game->operations(),
                                      .backgrounds = game->backgroundManager(),
                                      .settings = settings,
                                      .scheduler = scheduler,
                                      .characterId = characterId,
                                      .isEndingEvent = event.isEndingEvent,
                                      .texts = englishLocalizations()},
            [this] { tap(); });
        watchTask(interpreter->startEvent(characterId, event, provider->gameState(),
                                          QLocale(QLocale::English),
                                          provider->gameState().player.gender));
        settle();
    }

    // The screen's tap: only while a line waits.
    void tap()
    {
        ++taps;
        if (interpreter->executionState() == EventExecutionState::waiting &&
            !interpreter->pendingChoices())
            watchTask(interpreter->nextScene());
    }

    // Runs posted work and the interpreter's short waits; the typewriter stays where it is.
    void settle()
    {
        scheduler.flush();
        while (interpreter->executionState() == EventExecutionState::executing &&
               scheduler.advanceToNextTimer()) {
        }
        scheduler.flush();
    }

    QString sceneId() const
    {
        return interpreter->currentScene() ? interpreter->currentScene()->sceneId : QString();
    }

    // Connections a test makes before the layers connect theirs.
    virtual void beforeLayers() {}

    std::unique_ptr<EventContent> content;
    std::unique_ptr<GameProvider> provider;
    std::unique_ptr<EventProvider> interpreter;
    std::unique_ptr<EventSceneLayers> layers;
    int taps = 0;
};

} // namespace velmoria::test
