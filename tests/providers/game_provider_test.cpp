/*
 * Checks that GameProvider passes each change of the game state to the engine, stores the result
 * and announces it through its changed signal. The fixture builds a provider on a small world of
 * two places and two characters and counts the signals. The tests then change the state, let
 * changes fail, group them in batches, save and query, and mostly compare both the state held and
 * the count. makeProvider replaces the provider and sets the count back to zero, so table tests
 * call it for each case, and it has to run again after the engine is rebuilt.
 */
#include "core/engine_fixture.h"
#include "helpers/await_task.h"
#include "helpers/fake_platform.h"
#include "helpers/qt_printing.h"
#include "models/errors.h"
#include "providers/game_provider.h"

#include <gtest/gtest.h>

#include <functional>

namespace velmoria {
namespace {

using test::awaitTask;
using test::character;
using test::event;

class GameProviderTest : public test::EngineTest {
protected:
    GameProviderTest()
    {
        using T = TimeOfDay;
        // Both places are open in the evening, the time at which the initial state starts, so a
        // test can move to either one without advancing time first.
        locations->registerDefaultLocations(
            {test::location("park", LocationType::outdoor, {T::morning, T::evening}),
             test::location("cafe", LocationType::indoor, {T::evening})});
        EventDefinition parkDate = event("park_date");
        parkDate.requiredConditions.locations = QStringList{"park"};
        EventDefinition diary = event("diary");
        diary.requiredConditions.locations = QStringList{"cafe"};
        // The library is not one of the places registered above, so this event stays out of the
        // park and cafe checks. It is there to be marked as completed, which records the day for
        // its cooldown.
        EventDefinition rested = event("rested");
        rested.cooldownDays = 2;
        rested.requiredConditions.locations = QStringList{"library"};
        // The diary belongs to the player and the other two events to kotori, which lets a test
        // tell the player's own events from those of other characters.
        initial = withCharacters(newState(Gender::female, TimeOfDay::evening),
                                 {character("kotori", Gender::female, {parkDate, rested}),
                                  character("player", Gender::female, {diary})});
        makeProvider(initial);
    }

    // Only the provider and the managers created here are new. The engine, the coordinator and the
    // characters are the fixture's, so a character registered after this call is still seen by the
    // provider's EndingManager.
    void makeProvider(const GameState& state)
    {
        GameConfig saveConfig;
        saveConfig.gameVersion = "1.0.0";
        provider = std::make_unique<GameProvider>(
            coordinator, std::make_shared<EndingManager>(characters, engine), engine, state,
            std::make_shared<SaveManager>(StorageService{}, saveConfig));
        // Zeroed before the new connection is made, so the count covers just the provider built by
        // this call.
        notifications = 0;
        QObject::connect(provider.get(), &GameProvider::changed, [this] { ++notifications; });
    }

    GameState initial;
    std::unique_ptr<GameProvider> provider;
    int notifications = 0;
};

TEST_F(GameProviderTest, EveryChangeStoresANewStateAndNotifiesOnce)
{
    using Change = std::function<void(GameProvider&)>;
    // Storing a state is what notifies, not a difference from the old one. Setting the state
    // already held or unsetting a flag that was never set still has to give one signal, so
    // skipping equal states would break this test.
    const std::pair<const char*, Change> changes[] = {
        {"setState", [this](GameProvider& p) { p.setState(initial); }},
        {"moveToLocation", [](GameProvider& p) { awaitTask(p.moveToLocation("park")); }},
        {"advanceTime", [](GameProvider& p) { p.advanceTime(); }},
        {"advanceTimeToDayEnd", [](GameProvider& p) { p.advanceTimeToDayEnd(); }},
        {"skipLocationSelection", [](GameProvider& p) { awaitTask(p.skipLocationSelection()); }},
        {"setFlags, already set",
         [](GameProvider& p) {
             // The flag is named twice in one call, which is still one change and one signal.
             p.setFlags({"met", "met"});
         }},
        {"unsetFlags, not set", [](GameProvider& p) { p.unsetFlags({"never"}); }},
        {"setVariables",
         [](GameProvider& p) {
             p.setVariables({{"x", 1}});
         }},
        {"applyStatChanges",
         [](GameProvider& p) {
             p.applyStatChanges("kotori", {{"affection", 500}});
         }},
        {"applyStatChanges, unknown character",
         [](GameProvider& p) {
             p.applyStatChanges("ghost", {{"affection", 1}});
         }},
        {"applyStatChangesFor",
         [](GameProvider& p) {
             p.applyStatChangesFor({{"kotori", {{"intimacy", 40}}}});
         }},
        {"setRelationship", [](GameProvider& p) { p.setRelationship("kotori", "dating"); }},
        {"markEventCompleted",
         [](GameProvider& p) { p.markEventCompleted("kotori", "park_date"); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // A new provider for each case keeps the expected count at 1 instead of letting it add up
        // over the table.
        makeProvider(initial);
        change(*provider);
        EXPECT_EQ(notifications, 1);
    }
}

TEST_F(GameProviderTest, ChangesGoThroughTheRulesOfTheEngine)
{
    // The engine limits the gain: 500 affection ends at 100, while 40 intimacy is within range and
    // arrives whole.
    provider->applyStatChanges("kotori", {{"affection", 500}, {"intimacy", 40}});
    EXPECT_EQ(provider->gameState().characters.find("kotori")->stats,
              (StatMap{{"affection", 100}, {"intimacy", 40}}));
    // Affection at 100 does not make the pair a couple. The relationship is friend_ until
    // setRelationship names another one.
    EXPECT_EQ(provider->gameState().characters.find("kotori")->relationship, Relationship::friend_);
    provider->setRelationship("kotori", "dating");
    // Intimacy drops by 100 from 40, yet the relationship set explicitly stays at dating, so
    // falling stats do not take it back.
    provider->applyStatChangesFor({{"kotori", {{"intimacy", -100}}}});
    EXPECT_EQ(provider->gameState().characters.find("kotori")->relationship, Relationship::dating);

    // A copy by value, taken before the move, so that the cost of one location selection can be
    // measured against it.
    const GameState before = provider->gameState();
    awaitTask(provider->moveToLocation("park"));
    EXPECT_EQ(provider->gameState().currentLocation, "park");
    EXPECT_EQ(provider->gameState().locationSelectionsRemainingToday,
              before.locationSelectionsRemainingToday - 1);
    // An earlier snapshot stays as it was.
    EXPECT_EQ(before.currentLocation, "classroom");

    // The day is recorded under the character id and the event id joined by an underscore. Moving
    // to the park did not advance the day, so the value is 1.
    provider->markEventCompleted("kotori", "rested");
    EXPECT_EQ(provider->gameState().eventLastExecutedDay.value("kotori_rested"), 1);
}

TEST_F(GameProviderTest, AFailingChangeKeepsTheStateAndNotifiesNobody)
{
    const GameState state = provider->gameState();
    EXPECT_THROW(awaitTask(provider->moveToLocation("nowhere")), VelmoriaException);
    EXPECT_THROW(provider->setRelationship("kotori", "soulmate"), VelmoriaException);
    EXPECT_THROW(provider->markEventCompleted("kotori", "nope"), VelmoriaException);

    // The state stands at evening, so advanceTime has no entry to work with once this one is gone.
    // The index relies on the order of the configured times of day.
    config.timeOfDayConfigs.removeAt(4); // evening
    rebuild();
    // Has to come after rebuild(), because a provider keeps the engine it was given when it was
    // built.
    makeProvider(state);
    // A successful advance clears this mark. Finding it still set at the end shows that the failed
    // advance stopped before touching it.
    provider->cancelBatting();
    EXPECT_THROW(provider->advanceTime(), VelmoriaException);

    EXPECT_EQ(provider->gameState(), state);
    EXPECT_EQ(notifications, 0);
    EXPECT_TRUE(provider->battingCancelled());
}

TEST_F(GameProviderTest, ABatchNotifiesOnceAtItsEndAndAFailureKeepsWhatCameBefore)
{
    struct Case {
        const char* name;
        std::function<void(GameProvider&)> changes;
        bool fails;
        int notifications;
        // Compared as a list, so a case with several flags has to name them in the order in which
        // the state iterates them.
        QStringList flags;
        std::int64_t affection;
    };
    const Case cases[] = {
        {"three changes",
         [](GameProvider& p) {
             p.setFlags({"met"});
             p.applyStatChanges("kotori", {{"affection", 7}});
             p.setFlags({"walked"});
         },
         false,
         1,
         {"met", "walked"},
         7},
        {"nothing stored", [](GameProvider& p) { p.cancelBatting(); }, false, 0, {}, 0},
        {"a nested batch joins the outer one",
         [](GameProvider& p) {
             p.setFlags({"met"});
             // The inner batch ends first. If its end announced anything, the outer end would
             // bring the count to 2 instead of 1.
             p.batch([&p] { p.applyStatChanges("kotori", {{"affection", 7}}); });
         },
         false,
         1,
         {"met"},
         7},
        {"fails midway",
         [](GameProvider& p) {
             // A batch does not roll back. The flag and the 7 affection are stored before the
             // unknown relationship throws, so they stay and are announced once, while the last
             // setFlags is not reached.
             p.setFlags({"met"});
             p.applyStatChanges("kotori", {{"affection", 7}});
             p.setRelationship("kotori", "soulmate");
             p.setFlags({"never"});
         },
         true,
         1,
         {"met"},
         7},
        {"fails first",
         [](GameProvider& p) { p.setRelationship("kotori", "soulmate"); },
         true,
         0,
         {},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeProvider(initial);
        QList<GameState> announced;
        // Reads the state from inside the signal, which shows that it is already stored when
        // listeners are told.
        QObject::connect(provider.get(), &GameProvider::changed,
                         [&] { announced << provider->gameState(); });
        if (c.fails)
            EXPECT_THROW(provider->batch([&] { c.changes(*provider); }), VelmoriaException);
        else
            provider->batch([&] { c.changes(*provider); });
        EXPECT_EQ(notifications, c.notifications);
        QStringList flags;
        for (const QString& flag : provider->gameState().flags)
            flags << flag;
        EXPECT_EQ(flags, c.flags);
        EXPECT_EQ(provider->gameState().characters.find("kotori")->stats.value("affection"),
                  c.affection);
        // The one notification announces the batch's last state.
        if (!announced.isEmpty()) {
            EXPECT_EQ(announced.last(), provider->gameState());
        }
        // Outside the batch each change notifies on its own again.
        provider->setFlags({"after"});
        // This holds after a throwing batch too: the exception has to end the batching, or this
        // change would be held back. The case that fails midway goes from 1 to 2, the one that
        // fails first from 0 to 1.
        EXPECT_EQ(notifications, c.notifications + 1);
    }
}

TEST_F(GameProviderTest, TheBattingCancelLastsUntilTimeMovesOn)
{
    provider->cancelBatting();
    EXPECT_TRUE(provider->battingCancelled());
    // The cancel mark is kept apart from the game state, so setting it announces nothing.
    EXPECT_EQ(notifications, 0);
    provider->resetBattingCancel();
    EXPECT_FALSE(provider->battingCancelled());

    // The steps look up the provider when they run, not when the table is built, so they act on
    // the one made anew in the loop.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"advanceTime", [this] { provider->advanceTime(); }},
        {"advanceTimeToDayEnd", [this] { provider->advanceTimeToDayEnd(); }},
        {"skipLocationSelection", [this] { awaitTask(provider->skipLocationSelection()); }},
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        makeProvider(initial);
        provider->cancelBatting();
        step();
        EXPECT_FALSE(provider->battingCancelled());
    }
}

TEST_F(GameProviderTest, QueriesReadTheCurrentState)
{
    EXPECT_FALSE(provider->isAutoProgressTime());
    // Read by its Qt property name as well, since a caller that goes through the meta-object
    // system depends on that name.
    EXPECT_FALSE(provider->property("isAutoProgressTime").toBool());
    provider->advanceTimeToDayEnd();
    EXPECT_TRUE(provider->property("isAutoProgressTime").toBool());
    EXPECT_TRUE(provider->getAvailableLocations().isEmpty());
    // Two steps are needed from the end of day 1 before the state stands on day 2, where the
    // calendar is due.
    provider->advanceTime();
    provider->advanceTime();
    EXPECT_EQ(provider->gameState().currentDay, 2);
    EXPECT_TRUE(provider->shouldShowCalendar());
}

TEST_F(GameProviderTest, TheEventHintIgnoresThePlayersOwnEvents)
{
    EXPECT_TRUE(provider->hasEventsAtLocation("park"));
    // Only the player's diary plays at the cafe.
    EXPECT_FALSE(provider->hasEventsAtLocation("cafe"));
    // The hint spends nothing and moves nobody.
    EXPECT_EQ(provider->gameState(), initial);
    EXPECT_EQ(notifications, 0);

    awaitTask(provider->moveToLocation("cafe"));
    // Unlike the hint, this list includes the player's events, so the diary turns up here. As the
    // only event it has nothing to conflict with.
    const QList<EventWithCharacter> events = provider->getAvailableEvents();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].character->id, "player");
    EXPECT_TRUE(provider->getBattingEventsForConflict(events, events[0]).isEmpty());
}

TEST_F(GameProviderTest, SaveWritesTheStateHeldWhenItWasCalled)
{
    test::FakePlatform platform;
    // The task is held and not awaited yet, so the flag below is set between the call and its
    // completion. The save has to work on the state as it was at the call.
    QCoro::Task<> saving = provider->save(2, "Slot two");
    provider->setFlags({"after_the_save"});
    awaitTask(std::move(saving));

    // Reads slot 2 through a StorageService of its own, so the record comes from what was written
    // and not from the provider.
    const std::optional<SaveData> record = awaitTask(StorageService{}.loadSaveData(2));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->saveName, "Slot two");
    EXPECT_FALSE(record->gameState.flags.contains("after_the_save"));
    EXPECT_EQ(record->gameState.characters, initial.characters);
}

TEST_F(GameProviderTest, EndingSequencesComeFromTheEndingManager)
{
    // Works on a copy and registers it again under the same id. The provider already exists by
    // then, so its EndingManager has to look the character up when asked instead of keeping an
    // earlier one.
    Character kotori = *characters->getCharacter("kotori");
    kotori.endings = {test::ending("kotori_end")};
    characters->registerCharacter(kotori);
    provider->setRelationship("kotori", "dating");
    const QList<EndingSequence> endings = provider->getEndingSequences();
    ASSERT_EQ(endings.size(), 1);
    EXPECT_EQ(endings[0].ending.id, "kotori_end");
    EXPECT_EQ(endings[0].relationship, Relationship::dating);
}

} // namespace
} // namespace velmoria
