#pragma once

#include "core/ending_manager.h"
#include "core/save_manager.h"
#include "models/enum_info.h"
#include "providers/game_provider.h"
#include "screens/event/event_screen.h"
#include "screens/locations/location_selection_screen.h"
#include "screens/screen_fixture.h"
#include "services/storage_service.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

namespace velmoria::test {

// A screen that stands in for one the test does not look at: the game hub beneath location
// selection, the calendar above it.
class StandInScreen final : public ScreenState {
public:
    using ScreenState::ScreenState;
    QUrl view() const override { return {}; }
};

// Location selection over a running game, under a stand-in for the hub, with the event screens
// it opens played as a player would: a tap on every line and, for each choice dialog, the pick
// decided for the event. Every event screen seen goes into `played` as
// "<event id>@<time of day when it opened>", with "+" when it leaves the time to a later one.
class InGameTest : public ScreenTest {
protected:
    // The choice ids to pick, in order, for each event id.
    using Decisions = QHash<QString, QStringList>;

    void SetUp() override
    {
        ScreenTest::SetUp();
        startUp();
        auto standIn = std::make_unique<StandInScreen>(context);
        hub = standIn.get();
        navigator.push(std::move(standIn));
    }

    // The screens go before the game they read, and both before the composition root.
    void TearDown() override
    {
        navigator.popToFirst();
        settle();
        frames.presentFrame();
        settle();
        provider.reset();
        ScreenTest::TearDown();
    }

    // A new shipped game with the characters, changed as the case needs.
    GameProvider& newGame(Gender gender, const QStringList& characters,
                          const GameState::Changes& changes = {}, const QStringList& flags = {})
    {
        GameState start =
            runTask(scheduler, game->operations().startNewGame({}, protagonist(gender),
                                                               Season::spring, characters));
        start = start.copyWith(changes);
        OrderedSet<QString> startFlags = start.flags;
        for (const QString& flag : flags)
            startFlags.insert(flag);
        return useGame(runningGame(start.copyWith({.flags = startFlags})));
    }

    GameProvider& useGame(std::unique_ptr<GameProvider> running)
    {
        provider = std::move(running);
        played.clear();
        events.clear();
        errors.clear();
        return *provider;
    }

    const GameState& state() const { return provider->gameState(); }

    // Pushes location selection above the hub and shows its first frame.
    LocationSelectionScreenState& openSelection()
    {
        auto screen = std::make_unique<LocationSelectionScreenState>(
            context, QPointer<GameProvider>(provider.get()));
        selection = screen.get();
        navigator.push(std::move(screen));
        frames.presentFrame();
        settle();
        return *selection;
    }

    // One event screen as the driver saw it.
    struct PlayedEvent {
        QString id;
        std::int64_t day = 0;
        TimeOfDay time = TimeOfDay::morning;
        bool skipTimeAdvance = false;
        bool isEnding = false;
        // The choice ids picked, in order.
        QStringList picks;
        // The scenes waited on (lines and choices), in the order shown.
        QStringList scenes;
        // The picks decided for it and not yet made.
        QStringList decided;
    };

    // Frames, timers and event screens until nothing moves any more: no frame is awaited and no
    // event screen is on top, or the condition holds. Dialogs other than choices are left to the
    // test.
    void runUntilIdle(const std::function<bool()>& stop = {})
    {
        QPointer<EventScreenState> current;
        for (int steps = 0; steps < 20000; ++steps) {
            settle();
            if (stop && stop())
                return;
            EventScreenState* event = top<EventScreenState>();
            if (event) {
                if (event != current) {
                    current = event;
                    checkAllDecisionsTaken();
                    events.append({event->eventDefinition().id,
                                   state().currentDay,
                                   state().currentTime,
                                   event->skipTimeAdvance(),
                                   event->eventDefinition().isEndingEvent,
                                   {},
                                   {},
                                   decisions.take(event->eventDefinition().id)});
                    played << event->eventDefinition().id + u'@' + enumName(state().currentTime) +
                                  (event->skipTimeAdvance() ? QStringLiteral("+") : QString());
                }
                stepEvent(*event, events.last());
                continue;
            }
            if (frames.pending() == 0) {
                checkAllDecisionsTaken();
                return;
            }
            frames.presentFrame();
        }
        ADD_FAILURE() << "the game never comes to rest";
    }

    // Picks the location and confirms it; true when Confirm could act.
    bool confirm(const QString& locationId)
    {
        if (!selection || !selection->isShown()) {
            ADD_FAILURE() << "location selection has closed";
            return false;
        }
        selection->selectLocation(locationId);
        if (!selection->confirmEnabled())
            return false;
        selection->pressConfirm();
        settle();
        return true;
    }

    // Answers the top dialog with the button at that index.
    void press(int button)
    {
        ASSERT_GE(dialogs.openCount(), 1);
        dialogs.openDialogs().last()->press(button);
        settle();
    }

    // Only the hub's stand-in is left.
    bool onlyTheHubLeft() const { return navigator.depth() == 1 && navigator.topScreen() == hub; }

    ScreenState* hub = nullptr;
    QPointer<LocationSelectionScreenState> selection;
    std::unique_ptr<GameProvider> provider;
    Decisions decisions;
    QStringList played;
    QList<PlayedEvent> events;
    // The error pages left, as "<event id>: <message>".
    QStringList errors;

private:
    void checkAllDecisionsTaken()
    {
        if (!events.isEmpty() && !events.last().decided.isEmpty()) {
            ADD_FAILURE() << events.last().id.toStdString() << " never offered "
                          << events.last().decided.join(", ").toStdString();
            events.last().decided.clear();
        }
    }

    void stepEvent(EventScreenState& screen, PlayedEvent& record)
    {
        EventProvider* interpreter = screen.eventProvider();
        const EventExecutionState now =
            interpreter ? interpreter->executionState() : EventExecutionState::idle;
        if (now == EventExecutionState::error) {
            errors << screen.eventDefinition().id + QStringLiteral(": ") + screen.errorText();
            screen.leaveErrorPage();
            return;
        }
        if (now == EventExecutionState::waiting && interpreter->currentScene()) {
            const QString scene = interpreter->currentScene()->sceneId;
            if (record.scenes.isEmpty() || record.scenes.last() != scene)
                record.scenes << scene;
        }
        if (now == EventExecutionState::waiting && interpreter->pendingChoices()) {
            if (dialogs.openCount() == 0) {
                frames.presentFrame();
                return;
            }
            QStringList& picks = record.decided;
            const QList<Choice>& choices = *interpreter->pendingChoices();
            const QString pick = picks.isEmpty() ? QString() : picks.takeFirst();
            for (qsizetype i = 0; i < choices.size(); ++i) {
                if (choices[i].choiceId == pick) {
                    record.picks << pick;
                    dialogs.openDialogs().last()->choose(int(i));
                    return;
                }
            }
            ADD_FAILURE() << screen.eventDefinition().id.toStdString()
                          << " offers a choice nobody decided (" << pick.toStdString() << ")";
            dialogs.openDialogs().last()->choose(0);
            return;
        }
        if (now == EventExecutionState::waiting) {
            screen.onTap();
            return;
        }
        frames.presentFrame();
    }
};

} // namespace velmoria::test
